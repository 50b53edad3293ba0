#pragma once
// Health and stamina bars: filled images at Health / 100 and Stamina / 100.
#include "framework/ui/core/HUD_DisplayerBehaviour.h"
#include "framework/ui/core/HudSubscriptions.h"

namespace Platform {
class UIImage;
}

namespace Ordvane {

class PlayerVitalsGUI : public HUD_DisplayerBehaviour {
    HH_COMPONENT(PlayerVitalsGUI)
public:
    void OnPostAttachment() override;
    void OnDestroy() override { m_Subs.Clear(); }

private:
    void SetFill(Platform::UIImage* bar, float value);

    Platform::Ref<Platform::UIImage> m_HealthBar, m_StaminaBar;
    HudSubscriptions m_Subs;
};

} // namespace Ordvane
