#pragma once
// Writes the frame rate into the text on its own object every half second of real time
// ("{0} FPS": frames counted in the period, doubled).
#include "platform/scene/GameObject.h"

namespace Platform {
class Text;
}

namespace Ordvane {

class FPSCounter : public Platform::Behaviour {
    HH_COMPONENT(FPSCounter)
public:
    static constexpr float fpsMeasurePeriod = 0.5f; // seconds
    void Start() override;
    void Update() override;
    int CurrentFps() const { return m_CurrentFps; }

private:
    int m_FpsAccumulator = 0;
    float m_FpsNextPeriod = 0.f; // real time of the next update
    int m_CurrentFps = 0;
    Platform::Ref<Platform::Text> m_Text;
};

} // namespace Ordvane
