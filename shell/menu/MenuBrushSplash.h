#pragma once
// The brush-stroke splash behind a menu panel: plays its splash-in state when the panel enters
// and its splash-out state when it leaves, on its own animator. Without an animator it does
// nothing (panels may have no stroke).
#include "platform/scene/GameObject.h"

#include <string>

namespace Platform {
class Animator;
}

namespace HollowHouse {

class MenuBrushSplash : public Platform::Behaviour {
    HH_COMPONENT(MenuBrushSplash)
public:
    bool HasAnimator() const { return static_cast<bool>(m_Animator); }
    void SplashIn();
    void SplashOut();

private:
    Platform::Ref<Platform::Animator> m_Animator;
    std::string m_SplashInState = "Brush In";
    std::string m_SplashOutState = "Brush Out";
};

} // namespace HollowHouse
