#pragma once
// A lamp on a failing circuit: while BlinkOn, every MinTime..MaxTime seconds (drawn anew each
// time) the light takes an intensity drawn from MinIntensity..MaxIntensity.
#include "platform/scene/GameObject.h"

namespace Platform {
class Light;
}

namespace HollowHouse {

class QT_LightBlink : public Platform::Behaviour {
    HH_COMPONENT(QT_LightBlink)
public:
    void Awake() override;
    void Update() override;

    float MinTime = 0.f;    // seconds
    float MaxTime = 0.005f; // seconds: about every frame
    float MinIntensity = 0.f;
    float MaxIntensity = 4.f;
    bool BlinkOn = true;
    float pauseTime = 0.f; // seconds left of the current intensity

private:
    Platform::Ref<Platform::Light> m_Light;
};

} // namespace HollowHouse
