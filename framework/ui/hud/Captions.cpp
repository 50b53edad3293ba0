/*
 * Puts one caption line on screen and takes it down when its time is up. Say drops cues and story
 * lines while the setting is off and hands the rest to the scene's instance; Show stores the text
 * with a deadline, and Update compares that deadline with the game clock.
 */
#include "framework/ui/hud/Captions.h"

#include "platform/app/RunReport.h"
#include "platform/core/Time.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Text.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(Captions, Platform::Behaviour)
void Captions::RegisterType(Platform::TypeBuilder<Captions>& t)
{
    t.Field("m_Text", &Captions::m_Text);
    t.Field("m_Panel", &Captions::m_Panel);
}

bool Captions::Enabled() { return Platform::SettingsStore::GetInt(SettingKey, 1) != 0; }

void Captions::SetEnabled(bool on) { Platform::SettingsStore::SetInt(SettingKey, on ? 1 : 0); }

void Captions::Say(const std::string& text, float seconds, Kind kind)
{
    if (kind != Kind::Notice && !Enabled())
        return;
    if (Captions* c = Instance())
        c->Show(text, seconds);
}

void Captions::Awake()
{
    if (!m_Text)
        m_Text = GetComponentInChildren<Platform::Text>(true);
    if (!m_Panel && m_Text)
        m_Panel = m_Text->gameObject();
    if (m_Panel)
        m_Panel->SetActive(false);
    // The last line shown, for replays that check what the player was told.
    Platform::RunReport::SetGameField("last_caption", [] {
        // Looks the instance up at each call, so the field reads as an empty string without one;
        // Update leaves m_Current alone, so a line already hidden is still reported.
        const Captions* c = Instance();
        return nlohmann::json(c ? c->m_Current : std::string());
    });
}

void Captions::Show(const std::string& text, float seconds)
{
    m_Current = text;
    m_HideAt = Platform::Time::time() + seconds;
    if (m_Text)
        m_Text->setText(text);
    if (m_Panel)
        m_Panel->SetActive(true);
}

void Captions::Update()
{
    if (m_Panel && m_Panel->activeSelf() && Platform::Time::time() >= m_HideAt)
        m_Panel->SetActive(false);
}

} // namespace Ordvane
