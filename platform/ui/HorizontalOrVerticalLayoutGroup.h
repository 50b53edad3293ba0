#pragma once
// Children in a row (HorizontalLayoutGroup) or a column (VerticalLayoutGroup) with m_Spacing
// between them. With m_ChildControlWidth/Height the group sets the children's sizes from their
// preferred sizes (growing flexible ones into spare space); otherwise they keep their own size.
// m_ChildForceExpand makes every child share spare space (as its slot, or its size when
// controlled); along the cross axis it makes controlled children fill the group.
#include "platform/ui/LayoutGroup.h"

namespace Platform {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    HH_COMPONENT(HorizontalOrVerticalLayoutGroup)
public:
    float spacing() const { return m_Spacing; }
    void setSpacing(float s) { m_Spacing = s; }
    void setChildControl(bool width, bool height) { m_ChildControlWidth = width; m_ChildControlHeight = height; }
    void setChildForceExpand(bool width, bool height) { m_ChildForceExpandWidth = width; m_ChildForceExpandHeight = height; }

    void Arrange() override;
    float PreferredSize(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis = 0) : m_MainAxis(mainAxis) {}

private:
    void ArrangeAxis(int axis, const std::vector<RectTransform*>& children);
    bool Controls(int axis) const { return axis == 0 ? m_ChildControlWidth : m_ChildControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight; }

    int m_MainAxis;
    float m_Spacing = 0.f;
    bool m_ChildControlWidth = false;
    bool m_ChildControlHeight = false;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ReverseArrangement = false;
    std::vector<float> m_Sizes, m_Flex; // ArrangeAxis's per-child measures, kept between layouts
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    HH_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    HH_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

} // namespace Platform
