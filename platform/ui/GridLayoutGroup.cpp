/*
 * Places the children of a group in equal cells and reports the size such a grid wants. Dimensions
 * is the shared step: it turns the child count, the constraint and, in flexible mode, the current
 * rectangle into columns and rows. PreferredSize turns those counts into a length, while Arrange
 * trims them to the cells in use, aligns that block and gives the children their positions. Both
 * first fetch the list from LayoutChildren, whose order decides the cell of a child.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::GridLayoutGroup, Platform::LayoutGroup)
void GridLayoutGroup::RegisterType(TypeBuilder<GridLayoutGroup>& t)
{
    t.Field("m_CellSize", &GridLayoutGroup::m_CellSize).Range(0, 16384).Unit("canvas units");
    t.Field("m_Spacing", &GridLayoutGroup::m_Spacing).Range(-4096, 4096).Unit("canvas units");
    t.Field("m_StartCorner", &GridLayoutGroup::m_StartCorner);
    t.Field("m_StartAxis", &GridLayoutGroup::m_StartAxis);
    t.Field("m_Constraint", &GridLayoutGroup::m_Constraint);
    t.Field("m_ConstraintCount", &GridLayoutGroup::m_ConstraintCount).Range(1, 1000).Unit("cells");
}

void GridLayoutGroup::Dimensions(size_t n, int& cols, int& rows) const
{
    // An empty group is measured as if it held one child, so neither count drops to zero.
    const int count = static_cast<int>(std::max<size_t>(n, 1));
    // The count is a divisor below, so a value under 1 is raised to 1.
    const int fixed = std::max(m_ConstraintCount, 1);
    if (m_Constraint == GridConstraint::FixedColumnCount) {
        cols = fixed;
        // Division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        rows = (count + cols - 1) / cols;
        return;
    }
    if (m_Constraint == GridConstraint::FixedRowCount) {
        rows = fixed;
        cols = (count + rows - 1) / rows;
        return;
    }
    const Rect own = GetComponent<RectTransform>()->rect();
    if (m_StartAxis == GridAxis::Horizontal) {
        const float inner = own.width - static_cast<float>(m_Padding.horizontal());
        // A row of k cells has only k - 1 gaps, so one spacing is added to the width before
        // dividing. With 320 units inside, cells of 100 and a spacing of 10, 330.001 / 110 gives 3
        // columns; the 0.001 keeps an exact fit from being rounded down to 2. A rectangle narrower
        // than one cell still gets one column.
        cols = std::max(1, static_cast<int>(std::floor((inner + m_Spacing.x + 0.001f) / (m_CellSize.x + m_Spacing.x))));
        rows = (count + cols - 1) / cols;
    } else {
        const float inner = own.height - static_cast<float>(m_Padding.vertical());
        rows = std::max(1, static_cast<int>(std::floor((inner + m_Spacing.y + 0.001f) / (m_CellSize.y + m_Spacing.y))));
        cols = (count + rows - 1) / rows;
    }
}

float GridLayoutGroup::PreferredSize(int axis) const
{
    const auto& children = LayoutChildren();
    int cols = 1, rows = 1;
    Dimensions(children.size(), cols, rows);
    const int cells = axis == 0 ? cols : rows;
    const float pad = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    // Counts the full columns or rows, including those without a child, unlike the block in
    // Arrange. Three cells of 100 with a spacing of 10 need 320 plus the padding.
    return pad + static_cast<float>(cells) * m_CellSize[axis] + static_cast<float>(std::max(cells - 1, 0)) * m_Spacing[axis];
}

void GridLayoutGroup::Arrange()
{
    const auto& children = LayoutChildren();
    if (children.empty())
        return;
    int cols = 1, rows = 1;
    Dimensions(children.size(), cols, rows);
    const int n = static_cast<int>(children.size());
    // Cells actually used along each axis (a short single row or column is aligned as one).
    const int usedCols = m_StartAxis == GridAxis::Horizontal ? std::min(cols, n) : std::min(cols, (n + rows - 1) / rows);
    // Five children under a fixed count of 4 rows give 2 columns; filled horizontally they take
    // min(4, (5 + 1) / 2) = 3 rows, so the block is aligned as three cells high.
    const int usedRows = m_StartAxis == GridAxis::Vertical ? std::min(rows, n) : std::min(rows, (n + cols - 1) / cols);
    const Rect own = GetComponent<RectTransform>()->rect();
    const Vector2 block{static_cast<float>(usedCols) * m_CellSize.x + static_cast<float>(usedCols - 1) * m_Spacing.x,
                        static_cast<float>(usedRows) * m_CellSize.y + static_cast<float>(usedRows - 1) * m_Spacing.y};
    const Vector2 inner{own.width - static_cast<float>(m_Padding.horizontal()), own.height - static_cast<float>(m_Padding.vertical())};
    // The spare space is negative when the block is larger than the padded area; the block then
    // starts before the padding edge by its alignment share.
    const Vector2 start{static_cast<float>(m_Padding.m_Left) + (inner.x - block.x) * AlignmentOnAxis(0),
                        static_cast<float>(m_Padding.m_Top) + (inner.y - block.y) * AlignmentOnAxis(1)};
    const bool fromRight = m_StartCorner == GridCorner::UpperRight || m_StartCorner == GridCorner::LowerRight;
    const bool fromBottom = m_StartCorner == GridCorner::LowerLeft || m_StartCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // Child 5 lands at x 2, y 1 when filling rows of 3 columns, and at x 1, y 2 when filling
        // columns of 3 rows.
        int x = m_StartAxis == GridAxis::Horizontal ? i % cols : i / rows;
        int y = m_StartAxis == GridAxis::Horizontal ? i / cols : i % rows;
        // Mirroring within the used cells, not the full grid, keeps the block where the alignment
        // put it.
        if (fromRight) x = usedCols - 1 - x;
        if (fromBottom) y = usedRows - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + static_cast<float>(x) * (m_CellSize.x + m_Spacing.x), m_CellSize.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + static_cast<float>(y) * (m_CellSize.y + m_Spacing.y), m_CellSize.y);
    }
}

} // namespace Platform
