#pragma once
// Pauses and resumes the game: the player's Pause activity, the pause panel and a hold on the
// game clock (TimeFreeze), so resuming while help or an advertisement is still open leaves the
// game frozen until that closes too. The pause key (m_PauseKey, or the input button "Pause"
// when it is bound) toggles it every frame it goes down, on real input even while frozen.
#include "framework/ui/core/UserInterfaceBehaviour.h"
#include "platform/input/KeyCode.h"

namespace Ordvane {

class Panel;

class PauseMenu : public UserInterfaceBehaviour {
    HH_COMPONENT(PauseMenu)
public:
    void Pause();
    void Resume();
    void ToggleMapSelection();
    // Resume, then the game flow's StartGame(index) (which does nothing in this game).
    void LoadScene(int index);
    void Quit();

    bool IsPaused() const;

    void Update() override;
    void OnDestroy() override;

private:
    Platform::Ref<Panel> m_Panel;
    Platform::Ref<Panel> m_MapSelectionPanel;
    bool m_UseKeyToPause = true;
    Platform::KeyCode m_PauseKey = Platform::KeyCode::Escape;
    bool m_Paused = false; // without a player: our own record of the state
};

} // namespace Ordvane
