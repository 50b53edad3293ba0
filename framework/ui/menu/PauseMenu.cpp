#include "framework/ui/menu/PauseMenu.h"

#include "framework/core/AdController.h"
#include "framework/core/GameFlow.h"
#include "framework/core/Player.h"
#include "framework/ui/core/Panel.h"
#include "framework/ui/core/TimeFreeze.h"
#include "platform/app/AppLifecycle.h"
#include "platform/input/Input.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(PauseMenu, UserInterfaceBehaviour)
void PauseMenu::RegisterType(Platform::TypeBuilder<PauseMenu>& t)
{
    t.Field("m_Panel", &PauseMenu::m_Panel);
    t.Field("m_MapSelectionPanel", &PauseMenu::m_MapSelectionPanel);
    t.Field("m_UseKeyToPause", &PauseMenu::m_UseKeyToPause);
    t.Field("m_PauseKey", &PauseMenu::m_PauseKey);
    t.Method("Pause", &PauseMenu::Pause);
    t.Method("Resume", &PauseMenu::Resume);
    t.Method("ToggleMapSelection", &PauseMenu::ToggleMapSelection);
    t.Method("Quit", &PauseMenu::Quit);
    t.Method("LoadScene0", [](PauseMenu& m) { m.LoadScene(0); });
}

bool PauseMenu::IsPaused() const
{
    auto* self = const_cast<PauseMenu*>(this);
    if (Ordvane::Player* p = self->Player())
        return p->Pause.Active();
    return m_Paused;
}

void PauseMenu::Pause()
{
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
    if (m_Panel)
        m_Panel->TryShow(false);
    if (m_MapSelectionPanel)
        m_MapSelectionPanel->TryShow(false);
}

void PauseMenu::ToggleMapSelection()
{
    if (m_MapSelectionPanel)
        m_MapSelectionPanel->TryShow(!m_MapSelectionPanel->IsVisible());
}

void PauseMenu::LoadScene(int index)
{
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
    if (!m_UseKeyToPause)
        return;
    // One toggle per frame whether the key, its "Pause" binding (gamepad start) or both went down.
    if (!Platform::Input::GetKeyDown(m_PauseKey) && !Platform::Input::GetButtonDown("Pause"))
        return;
    if (IsPaused())
        Resume();
    else
        Pause();
}

void PauseMenu::OnDestroy()
{
    Platform::AppLifecycle::RemoveListeners(this);
    TimeFreeze::Release(this);
}

} // namespace Ordvane
