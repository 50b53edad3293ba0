/*
 * Lines children up along one main axis and fits them to the group on the other. Arrange fetches
 * the child list, reverses it if asked, and passes it to ArrangeAxis once for the widths and once
 * for the heights. ArrangeAxis measures the children through ChildSize, then shares out spare
 * space on the main axis or aligns them one by one on the cross axis. PreferredSize uses the same
 * measure, so a group nested in another reports a size that matches its own layout rules.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace Platform {

HH_REGISTER_ABSTRACT(Platform::HorizontalOrVerticalLayoutGroup, Platform::LayoutGroup)
void HorizontalOrVerticalLayoutGroup::RegisterType(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t)
{
    t.Field("m_Spacing", &HorizontalOrVerticalLayoutGroup::m_Spacing).Range(-4096, 4096).Unit("canvas units");
    t.Field("m_ChildControlWidth", &HorizontalOrVerticalLayoutGroup::m_ChildControlWidth);
    t.Field("m_ChildControlHeight", &HorizontalOrVerticalLayoutGroup::m_ChildControlHeight);
    t.Field("m_ChildForceExpandWidth", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandWidth);
    t.Field("m_ChildForceExpandHeight", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandHeight);
    t.Field("m_ReverseArrangement", &HorizontalOrVerticalLayoutGroup::m_ReverseArrangement);
}
HH_REGISTER_COMPONENT(Platform::HorizontalLayoutGroup, Platform::HorizontalOrVerticalLayoutGroup)
void HorizontalLayoutGroup::RegisterType(TypeBuilder<HorizontalLayoutGroup>&) {}
HH_REGISTER_COMPONENT(Platform::VerticalLayoutGroup, Platform::HorizontalOrVerticalLayoutGroup)
void VerticalLayoutGroup::RegisterType(TypeBuilder<VerticalLayoutGroup>&) {}

namespace {
// A controlled child is measured by its wishes, an uncontrolled one by the size it has now, which
// the layout then leaves as it is.
float ChildSize(const RectTransform& c, int axis, bool controlled)
{
    return controlled ? LayoutGroup::PreferredSizeOf(c, axis) : c.SizeInParent()[axis];
}
} // namespace

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const
{
    const auto& children = LayoutChildren();
    const float pad = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    float total = 0.f;
    for (const RectTransform* c : children) {
        const float s = ChildSize(*c, axis, Controls(axis));
        // Lengths add up along the main axis, while across it the largest child decides.
        total = axis == m_MainAxis ? total + s : std::max(total, s);
    }
    if (axis == m_MainAxis && children.size() > 1)
        total += m_Spacing * static_cast<float>(children.size() - 1);
    return total + pad;
}

void HorizontalOrVerticalLayoutGroup::Arrange()
{
    auto& children = LayoutChildren();
    // This reverses only the group's working list, which LayoutChildren refills on the next call,
    // so the order of the children in the scene is untouched and the reversal does not flip back
    // and forth.
    if (m_ReverseArrangement)
        std::reverse(children.begin(), children.end());
    // Widths go first, so a child whose preferred height depends on its rectangle, such as a
    // flexible grid, is measured after its width has been set.
    ArrangeAxis(0, children);
    ArrangeAxis(1, children);
}

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(int axis, const std::vector<RectTransform*>& children)
{
    const Rect own = GetComponent<RectTransform>()->rect();
    const float start = static_cast<float>(axis == 0 ? m_Padding.m_Left : m_Padding.m_Top);
    const float inner = own.size()[axis] - static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const float align = AlignmentOnAxis(axis);
    const bool control = Controls(axis), expand = Expands(axis);

    if (axis != m_MainAxis) {
        for (RectTransform* c : children) {
            float size = ChildSize(*c, axis, control);
            // A filling child takes the whole inner length but never less than its minimum, so it
            // may overrun a small group. An uncontrolled child keeps its size even when expansion
            // is on.
            if (control && (expand || LayoutGroup::FlexibleSize(*c, axis) > 0.f))
                size = std::max(inner, LayoutGroup::MinSize(*c, axis));
            SetChildAlongAxis(*c, axis, start + (inner - size) * align, size);
        }
        return;
    }

    const size_t n = children.size();
    std::vector<float>& sizes = m_Sizes;
    std::vector<float>& flex = m_Flex;
    sizes.assign(n, 0.f);
    flex.assign(n, 0.f);
    // Without the check an empty group would compute n - 1 on an unsigned zero, which wraps to a
    // huge number.
    float used = n > 1 ? m_Spacing * static_cast<float>(n - 1) : 0.f, flexTotal = 0.f;
    for (size_t i = 0; i < n; ++i) {
        sizes[i] = ChildSize(*children[i], axis, control);
        // Expansion gives a child a share of at least 1; a larger flexible value of its own still
        // counts in full.
        flex[i] = std::max(LayoutGroup::FlexibleSize(*children[i], axis), expand ? 1.f : 0.f);
        used += sizes[i];
        flexTotal += flex[i];
    }
    const float spare = inner - used;
    float pos = start;
    if (spare > 0.f && flexTotal > 0.f) {
        // Spare space goes to the flexible children: into their size when controlled, else
        // into their slot (the child keeps its size and sits in the slot by the alignment).
        for (size_t i = 0; i < n; ++i) {
            // With 300 units inside, no spacing, sizes 50 and 100 and shares 1 and 2, the spare
            // 150 splits into 50 and 100, so the slots are 100 and 200.
            const float slot = sizes[i] + spare * flex[i] / flexTotal;
            if (control)
                SetChildAlongAxis(*children[i], axis, pos, slot);
            else
                SetChildAlongAxis(*children[i], axis, pos + (slot - sizes[i]) * align, sizes[i]);
            pos += slot + m_Spacing;
        }
        return;
    }
    // No child takes the spare space here, so the whole run is moved by the alignment. When the
    // children are too long they start at the padding edge and run past the far side.
    if (spare > 0.f)
        pos += spare * align;
    for (size_t i = 0; i < n; ++i) {
        SetChildAlongAxis(*children[i], axis, pos, sizes[i]);
        pos += sizes[i] + m_Spacing;
    }
}

} // namespace Platform
