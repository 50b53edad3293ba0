#pragma once
// Writes the frame rate into the text on its own object every half second of real time
// ("{0} FPS": frames counted in the period, doubled). The text shows only while the player's
// "showFps" setting (int 0/1, off by default; the menu's display page) is on; the rate is
// counted either way.
#include "platform/scene/GameObject.h"

namespace Platform {
class Text;
}

namespace Ordvane {

class FPSCounter : public Platform::Behaviour {
    HH_COMPONENT(FPSCounter)
public:
    static constexpr float fpsMeasurePeriod = 0.5f; // seconds
    static constexpr const char* kShowSettingKey = "showFps";
    void Start() override;
    void Update() override;
    int CurrentFps() const { return m_CurrentFps; }

private:
    // Shows or hides the text as the setting says; read at start and every period, so a change
    // made while the counter exists shows within half a second.
    void ApplyShowSetting();
    int m_FpsAccumulator = 0;
    float m_FpsNextPeriod = 0.f; // real time of the next update
    int m_CurrentFps = 0;
    Platform::Ref<Platform::Text> m_Text;
};

} // namespace Ordvane
