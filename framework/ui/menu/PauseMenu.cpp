/*
 * Stops and restarts play by moving three things together: the player's Pause activity, a hold on
 * the game clock and the visible panels. Pause and the app-state listener both go through
 * PauseForAppLeaving, and Resume undoes what it did. IsPaused is the shared test that decides
 * whether the key pauses or resumes, and whether settings may open. Opening and closing the
 * settings page only swaps panels, so the clock hold stays in place meanwhile.
 */
#include "framework/ui/menu/PauseMenu.h"

#include "framework/core/AdController.h"
#include "framework/core/GameFlow.h"
#include "framework/core/Player.h"
#include "framework/ui/core/Panel.h"
#include "framework/ui/core/TimeFreeze.h"
#include "platform/app/AppLifecycle.h"
#include "platform/input/Input.h"
#include "platform/settings/SettingsStore.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(PauseMenu, UserInterfaceBehaviour)
void PauseMenu::RegisterType(Platform::TypeBuilder<PauseMenu>& t)
{
    t.Field("m_Panel", &PauseMenu::m_Panel);
    t.Field("m_MapSelectionPanel", &PauseMenu::m_MapSelectionPanel);
    t.Field("m_SettingsPanel", &PauseMenu::m_SettingsPanel);
    t.Field("m_UseKeyToPause", &PauseMenu::m_UseKeyToPause);
    t.Field("m_PauseKey", &PauseMenu::m_PauseKey);
    t.Method("Pause", &PauseMenu::Pause);
    t.Method("Resume", &PauseMenu::Resume);
    t.Method("ToggleMapSelection", &PauseMenu::ToggleMapSelection);
    t.Method("OpenSettings", &PauseMenu::OpenSettings);
    t.Method("CloseSettings", &PauseMenu::CloseSettings);
    t.Method("Quit", &PauseMenu::Quit);
    // Fixes the index at 0, so the method can be bound by name without an argument.
    t.Method("LoadScene0", [](PauseMenu& m) { m.LoadScene(0); });
}

bool PauseMenu::IsPaused() const
{
    auto* self = const_cast<PauseMenu*>(this);
    // The player's activity outranks m_Paused, so a pause started or stopped elsewhere is still
    // reported correctly.
    if (Ordvane::Player* p = self->Player())
        return p->Pause.Active();
    return m_Paused;
}

void PauseMenu::Pause()
{
    // The pause is complete before the advertisement is requested, so the clock is already held
    // when it appears.
    PauseForAppLeaving();
    if (AdController* ads = AdController::instance())
        ads->ShowInterstitialAd();
}

void PauseMenu::PauseForAppLeaving()
{
    m_Paused = true;
    if (Ordvane::Player* p = Player())
        p->Pause.ForceStart();
    TimeFreeze::Hold(this);
    if (m_Panel)
        m_Panel->TryShow(true);
}

void PauseMenu::OnEnable()
{
    Platform::AppLifecycle::AddListener(this, [this](Platform::AppState from, Platform::AppState) {
        // Only leaving Active counts. Without the IsPaused test, losing focus on the settings page
        // would show the pause panel as well.
        if (from == Platform::AppState::Active && !IsPaused())
            PauseForAppLeaving();
    });
}

void PauseMenu::OnDisable() { Platform::AppLifecycle::RemoveListeners(this); }

void PauseMenu::Resume()
{
    m_Paused = false;
    if (Ordvane::Player* p = Player())
        p->Pause.ForceStop();
    TimeFreeze::Release(this);
    // Resuming straight from the settings page bypasses CloseSettings, so its changes must be
    // saved here too.
    if (SettingsOpen()) {
        m_SettingsPanel->TryShow(false);
        Platform::SettingsStore::Save();
    }
    if (m_Panel)
        m_Panel->TryShow(false);
    if (m_MapSelectionPanel)
        m_MapSelectionPanel->TryShow(false);
}

bool PauseMenu::SettingsOpen() const { return m_SettingsPanel && m_SettingsPanel->IsVisible(); }

void PauseMenu::OpenSettings()
{
    if (!m_SettingsPanel || !IsPaused())
        return;
    if (m_MapSelectionPanel)
        m_MapSelectionPanel->TryShow(false);
    if (m_Panel)
        m_Panel->TryShow(false);
    m_SettingsPanel->TryShow(true);
}

void PauseMenu::CloseSettings()
{
    if (!SettingsOpen())
        return;
    m_SettingsPanel->TryShow(false);
    Platform::SettingsStore::Save();
    // If the pause ended while the page was open, the pause panel stays hidden.
    if (m_Panel && IsPaused())
        m_Panel->TryShow(true);
}

void PauseMenu::ToggleMapSelection()
{
    if (m_MapSelectionPanel)
        m_MapSelectionPanel->TryShow(!m_MapSelectionPanel->IsVisible());
}

void PauseMenu::LoadScene(int index)
{
    // Drops the clock hold and hides the panels before the flow is asked to start anything.
    Resume();
    if (GameFlow* flow = GameFlow::Current())
        flow->StartGame(index);
}

void PauseMenu::Quit()
{
    if (GameFlow* flow = GameFlow::Current())
        flow->Quit();
}

void PauseMenu::Update()
{
    // The settings page takes the pause key as its BACK (SettingsPanel), so a key row can take
    // Escape as its cancel first.
    if (!m_UseKeyToPause || SettingsOpen())
        return;
    // One toggle per frame whether the key, its "Pause" binding (gamepad start) or both went down.
    if (!Platform::Input::GetKeyDown(m_PauseKey) && !Platform::Input::GetButtonDown("Pause"))
        return;
    if (IsPaused())
        Resume();
    else
        Pause();
}

// OnDisable leaves the clock hold alone, so a menu destroyed while paused must release it here or
// the game would stay frozen.
void PauseMenu::OnDestroy()
{
    Platform::AppLifecycle::RemoveListeners(this);
    TimeFreeze::Release(this);
}

} // namespace Ordvane
