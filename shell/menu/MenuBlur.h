#pragma once
// Softens the menu's background behind the panels: a full-screen veil image whose alpha eases
// to m_InAlpha (blur in, the home panel) or m_OutAlpha (blur out, the other panels) over
// m_Duration unscaled seconds, so it also moves while the game clock is stopped.
#include "platform/scene/GameObject.h"
#include "platform/tweening/Tween.h"

namespace Platform {
class UIImage;
}

namespace HollowHouse {

class MenuBlur : public Platform::Behaviour {
    HH_COMPONENT(MenuBlur)
public:
    void BlurIn() { FadeTo(m_InAlpha); }
    void BlurOut() { FadeTo(m_OutAlpha); }
    // Alpha the veil is easing to.
    float targetAlpha() const { return m_Target; }

private:
    void FadeTo(float alpha);

    Platform::Ref<Platform::UIImage> m_Veil;
    float m_InAlpha = 0.3f;   // 0..1
    float m_OutAlpha = 0.75f; // 0..1
    float m_Duration = 0.4f;  // seconds
    float m_Target = -1.f;
    Platform::TweenId m_Tween = 0;
};

} // namespace HollowHouse
