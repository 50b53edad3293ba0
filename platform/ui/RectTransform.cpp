/*
 * Computes an element's rectangle from its anchors, pivot, size delta and anchored position, and
 * maps world points into it. ApplyLayout needs the parent's rectangle to be current; it stores its
 * result in m_Rect, which the corner and hit tests read until the next pass. It also keeps the
 * local position it wrote, to tell later moves of the Transform from its own output.
 */
#include "platform/ui/RectTransform.h"

namespace Platform {

HH_REGISTER_COMPONENT(Platform::RectTransform, Platform::Component)
void RectTransform::RegisterType(TypeBuilder<RectTransform>& t)
{
    t.Field("m_AnchorMin", &RectTransform::m_AnchorMin).Range(0, 1).Unit("fraction of the parent");
    t.Field("m_AnchorMax", &RectTransform::m_AnchorMax).Range(0, 1).Unit("fraction of the parent");
    t.Field("m_Pivot", &RectTransform::m_Pivot).Range(-10, 10).Unit("fraction of the rect");
    t.Field("m_SizeDelta", &RectTransform::m_SizeDelta).Range(-16384, 16384).Unit("canvas units");
    t.Field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition).Unbounded("any point from the anchors, on or off the canvas").Unit("canvas units");
}

void RectTransform::Awake()
{
    // Until the first layout the size delta alone serves as the size, without the part stretched
    // by the anchors.
    m_Rect = {-m_Pivot.x * m_SizeDelta.x, -m_Pivot.y * m_SizeDelta.y, m_SizeDelta.x, m_SizeDelta.y};
}

void RectTransform::setAnchoredPosition(const Vector2& v)
{
    m_AnchoredPosition = v;
    m_HasWritten = false; // the next layout takes this value as it is
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size)
{
    const float stretch = m_Rect.size()[axis] - m_SizeDelta[axis]; // part given by the anchors
    m_SizeDelta[axis] = size - stretch;
}

void RectTransform::ApplyLayout(const Rect& parent)
{
    Transform* t = transform();
    Vector3 local = t->localPosition();
    // If a tween moved the Transform by 5 in x since the last layout, the anchored position grows
    // by 5; otherwise the write below would snap the element back.
    if (m_HasWritten && (local.x != m_Written.x || local.y != m_Written.y))
        m_AnchoredPosition += Vector2(local.x - m_Written.x, local.y - m_Written.y); // moved from outside
    // With a parent from x -100 to 100, anchors 0 and 1, size delta -20, pivot 0.5 and no offset,
    // the width is 180, the pivot lands at 0 and m_Rect starts at -90.
    const Vector2 aMin = parent.min() + parent.size() * m_AnchorMin;
    const Vector2 aMax = parent.min() + parent.size() * m_AnchorMax;
    const Vector2 size = (aMax - aMin) + m_SizeDelta;
    const Vector2 pivotPos = aMin + (aMax - aMin) * m_Pivot + m_AnchoredPosition;
    m_Rect = {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
    local.x = pivotPos.x;
    local.y = pivotPos.y;
    t->setLocalPosition(local);
    m_Written = pivotPos;
    m_HasWritten = true;
}

void RectTransform::ApplyRoot(const Vector2& canvasSize)
{
    m_AnchorMin = {0.f, 0.f};
    m_AnchorMax = {0.f, 0.f};
    m_SizeDelta = canvasSize;
    m_Rect = {-m_Pivot.x * canvasSize.x, -m_Pivot.y * canvasSize.y, canvasSize.x, canvasSize.y};
    m_HasWritten = false;
}

Vector2 RectTransform::SizeInParent() const
{
    const Transform* p = transform()->parent();
    const RectTransform* prt = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!prt)
        return m_Rect.size();
    return (m_AnchorMax - m_AnchorMin) * prt->rect().size() + m_SizeDelta;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const
{
    const Transform* t = transform();
    out[0] = t->TransformPoint({m_Rect.xMin(), m_Rect.yMin(), 0.f});
    out[1] = t->TransformPoint({m_Rect.xMin(), m_Rect.yMax(), 0.f});
    out[2] = t->TransformPoint({m_Rect.xMax(), m_Rect.yMax(), 0.f});
    out[3] = t->TransformPoint({m_Rect.xMax(), m_Rect.yMin(), 0.f});
}

Vector2 RectTransform::WorldToLocal(const Vector2& p) const
{
    // Project onto the rect's own axes (works for any rotation about z and any scale).
    Vector3 c[4];
    GetWorldCorners(c);
    // `u` and `v` are fractions along the bottom and left edges. At scale 2, a point 50 pixels
    // along a 100 unit wide rect gives 50 * 200 / 40000 = 0.25.
    const Vector2 o(c[0]), ex = Vector2(c[3]) - o, ey = Vector2(c[1]) - o;
    const float lx = glm::dot(ex, ex), ly = glm::dot(ey, ey);
    const float u = lx > 0.f ? glm::dot(p - o, ex) / lx : 0.f;
    const float v = ly > 0.f ? glm::dot(p - o, ey) / ly : 0.f;
    return {m_Rect.xMin() + u * m_Rect.width, m_Rect.yMin() + v * m_Rect.height};
}

bool RectTransform::ContainsWorldPoint(const Vector2& p) const
{
    // At zero width WorldToLocal maps each point to xMin, which Contains accepts because its
    // borders are inclusive, so an empty rect has to be refused first.
    if (m_Rect.width <= 0.f || m_Rect.height <= 0.f)
        return false;
    return m_Rect.Contains(WorldToLocal(p));
}

} // namespace Platform
