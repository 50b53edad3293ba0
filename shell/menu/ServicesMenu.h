#pragma once
// The main menu's controls for the shell's services, in a canvas of their own at the right of
// the home panel: REMOVE ADS (with its price), RESTORE PURCHASES, SHARE, SHARE ON WHATSAPP,
// SCREENSHOT, RATE THE GAME, PRIVACY OPTIONS and NOTIFICATIONS ON/OFF, and the rotating
// more-games tile above OUR CHANNEL / MORE GAMES. Shown only while the home panel is.
#include "platform/scene/GameObject.h"

namespace Platform {
class Text;
}

namespace Shell {

class ServicesMenu : public Platform::Behaviour {
    HH_COMPONENT(ServicesMenu)
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void BuyNoAds();
    void RestorePurchases();
    void ToggleNotifications();
    void RateGame();

private:
    void Refresh();
    Platform::Ref<Platform::GameObject> m_Canvas;
    Platform::Ref<Platform::Text> m_NoAdsLabel;
    Platform::Ref<Platform::Text> m_NotificationsLabel;
};

} // namespace Shell
