/*
 * Draws a player's health and stamina into two bar images, once on attachment and again on each
 * change the player reports.
 */
#include "framework/ui/hud/PlayerVitalsGUI.h"

#include "platform/ui/UIImage.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(PlayerVitalsGUI, HUD_DisplayerBehaviour)
void PlayerVitalsGUI::RegisterType(Platform::TypeBuilder<PlayerVitalsGUI>& t)
{
    t.Field("m_HealthBar", &PlayerVitalsGUI::m_HealthBar);
    t.Field("m_StaminaBar", &PlayerVitalsGUI::m_StaminaBar);
}

void PlayerVitalsGUI::SetFill(Platform::UIImage* bar, float value)
{
    // A bar left unassigned is skipped. The value is taken as 0 to 100, so 45 fills 0.45 of the
    // image.
    if (bar)
        bar->setFillAmount(value / 100.f);
}

void PlayerVitalsGUI::OnPostAttachment()
{
    Ordvane::Player* player = Player();
    m_Subs.Begin(player);
    if (!player)
        return;
    HH_HUD_LISTEN(m_Subs, Health, AddChangeListener, RemoveChangeListener,
                  [this](const float& h) { SetFill(m_HealthBar.get(), h); });
    HH_HUD_LISTEN(m_Subs, Stamina, AddChangeListener, RemoveChangeListener,
                  [this](const float& s) { SetFill(m_StaminaBar.get(), s); });
    // First draw, so the bars are right before anything has changed.
    SetFill(m_HealthBar.get(), player->Health.Get());
    SetFill(m_StaminaBar.get(), player->Stamina.Get());
}

} // namespace Ordvane
