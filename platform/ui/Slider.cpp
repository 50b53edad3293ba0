/*
 * Keeps a number inside a range and shows it by moving the anchors of two optional rectangles. A
 * press or drag becomes a screen point, then a 0..1 fraction of the track, then a number on the
 * slider's scale; Set clamps and stores that number, redraws, and notifies if asked. The range
 * setters pass through Set as well, so one place decides whether the value really changed.
 * Direction matters only when converting between a fraction and a place on screen.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::Slider, Platform::Selectable)
void Slider::RegisterType(TypeBuilder<Slider>& t)
{
    t.Field("m_MinValue", &Slider::m_MinValue).Unbounded("an end of the slider's own scale: any number");
    t.Field("m_MaxValue", &Slider::m_MaxValue).Unbounded("an end of the slider's own scale: any number");
    t.Field("m_Value", &Slider::m_Value).Unbounded("on the slider's own scale, kept between its ends");
    t.Field("m_WholeNumbers", &Slider::m_WholeNumbers);
    t.Field("m_Direction", &Slider::m_Direction);
    t.Field("m_FillRect", &Slider::m_FillRect);
    t.Field("m_HandleRect", &Slider::m_HandleRect);
    t.Field("m_OnValueChanged", &Slider::m_OnValueChanged);
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // A loaded value is brought into range here without telling listeners.
    m_Value = ClampValue(m_Value);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const
{
    // The ends may be given in reverse; std::clamp needs the lower one first.
    const float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    if (!std::isfinite(v))
        v = lo; // a NaN from a bad setting would stick forever
    v = std::clamp(v, lo, hi);
    // Halves round away from zero, so 2.5 on a 0..10 scale becomes 3.
    return m_WholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify)
{
    v = ClampValue(v);
    // Equal values still redraw, because the range may have moved: raising the maximum from 10 to
    // 20 leaves a value of 5 alone but takes its position from 0.5 to 0.25.
    if (v == m_Value) {
        UpdateVisuals();
        return;
    }
    // Stored before anyone is told, so a handler reads the new value, and one that sets the same
    // value again ends at the check above.
    m_Value = v;
    UpdateVisuals();
    if (notify) {
        m_Changed.Invoke(v);
        PersistentCall::InvokeAll(m_OnValueChanged);
    }
}

float Slider::normalizedValue() const
{
    // An empty range would divide by zero.
    if (m_MaxValue == m_MinValue)
        return 0.f;
    return Math::Clamp01((m_Value - m_MinValue) / (m_MaxValue - m_MinValue));
}

void Slider::setNormalizedValue(float t) { setValue(m_MinValue + (m_MaxValue - m_MinValue) * Math::Clamp01(t)); }

void Slider::UpdateVisuals()
{
    const float t = normalizedValue();
    const bool vertical = m_Direction == SliderDirection::BottomToTop || m_Direction == SliderDirection::TopToBottom;
    const bool reverse = m_Direction == SliderDirection::RightToLeft || m_Direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = m_FillRect.get()) {
        Vector2 mn(0.f), mx(1.f);
        // At t = 0.3 the fill spans 0 to 0.3 of its axis, or 0.7 to 1 when reversed; the other
        // axis stays full.
        if (reverse) mn[axis] = 1.f - t; else mx[axis] = t;
        fill->setAnchors(mn, mx);
    }
    if (RectTransform* handle = m_HandleRect.get()) {
        Vector2 mn(0.f), mx(1.f);
        mn[axis] = mx[axis] = reverse ? 1.f - t : t;
        handle->setAnchors(mn, mx);
    }
}

void Slider::SetFromScreenPoint(const Vector2& screen)
{
    // The track is the handle's or the fill's parent rectangle when there is one.
    const RectTransform* track = GetComponent<RectTransform>();
    // The handle's parent is preferred, and the fill's is used only when the handle offers none.
    for (const Ref<RectTransform>* r : {&m_HandleRect, &m_FillRect})
        if (RectTransform* rt = r->get())
            if (Transform* p = rt->transform()->parent(); p && p->gameObject()->GetComponent<RectTransform>()) {
                track = p->gameObject()->GetComponent<RectTransform>();
                break;
            }
    if (!track)
        return;
    const Rect r = track->rect();
    const Vector2 local = track->WorldToLocal(screen);
    const bool vertical = m_Direction == SliderDirection::BottomToTop || m_Direction == SliderDirection::TopToBottom;
    const bool reverse = m_Direction == SliderDirection::RightToLeft || m_Direction == SliderDirection::TopToBottom;
    // With xMin -50 and width 200, a local x of 30 gives 80 / 200 = 0.4, which RightToLeft turns
    // into 0.6 below. A track without size gives 0.
    float t = vertical ? (r.height > 0.f ? (local.y - r.yMin()) / r.height : 0.f) : (r.width > 0.f ? (local.x - r.xMin()) / r.width : 0.f);
    t = Math::Clamp01(t);
    setNormalizedValue(reverse ? 1.f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    if (IsInteractable() && e.button == PointerButton::Left)
        SetFromScreenPoint(e.position);
}

void Slider::OnDrag(PointerEventData& e)
{
    // Each drag event maps the pointer's absolute position, so errors do not add up over a long
    // drag.
    if (IsInteractable() && e.button == PointerButton::Left)
        SetFromScreenPoint(e.position);
}

} // namespace Platform
