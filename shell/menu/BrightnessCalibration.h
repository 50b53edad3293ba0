#pragma once
// The picture screen: a slider for the brightness with a symbol drawn as dark as the darkest
// corners of the house ("Adjust until the symbol is barely visible"), and the captions switch.
// It opens by itself on the first start (no brightness stored yet) and from the settings page;
// DONE stores the brightness. The symbol's shade follows the slider the way the world's colours
// follow Render::SetBrightness, so what is judged here is what the house will look like.
#include "platform/scene/GameObject.h"

namespace Platform {
class Slider;
class Text;
class UIImage;
} // namespace Platform

namespace HollowHouse {

class BrightnessCalibration : public Platform::Behaviour {
    HH_COMPONENT(BrightnessCalibration)
public:
    void Start() override;
    void Update() override;
    void Show();
    // DONE: stores the brightness and closes.
    void Done();
    // The slider moved: applies at once (not stored until DONE).
    void OnBrightness(float value);
    void ToggleCaptions();
    bool IsShowing() const;

private:
    void Refresh();

    Platform::Ref<Platform::GameObject> m_Panel;   // shown while calibrating
    Platform::Ref<Platform::Slider> m_Slider;      // 0.5 .. 2
    Platform::Ref<Platform::UIImage> m_Symbol;     // drawn at m_SymbolShade through the brightness
    Platform::Ref<Platform::Text> m_CaptionsLabel; // "CAPTIONS: ON" / "CAPTIONS: OFF"
    float m_SymbolShade = 0.035f;                  // 0..1: the house's darkest readable grey
    float m_Brightness = 1.f;
    bool m_ShowWhenConsentAnswered = false; // first start: shown once no consent card is up
    // Off for the pause menu's copy: in the game the screen opens only from the settings page.
    bool m_OpenOnFirstStart = true;
};

} // namespace HollowHouse
