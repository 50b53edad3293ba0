#pragma once
// A value between m_MinValue and m_MaxValue set by pressing or dragging along the slider's
// rectangle (left to right unless m_Direction says otherwise). Its fill rectangle stretches to
// the value and its handle sits at it. Value listeners and data-wired handlers run on every
// change (not on setValueWithoutNotify); handlers read the value back from the slider.
#include "platform/ui/PersistentCall.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace Platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

} // namespace Platform
namespace Platform {
HH_ENUM_NAMES(Platform::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
}
namespace Platform {

class Slider final : public Selectable, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    HH_COMPONENT(Slider)
public:
    float value() const { return m_Value; }
    void setValue(float v) { Set(v, true); }
    void setValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 position of the value in the range.
    float normalizedValue() const;
    void setNormalizedValue(float t);
    float minValue() const { return m_MinValue; }
    float maxValue() const { return m_MaxValue; }
    void setMinValue(float v) { m_MinValue = v; Set(m_Value, true); }
    void setMaxValue(float v) { m_MaxValue = v; Set(m_Value, true); }
    bool wholeNumbers() const { return m_WholeNumbers; }
    void setWholeNumbers(bool v) { m_WholeNumbers = v; Set(m_Value, true); }
    UIEvent<float>& onValueChanged() { return m_Changed; }

    // Sets the value from a screen point over the slider (pointer presses and drags).
    void SetFromScreenPoint(const Vector2& screen);
    // Moves the fill and handle rectangles to the value; also run after every change.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;

    float m_MinValue = 0.f;
    float m_MaxValue = 1.f;
    float m_Value = 0.f;
    bool m_WholeNumbers = false;
    SliderDirection m_Direction = SliderDirection::LeftToRight;
    Ref<RectTransform> m_FillRect;
    Ref<RectTransform> m_HandleRect;
    std::vector<PersistentCall> m_OnValueChanged;
    UIEvent<float> m_Changed;
};

} // namespace Platform
