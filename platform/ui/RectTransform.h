#pragma once
// Layout rectangle of a canvas element, placed inside its parent's rectangle by anchors (0..1 of
// the parent rect), a pivot (0..1 of its own rect), a size delta and an anchored position, in
// canvas units (reference pixels of the CanvasScaler), y up. Scale and rotation are the
// object's Transform's. The canvas lays elements out before input and before drawing
// (UI::UpdateLayout) and writes each element's pivot into its Transform's local position, so
// under a screen-space canvas the world position of an element is its screen position in
// pixels (origin bottom-left). Moving the Transform (tweens) moves the anchored position along.
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

namespace Platform {

// Axis-aligned rectangle: x, y of its lower-left corner, width and height.
struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform final : public Component {
    HH_COMPONENT(RectTransform)
public:
    Vector2 anchorMin() const { return m_AnchorMin; }
    Vector2 anchorMax() const { return m_AnchorMax; }
    Vector2 pivot() const { return m_Pivot; }
    Vector2 sizeDelta() const { return m_SizeDelta; }
    Vector2 anchoredPosition() const { return m_AnchoredPosition; }
    void setAnchorMin(const Vector2& v) { m_AnchorMin = v; }
    void setAnchorMax(const Vector2& v) { m_AnchorMax = v; }
    void setAnchors(const Vector2& min, const Vector2& max) { m_AnchorMin = min; m_AnchorMax = max; }
    void setPivot(const Vector2& v) { m_Pivot = v; }
    void setSizeDelta(const Vector2& v) { m_SizeDelta = v; }
    void setAnchoredPosition(const Vector2& v);
    // Sets the size along an axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Size this rect gets inside its parent's current rectangle (before the next layout
    // writes it; layout groups read their children's sizes with it).
    Vector2 SizeInParent() const;
    // Own rectangle relative to the pivot, from the last layout.
    Rect rect() const { return m_Rect; }
    // The four corners in world space (screen pixels under an overlay canvas): lower-left,
    // upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // True when the world-space point (z ignored) lies inside the rotated and scaled rectangle.
    bool ContainsWorldPoint(const Vector2& p) const;
    // World point to this rectangle's local space (relative to the pivot).
    Vector2 WorldToLocal(const Vector2& p) const;

    // Layout side: places this rect inside `parentRect` (in the parent's local space) and writes
    // the Transform's local position.
    void ApplyLayout(const Rect& parentRect);
    // A canvas root takes the whole canvas area, centred on its own Transform.
    void ApplyRoot(const Vector2& canvasSize);

    void Awake() override;

private:
    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_SizeDelta{100.f, 100.f};
    Vector2 m_AnchoredPosition{0.f, 0.f};

    Rect m_Rect{-50.f, -50.f, 100.f, 100.f};
    Vector2 m_Written{0.f}; // local x, y last written by layout
    bool m_HasWritten = false;
};

} // namespace Platform
