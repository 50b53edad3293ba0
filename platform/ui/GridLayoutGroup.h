#pragma once
// Children in a grid of equal cells (m_CellSize) with m_Spacing between them, filled from
// m_StartCorner along m_StartAxis. The column count follows the width (Flexible) or is fixed
// (FixedColumnCount / FixedRowCount with m_ConstraintCount); the block of cells is aligned in
// the padded rectangle by the child alignment.
#include "platform/ui/LayoutGroup.h"

namespace Platform {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

} // namespace Platform
namespace Platform {
HH_ENUM_NAMES(Platform::GridCorner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight");
}
namespace Platform {
HH_ENUM_NAMES(Platform::GridAxis, "Horizontal", "Vertical");
}
namespace Platform {
HH_ENUM_NAMES(Platform::GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount");
}
namespace Platform {

class GridLayoutGroup final : public LayoutGroup {
    HH_COMPONENT(GridLayoutGroup)
public:
    Vector2 cellSize() const { return m_CellSize; }
    void setCellSize(const Vector2& s) { m_CellSize = s; }
    Vector2 spacing() const { return m_Spacing; }
    void setSpacing(const Vector2& s) { m_Spacing = s; }
    void setStartCorner(GridCorner c) { m_StartCorner = c; }
    void setStartAxis(GridAxis a) { m_StartAxis = a; }
    void setConstraint(GridConstraint c, int count) { m_Constraint = c; m_ConstraintCount = count > 0 ? count : 1; }

    void Arrange() override;
    float PreferredSize(int axis) const override;

private:
    // Columns and rows for `n` children in the current rectangle.
    void Dimensions(size_t n, int& cols, int& rows) const;

    Vector2 m_CellSize{100.f, 100.f};
    Vector2 m_Spacing{0.f, 0.f};
    GridCorner m_StartCorner = GridCorner::UpperLeft;
    GridAxis m_StartAxis = GridAxis::Horizontal;
    GridConstraint m_Constraint = GridConstraint::Flexible;
    int m_ConstraintCount = 2;
};

} // namespace Platform
