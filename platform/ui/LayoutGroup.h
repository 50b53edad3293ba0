#pragma once
// Base of the components that place their children: padding inside the own rectangle, where
// the children sit when they do not fill it, and the measures of children. A layout group
// takes every active child with a RectTransform and without an ignoring LayoutElement, in
// sibling order, and sets its anchors to the top-left corner, its size and its position.
// Runs in the canvas layout pass (UI::UpdateLayout), parents before children.
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

#include <vector>

namespace Platform {

struct RectOffset {
    HH_RECORD_TYPE(RectOffset);
    int m_Left = 0, m_Right = 0, m_Top = 0, m_Bottom = 0;
    int horizontal() const { return m_Left + m_Right; }
    int vertical() const { return m_Top + m_Bottom; }
};

class LayoutGroup : public Behaviour {
    HH_COMPONENT(LayoutGroup)
public:
    RectOffset& padding() { return m_Padding; }
    TextAnchor childAlignment() const { return m_ChildAlignment; }
    void setChildAlignment(TextAnchor a) { m_ChildAlignment = a; }

    // Places the children inside the own rectangle from the last layout.
    virtual void Arrange() = 0;
    // Size along `axis` (0 = x, 1 = y) that fits the children with padding and spacing.
    virtual float PreferredSize(int axis) const = 0;

    // Measures of a child as the groups read them: its LayoutElement, else its own layout
    // group, else its graphic (texts measure themselves), else its current size.
    static float MinSize(const RectTransform& child, int axis);
    static float PreferredSizeOf(const RectTransform& child, int axis);
    static float FlexibleSize(const RectTransform& child, int axis);

protected:
    // The children to place, refilled on each call into a list the group keeps (no allocation
    // once it has grown); valid until the next call on this group.
    std::vector<RectTransform*>& LayoutChildren() const;
    // Places `child` along `axis` at `pos` from the left (x) or top (y) edge with `size`.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    float AlignmentOnAxis(int axis) const;

    RectOffset m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;

private:
    mutable std::vector<RectTransform*> m_LayoutChildren;
};

} // namespace Platform
