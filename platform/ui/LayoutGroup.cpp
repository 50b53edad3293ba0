/*
 * Supplies what the concrete layout groups share: the list of children to place, the size queries
 * for a child, and the step that writes a position and size to it. A size query asks an enabled
 * LayoutElement first. Only the preferred size falls back to a measure of the child, and a nested
 * group answers that from its own children, so measuring can run down the tree.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"

#include <algorithm>

namespace Platform {

HH_REGISTER_RECORD(Platform::RectOffset, RegisterRectOffsetFields)
{
    r.Field("m_Left", &RectOffset::m_Left).Range(-4096, 4096).Unit("canvas units");
    r.Field("m_Right", &RectOffset::m_Right).Range(-4096, 4096).Unit("canvas units");
    r.Field("m_Top", &RectOffset::m_Top).Range(-4096, 4096).Unit("canvas units");
    r.Field("m_Bottom", &RectOffset::m_Bottom).Range(-4096, 4096).Unit("canvas units");
}

HH_REGISTER_ABSTRACT(Platform::LayoutGroup, Platform::Behaviour)
void LayoutGroup::RegisterType(TypeBuilder<LayoutGroup>& t)
{
    t.Field("m_Padding", &LayoutGroup::m_Padding);
    t.Field("m_ChildAlignment", &LayoutGroup::m_ChildAlignment);
}

// The list is a member that is refilled on each call, so a reference from an earlier call on the
// same group shows the new content. Nested groups have their own lists and do not disturb it.
std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const
{
    std::vector<RectTransform*>& out = m_LayoutChildren;
    out.clear();
    for (Transform* c : transform()->children()) {
        GameObject* go = c->gameObject();
        // A child that is waiting to be destroyed would otherwise still hold a place.
        if (!go->activeSelf() || go->IsDestroyRequested())
            continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt)
            continue;
        if (LayoutElement* le = go->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout())
            continue;
        out.push_back(rt);
    }
    return out;
}

namespace {
LayoutElement* ElementOf(const RectTransform& rt)
{
    LayoutElement* le = rt.gameObject()->GetComponent<LayoutElement>();
    return le && le->enabled() ? le : nullptr;
}
LayoutGroup* GroupOf(const RectTransform& rt)
{
    LayoutGroup* g = rt.gameObject()->GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}
float OwnSize(const RectTransform& rt, int axis)
{
    // The group comes before the graphic, so a panel with a background and a layout is measured by
    // its content, not by its picture.
    if (LayoutGroup* g = GroupOf(rt))
        return g->PreferredSize(axis);
    if (Graphic* gr = rt.gameObject()->GetComponent<Graphic>(); gr && gr->enabled())
        return gr->PreferredSize()[axis];
    return rt.SizeInParent()[axis];
}
} // namespace

float LayoutGroup::MinSize(const RectTransform& child, int axis)
{
    if (LayoutElement* le = ElementOf(child)) {
        const float v = axis == 0 ? le->minWidth() : le->minHeight();
        if (v >= 0.f)
            return v;
    }
    return 0.f;
}

float LayoutGroup::PreferredSizeOf(const RectTransform& child, int axis)
{
    float pref = -1.f;
    if (LayoutElement* le = ElementOf(child))
        pref = axis == 0 ? le->preferredWidth() : le->preferredHeight();
    // Negative means not set; the child's own measure then steps in.
    if (pref < 0.f)
        pref = OwnSize(child, axis);
    // The minimum wins over a smaller preference: 50 preferred with a minimum of 80 gives 80.
    return std::max(pref, MinSize(child, axis));
}

float LayoutGroup::FlexibleSize(const RectTransform& child, int axis)
{
    if (LayoutElement* le = ElementOf(child)) {
        const float v = axis == 0 ? le->flexibleWidth() : le->flexibleHeight();
        if (v >= 0.f)
            return v;
    }
    return 0.f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size)
{
    // Only the given axis is changed in the values read here, so the two axes can be laid out in
    // separate calls.
    Vector2 amin = child.anchorMin(), amax = child.anchorMax();
    // Top-left anchoring: x measured from the left edge, y from the top edge.
    amin[axis] = amax[axis] = axis == 0 ? 0.f : 1.f;
    child.setAnchors(amin, amax);
    Vector2 sd = child.sizeDelta();
    sd[axis] = size;
    child.setSizeDelta(sd);
    Vector2 ap = child.anchoredPosition();
    const float p = child.pivot()[axis];
    // The anchored position places the pivot, not the edge, and y counts upwards from the top
    // anchor, hence the minus signs. With pos 10, size 100 and a pivot of 0.25, x becomes 10 + 25
    // = 35 and y becomes -10 - 75 = -85.
    ap[axis] = axis == 0 ? pos + size * p : -pos - size * (1.f - p);
    child.setAnchoredPosition(ap);
}

float LayoutGroup::AlignmentOnAxis(int axis) const { return AnchorFractions(m_ChildAlignment)[axis]; }

} // namespace Platform
