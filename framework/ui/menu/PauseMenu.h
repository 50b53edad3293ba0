#pragma once
// Pauses and resumes the game: the player's Pause activity, the pause panel and a hold on the
// game clock (TimeFreeze), so resuming while help or an advertisement is still open leaves the
// game frozen until that closes too. The pause key (m_PauseKey, or the input button "Pause"
// when it is bound) toggles it every frame it goes down, on real input even while frozen. When
// the app loses the focus, is minimised or goes to the background, the menu opens by itself
// (without the interstitial a pause asked for by the player shows); the player resumes.
// SETTINGS swaps the pause panel for the settings page (m_SettingsPanel) and BACK swaps it back;
// while the page is open the pause key belongs to it (it goes back, unless a key is being bound).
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
    void OpenSettings();
    // Back to the pause panel; the settings changed on the page are written to disk here.
    void CloseSettings();
    bool SettingsOpen() const;
    // Resume, then the game flow's StartGame(index) (which does nothing in this game).
    void LoadScene(int index);
    void Quit();

    bool IsPaused() const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The pause without its advertisement: the app left the foreground.
    void PauseForAppLeaving();

    Platform::Ref<Panel> m_Panel;
    Platform::Ref<Panel> m_MapSelectionPanel;
    Platform::Ref<Panel> m_SettingsPanel;
    bool m_UseKeyToPause = true;
    Platform::KeyCode m_PauseKey = Platform::KeyCode::Escape;
    bool m_Paused = false; // without a player: our own record of the state
};

} // namespace Ordvane
