#pragma once
// The menu's settings page: master volume, field of view, invert look, frame-time overlay, the
// size and opacity of the on-screen controls (the two look sensitivities belong to
// MainPanelManager's sliders on the same page), and a right-hand column that shows either the
// key bindings or the display and sound settings (music and effects volumes, render scale, full
// screen, resolution, vsync, the HUD's FPS counter, head bob and shake). Every change is applied at once and kept in
// memory; the store writes it when the page closes. Changes that tune the player (look, field of
// view, head bob, touch controls) reach the running game's player at once. The pause menu's copy
// of the page (m_PauseMenu set) goes back to the pause panel on the pause key. Keys in
// docs/settings.md.
#include "platform/scene/GameObject.h"

#include <string>
#include <utility>

namespace Platform {
class Slider;
class Text;
class Toggle;
} // namespace Platform

namespace Ordvane {
class PauseMenu;
}

namespace HollowHouse {

class SettingsPanel : public Platform::Behaviour {
    HH_COMPONENT(SettingsPanel)
public:
    void Start() override;
    void Update() override;

    // The look sliders where no main panel manager handles them (the pause menu's page).
    void OnLookSensitivity();
    void OnAimSmoothing();
    void OnMasterVolume();
    void OnFieldOfView();
    void OnInvertLook();
    void OnShowFrameTime();
    void OnTouchControlsScale();
    void OnTouchControlsOpacity();
    void OnMusicVolume();
    void OnEffectsVolume();
    void OnRenderScale();
    void OnFullscreen();
    void OnVsync();
    void OnShowFps();
    void OnViewMotion();
    void OnShadows();
    void OnBloom();
    // The next size of GameSettings::Resolutions() after the one in use (after the largest, the
    // smallest again).
    void NextResolution();
    // The next step of the shadow detail (the shadow maps a frame may draw), stored and applied.
    void NextShadowDetail();
    // Which group the right-hand column shows.
    void ShowKeysPage();
    void ShowDisplayPage();
    // Back to content/input.json's keys; every key-binding row shows them again.
    void ResetKeyBindings();

private:
    void ShowValues();
    void ShowResolution();
    void ShowShadowDetail();
    // Hands the player-tuning settings to the running game's player, camera and touch controls.
    static void ApplyToRunningGame();

    Platform::Ref<Platform::Slider> m_MasterVolume;
    Platform::Ref<Platform::Slider> m_FieldOfView;
    Platform::Ref<Platform::Toggle> m_InvertLook;
    Platform::Ref<Platform::Toggle> m_ShowFrameTime;
    Platform::Ref<Platform::Slider> m_TouchControlsScale;
    Platform::Ref<Platform::Slider> m_TouchControlsOpacity;
    // Value labels beside the sliders (optional).
    Platform::Ref<Platform::Slider> m_Sensitivity;
    Platform::Ref<Platform::Slider> m_AimSensitivity;
    Platform::Ref<Platform::Text> m_SensitivityValue;
    Platform::Ref<Platform::Text> m_AimSensitivityValue;
    Platform::Ref<Platform::Text> m_MasterVolumeValue;
    Platform::Ref<Platform::Text> m_FieldOfViewValue;
    Platform::Ref<Platform::Text> m_TouchControlsScaleValue;
    Platform::Ref<Platform::Text> m_TouchControlsOpacityValue;
    Platform::Ref<Platform::Slider> m_MusicVolume;
    Platform::Ref<Platform::Slider> m_EffectsVolume;
    Platform::Ref<Platform::Slider> m_RenderScale;
    Platform::Ref<Platform::Toggle> m_Fullscreen;
    Platform::Ref<Platform::Toggle> m_Vsync;
    Platform::Ref<Platform::Toggle> m_ShowFps;
    Platform::Ref<Platform::Toggle> m_ViewMotion;
    Platform::Ref<Platform::Toggle> m_Shadows;
    Platform::Ref<Platform::Toggle> m_Bloom;
    Platform::Ref<Platform::Text> m_MusicVolumeValue;
    Platform::Ref<Platform::Text> m_EffectsVolumeValue;
    Platform::Ref<Platform::Text> m_RenderScaleValue;
    Platform::Ref<Platform::Text> m_ResolutionValue;
    Platform::Ref<Platform::Text> m_ShadowDetailValue;
    // The two groups of the right-hand column; the keys show first.
    Platform::Ref<Platform::GameObject> m_KeysPage;
    Platform::Ref<Platform::GameObject> m_DisplayPage;
    // The tab buttons' labels: the open page's tab is lit, so the page names itself.
    Platform::Ref<Platform::Text> m_KeysTabLabel;
    Platform::Ref<Platform::Text> m_DisplayTabLabel;
    // Set on the pause menu's page: the pause key goes back to it.
    Platform::Ref<Ordvane::PauseMenu> m_PauseMenu;

private:
    void MarkOpenTab(bool keysOpen);
    // A closed tab's label colour: the labels' own, as the content gives it (read at Start).
    Platform::Color m_ClosedTabColor{1.f, 1.f, 1.f, 1.f};
    // The slider values the value texts show (NaN: not shown yet), so a frame formats no text
    // unless a slider moved.
    float m_Shown[9];
    bool m_ShownAny = false;
    std::pair<int, int> m_ShownResolution{0, 0};
};

} // namespace HollowHouse
