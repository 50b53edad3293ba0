/*
 * Connects the controls of the settings page to the stored settings. Start copies the stored
 * values into the controls without firing their handlers; after that each handler runs the other
 * way, storing its control's value and then having the affected part of the program read it again.
 * Sound and rendering go through ApplyGlobal, window settings through ApplyDisplay, and whatever
 * tunes the player through ApplyToRunningGame. None of these takes the new value as an argument,
 * so storing must come first. Update keeps the value texts and the resolution current and handles
 * the way back to the pause menu.
 */
#include "shell/menu/SettingsPanel.h"

#include "framework/camera/FirstPersonCamera.h"
#include "framework/equipment/core/EquipmentManager.h"
#include "framework/player/RotationController.h"
#include "framework/ui/hud/OnScreenControls.h"
#include "framework/ui/menu/PauseMenu.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/scene/Find.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/menu/GameSettings.h"
#include "shell/menu/KeyBindingRow.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

namespace HollowHouse {

using namespace Platform;

// The handlers are not attached to their controls anywhere in this code; they are registered by
// name, as are the references to the controls. A new control needs its field and its handler
// listed here. The run-time state (the shown values, the shown resolution and the closed tab's
// colour) is deliberately not a registered field.
HH_REGISTER_COMPONENT(SettingsPanel, Platform::Behaviour)
void SettingsPanel::RegisterType(Platform::TypeBuilder<SettingsPanel>& t)
{
    t.Field("m_MasterVolume", &SettingsPanel::m_MasterVolume);
    t.Field("m_FieldOfView", &SettingsPanel::m_FieldOfView);
    t.Field("m_InvertLook", &SettingsPanel::m_InvertLook);
    t.Field("m_ShowFrameTime", &SettingsPanel::m_ShowFrameTime);
    t.Field("m_TouchControlsScale", &SettingsPanel::m_TouchControlsScale);
    t.Field("m_TouchControlsOpacity", &SettingsPanel::m_TouchControlsOpacity);
    t.Field("m_Sensitivity", &SettingsPanel::m_Sensitivity);
    t.Field("m_AimSensitivity", &SettingsPanel::m_AimSensitivity);
    t.Field("m_SensitivityValue", &SettingsPanel::m_SensitivityValue);
    t.Field("m_AimSensitivityValue", &SettingsPanel::m_AimSensitivityValue);
    t.Field("m_MasterVolumeValue", &SettingsPanel::m_MasterVolumeValue);
    t.Field("m_FieldOfViewValue", &SettingsPanel::m_FieldOfViewValue);
    t.Field("m_TouchControlsScaleValue", &SettingsPanel::m_TouchControlsScaleValue);
    t.Field("m_TouchControlsOpacityValue", &SettingsPanel::m_TouchControlsOpacityValue);
    t.Method("OnMasterVolume", &SettingsPanel::OnMasterVolume);
    t.Method("OnFieldOfView", &SettingsPanel::OnFieldOfView);
    t.Method("OnInvertLook", &SettingsPanel::OnInvertLook);
    t.Method("OnShowFrameTime", &SettingsPanel::OnShowFrameTime);
    t.Method("OnTouchControlsScale", &SettingsPanel::OnTouchControlsScale);
    t.Method("OnTouchControlsOpacity", &SettingsPanel::OnTouchControlsOpacity);
    t.Method("ResetKeyBindings", &SettingsPanel::ResetKeyBindings);
    t.Field("m_MusicVolume", &SettingsPanel::m_MusicVolume);
    t.Field("m_EffectsVolume", &SettingsPanel::m_EffectsVolume);
    t.Field("m_RenderScale", &SettingsPanel::m_RenderScale);
    t.Field("m_Fullscreen", &SettingsPanel::m_Fullscreen);
    t.Field("m_Vsync", &SettingsPanel::m_Vsync);
    t.Field("m_ShowFps", &SettingsPanel::m_ShowFps);
    t.Field("m_ViewMotion", &SettingsPanel::m_ViewMotion);
    t.Field("m_Shadows", &SettingsPanel::m_Shadows);
    t.Field("m_Bloom", &SettingsPanel::m_Bloom);
    t.Field("m_MusicVolumeValue", &SettingsPanel::m_MusicVolumeValue);
    t.Field("m_EffectsVolumeValue", &SettingsPanel::m_EffectsVolumeValue);
    t.Field("m_RenderScaleValue", &SettingsPanel::m_RenderScaleValue);
    t.Field("m_ResolutionValue", &SettingsPanel::m_ResolutionValue);
    t.Field("m_ShadowDetailValue", &SettingsPanel::m_ShadowDetailValue);
    t.Field("m_KeysPage", &SettingsPanel::m_KeysPage);
    t.Field("m_DisplayPage", &SettingsPanel::m_DisplayPage);
    t.Field("m_KeysTabLabel", &SettingsPanel::m_KeysTabLabel);
    t.Field("m_DisplayTabLabel", &SettingsPanel::m_DisplayTabLabel);
    t.Field("m_PauseMenu", &SettingsPanel::m_PauseMenu);
    t.Method("OnLookSensitivity", &SettingsPanel::OnLookSensitivity);
    t.Method("OnAimSmoothing", &SettingsPanel::OnAimSmoothing);
    t.Method("OnMusicVolume", &SettingsPanel::OnMusicVolume);
    t.Method("OnEffectsVolume", &SettingsPanel::OnEffectsVolume);
    t.Method("OnRenderScale", &SettingsPanel::OnRenderScale);
    t.Method("OnFullscreen", &SettingsPanel::OnFullscreen);
    t.Method("OnVsync", &SettingsPanel::OnVsync);
    t.Method("OnShowFps", &SettingsPanel::OnShowFps);
    t.Method("OnViewMotion", &SettingsPanel::OnViewMotion);
    t.Method("OnShadows", &SettingsPanel::OnShadows);
    t.Method("OnBloom", &SettingsPanel::OnBloom);
    t.Method("NextResolution", &SettingsPanel::NextResolution);
    t.Method("NextShadowDetail", &SettingsPanel::NextShadowDetail);
    t.Method("ShowKeysPage", &SettingsPanel::ShowKeysPage);
    t.Method("ShowDisplayPage", &SettingsPanel::ShowDisplayPage);
}

// Each control is tested before use, so a page may leave some of them out. The order of the last
// steps matters: the tab colour is read before a page is opened, and the texts are written after
// the sliders hold their stored values.
void SettingsPanel::Start()
{
    // Showing the stored values must not store them again (or fire the handlers).
    if (m_MasterVolume)
        m_MasterVolume->setValueWithoutNotify(GameSettings::Get(GameSettings::MasterVolume));
    if (m_Sensitivity)
        m_Sensitivity->setValueWithoutNotify(GameSettings::Get(GameSettings::LookSensitivity));
    if (m_AimSensitivity)
        m_AimSensitivity->setValueWithoutNotify(GameSettings::Get(GameSettings::AimSensitivity));
    if (m_FieldOfView)
        m_FieldOfView->setValueWithoutNotify(GameSettings::Get(GameSettings::FieldOfView));
    if (m_TouchControlsScale)
        m_TouchControlsScale->setValueWithoutNotify(GameSettings::Get(GameSettings::TouchControlsScale));
    if (m_TouchControlsOpacity)
        m_TouchControlsOpacity->setValueWithoutNotify(GameSettings::Get(GameSettings::TouchControlsOpacity));
    if (m_InvertLook)
        m_InvertLook->setIsOnWithoutNotify(GameSettings::GetFlag(GameSettings::InvertLookKey));
    if (m_ShowFrameTime)
        m_ShowFrameTime->setIsOnWithoutNotify(GameSettings::GetFlag(GameSettings::ShowFrameTimeKey));
    auto showSlider = [](const Ref<Slider>& slider, const FloatSetting& setting) {
        if (slider)
            slider->setValueWithoutNotify(GameSettings::Get(setting));
    };
    showSlider(m_MusicVolume, GameSettings::MusicVolume);
    showSlider(m_EffectsVolume, GameSettings::EffectsVolume);
    showSlider(m_RenderScale, GameSettings::RenderScale);
    // The last argument is the state shown while the player has not stored a choice. It should
    // agree with the default used wherever the same key is read, or the toggle would show
    // something other than what is in effect.
    auto showToggle = [](const Ref<Toggle>& toggle, const char* key, bool byDefault) {
        if (toggle)
            toggle->setIsOnWithoutNotify(GameSettings::GetFlag(key, byDefault));
    };
    showToggle(m_Fullscreen, GameSettings::FullscreenKey, false);
    showToggle(m_Vsync, GameSettings::VsyncKey, true);
    showToggle(m_ShowFps, GameSettings::ShowFpsKey, false);
    showToggle(m_ViewMotion, GameSettings::ViewMotionKey, true);
    // Shadows and bloom start switched off on a weak device and on elsewhere; a stored choice
    // overrides that.
    showToggle(m_Shadows, GameSettings::ShadowsKey, !Platform::Render::WeakDevice());
    showToggle(m_Bloom, GameSettings::BloomKey, !Platform::Render::WeakDevice());
    // Has to happen before ShowKeysPage, which paints this label in the open tab's colour. Read
    // afterwards, the highlight would be taken for the normal colour and both tabs would look
    // open.
    if (m_KeysTabLabel)
        m_ClosedTabColor = m_KeysTabLabel->color();
    ShowKeysPage();
    GameSettings::ApplyGlobal();
    ShowValues();
    ShowResolution();
    ShowShadowDetail();
}

// The back keys work only when m_PauseMenu is set and has its settings open, so a page without
// that reference ignores them here. The row check comes before the key tests so that a key pressed
// to set a binding does not also close the page.
void SettingsPanel::Update()
{
    // Polled rather than done in the handlers, because a slider can also be moved or set by code
    // outside this class, and its text must still follow.
    ShowValues();
    ShowResolution(); // the window may have been resized or left full screen meanwhile
    // The pause menu's page: the pause key, Backspace and the pad's B are its BACK, unless a key
    // row takes the press.
    if (m_PauseMenu && m_PauseMenu->SettingsOpen() && !KeyBindingRow::TakesKeysThisFrame()
        && (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Backspace) || Input::GetKeyDown(KeyCode::GamepadB)
            || Input::GetButtonDown("Pause")))
        m_PauseMenu->CloseSettings();
}

// Writes the text beside each slider, but only for sliders whose value differs from the one last
// written. It is cheap enough to call every frame: usually it makes nine comparisons and formats
// nothing.
void SettingsPanel::ShowValues()
{
    // NaN compares unequal to everything, itself included, so the first pass writes each text
    // whatever the slider holds. Starting from 0 would leave the text of a slider at 0 unwritten.
    if (!m_ShownAny)
        for (float& v : m_Shown)
            v = std::nanf("");
    m_ShownAny = true;
    int slot = 0;
    auto show = [this, &slot](const Ref<Text>& text, const Ref<Slider>& slider, const char* format, float factor) {
        // The slot is taken before the early return, so a missing text or slider still uses up its
        // place and the later pairs keep theirs. Slots follow the order of the calls below; there
        // are nine, the size of m_Shown, so a tenth call needs a larger array.
        float& shown = m_Shown[slot++];
        if (!text || !slider || slider->value() == shown)
            return;
        // Remembers the raw slider value, not the scaled one, since that is what the next
        // comparison uses. The factor only affects the text: 0.8 with factor 100 reads "80%".
        shown = slider->value();
        // The format arrives as a parameter, so it must be marked as a run-time string; fmt
        // otherwise wants one it can check while compiling.
        text->setText(fmt::format(fmt::runtime(format), shown * factor));
    };
    show(m_SensitivityValue, m_Sensitivity, "{:.1f}", 1.f);
    show(m_AimSensitivityValue, m_AimSensitivity, "{:.1f}", 1.f);
    show(m_MasterVolumeValue, m_MasterVolume, "{:.0f}%", 100.f);
    show(m_FieldOfViewValue, m_FieldOfView, "{:.0f}°", 1.f);
    show(m_TouchControlsScaleValue, m_TouchControlsScale, "{:.0f}%", 100.f);
    show(m_TouchControlsOpacityValue, m_TouchControlsOpacity, "{:.0f}%", 100.f);
    show(m_MusicVolumeValue, m_MusicVolume, "{:.0f}%", 100.f);
    show(m_EffectsVolumeValue, m_EffectsVolume, "{:.0f}%", 100.f);
    show(m_RenderScaleValue, m_RenderScale, "{:.0f}%", 100.f);
}

// Rewrites the label only when the size differs from the last one shown. The remembered pair
// starts at 0 x 0, which no real window has, so the first call fills the label in.
void SettingsPanel::ShowResolution()
{
    if (!m_ResolutionValue)
        return;
    const auto inUse = GameSettings::ResolutionInUse();
    if (inUse == m_ShownResolution)
        return;
    m_ShownResolution = inUse;
    m_ResolutionValue->setText(fmt::format("RESOLUTION  <color=#C8A070>{} x {}</color>", inUse.first, inUse.second));
}

void SettingsPanel::OnMusicVolume()
{
    if (!m_MusicVolume)
        return;
    GameSettings::Set(GameSettings::MusicVolume, m_MusicVolume->value());
    GameSettings::ApplyGlobal();
}

void SettingsPanel::OnEffectsVolume()
{
    if (!m_EffectsVolume)
        return;
    GameSettings::Set(GameSettings::EffectsVolume, m_EffectsVolume->value());
    GameSettings::ApplyGlobal();
}

// Shares its shape with the other handlers: leave if the control is missing, store, apply. The
// slider holds a fraction, so 0.75 is stored for a text of "75%".
void SettingsPanel::OnRenderScale()
{
    if (!m_RenderScale)
        return;
    GameSettings::Set(GameSettings::RenderScale, m_RenderScale->value());
    GameSettings::ApplyGlobal();
}

// A window setting, so it goes through ApplyDisplay; ApplyGlobal is not called for it.
void SettingsPanel::OnFullscreen()
{
    if (!m_Fullscreen)
        return;
    GameSettings::SetFlag(GameSettings::FullscreenKey, m_Fullscreen->isOn());
    GameSettings::ApplyDisplay();
}

void SettingsPanel::OnVsync()
{
    if (!m_Vsync)
        return;
    GameSettings::SetFlag(GameSettings::VsyncKey, m_Vsync->isOn());
    GameSettings::ApplyDisplay();
}

// Stores the flag and applies nothing.
void SettingsPanel::OnShowFps()
{
    if (m_ShowFps)
        GameSettings::SetFlag(GameSettings::ShowFpsKey, m_ShowFps->isOn()); // the HUD reads it
}

// Concerns the player's view, so the objects in the running game are told, not the global
// settings.
void SettingsPanel::OnViewMotion()
{
    if (!m_ViewMotion)
        return;
    GameSettings::SetFlag(GameSettings::ViewMotionKey, m_ViewMotion->isOn());
    ApplyToRunningGame();
}

void SettingsPanel::OnShadows()
{
    if (!m_Shadows)
        return;
    GameSettings::SetFlag(GameSettings::ShadowsKey, m_Shadows->isOn());
    GameSettings::ApplyGlobal();
}

void SettingsPanel::OnBloom()
{
    if (!m_Bloom)
        return;
    GameSettings::SetFlag(GameSettings::BloomKey, m_Bloom->isOn());
    GameSettings::ApplyGlobal();
}

// Steps on from the size actually in use, not from the stored one, so after the window has been
// dragged to another size the next step starts there. The size and the full-screen flag are both
// stored before the single ApplyDisplay, which then sees them together.
void SettingsPanel::NextResolution()
{
    const auto next = GameSettings::NextResolution(GameSettings::ResolutionInUse());
    GameSettings::SetResolution(next.first, next.second);
    // A chosen size means a window: leave full screen for it.
    GameSettings::SetFlag(GameSettings::FullscreenKey, false);
    // Silent on purpose: a notification would run OnFullscreen, which would store the flag and
    // apply the display settings a second time.
    if (m_Fullscreen)
        m_Fullscreen->setIsOnWithoutNotify(false);
    GameSettings::ApplyDisplay();
    // Updates the label right away; should the window take its new size later, Update corrects the
    // text then.
    ShowResolution();
}

// Reads the stored step, moves to the one after it and stores that, so repeated presses walk
// through the steps.
void SettingsPanel::NextShadowDetail()
{
    GameSettings::SetShadowMaps(GameSettings::NextShadowMaps(GameSettings::GetShadowMaps()));
    GameSettings::ApplyGlobal();
    ShowShadowDetail();
}

// Not polled from Update, unlike the resolution. Only Start and NextShadowDetail call it, so other
// code that changes the shadow maps while the page is open would leave the old name on the label.
void SettingsPanel::ShowShadowDetail()
{
    if (m_ShadowDetailValue)
        m_ShadowDetailValue->setText(fmt::format("SHADOW DETAIL  <color=#C8A070>{}</color>",
            GameSettings::ShadowDetailName(GameSettings::GetShadowMaps())));
}

// Together with ShowDisplayPage this keeps one of the two groups active at a time. Both states are
// set on each call, so opening the page that is already open changes nothing.
void SettingsPanel::ShowKeysPage()
{
    if (m_KeysPage)
        m_KeysPage->SetActive(true);
    if (m_DisplayPage)
        m_DisplayPage->SetActive(false);
    MarkOpenTab(true);
}

void SettingsPanel::ShowDisplayPage()
{
    if (m_KeysPage)
        m_KeysPage->SetActive(false);
    if (m_DisplayPage)
        m_DisplayPage->SetActive(true);
    MarkOpenTab(false);
}

// Both labels get their colour on every call, so the tab just closed loses its highlight. The
// closed colour comes from the keys tab's label and serves both tabs; without that label it stays
// white.
void SettingsPanel::MarkOpenTab(bool keysOpen)
{
    // The open tab takes the menu buttons' highlight red; the other keeps the labels' own colour.
    const Platform::Color open{1.f, 0.55f, 0.55f, 1.f};
    if (m_KeysTabLabel)
        m_KeysTabLabel->setColor(keysOpen ? open : m_ClosedTabColor);
    if (m_DisplayTabLabel)
        m_DisplayTabLabel->setColor(keysOpen ? m_ClosedTabColor : open);
}

void SettingsPanel::OnMasterVolume()
{
    if (!m_MasterVolume)
        return;
    GameSettings::Set(GameSettings::MasterVolume, m_MasterVolume->value());
    GameSettings::ApplyGlobal();
}

// Stores the value, then has the running game reread it, so a change made from the pause menu is
// felt without a restart.
void SettingsPanel::OnLookSensitivity()
{
    if (!m_Sensitivity)
        return;
    GameSettings::Set(GameSettings::LookSensitivity, m_Sensitivity->value());
    ApplyToRunningGame();
}

// Despite its name, this stores AimSensitivity, taken from the m_AimSensitivity slider.
void SettingsPanel::OnAimSmoothing()
{
    if (!m_AimSensitivity)
        return;
    GameSettings::Set(GameSettings::AimSensitivity, m_AimSensitivity->value());
    ApplyToRunningGame();
}

void SettingsPanel::OnFieldOfView()
{
    if (!m_FieldOfView)
        return;
    GameSettings::Set(GameSettings::FieldOfView, m_FieldOfView->value());
    ApplyToRunningGame();
}

void SettingsPanel::OnInvertLook()
{
    if (!m_InvertLook)
        return;
    GameSettings::SetFlag(GameSettings::InvertLookKey, m_InvertLook->isOn());
    ApplyToRunningGame();
}

// Looks the objects up afresh on each call instead of keeping references, so it needs no knowledge
// of scene changes. Each reads its own settings from the store, which is why callers must have
// stored the new value already. All four kinds are told whatever changed; a new setting read by
// one of them needs no extra call here.
void SettingsPanel::ApplyToRunningGame()
{
    // Nothing of these runs in the main menu; in the game each reads its keys again.
    for (Ordvane::RotationController* look : FindObjectsOfType<Ordvane::RotationController>())
        look->ReadSettings();
    for (Ordvane::EquipmentManager* equipment : FindObjectsOfType<Ordvane::EquipmentManager>())
        equipment->ReadFieldOfView();
    for (Ordvane::FirstPersonCamera* camera : FindObjectsOfType<Ordvane::FirstPersonCamera>())
        camera->ReadSettings();
    for (Ordvane::OnScreenControls* controls : FindObjectsOfType<Ordvane::OnScreenControls>())
        controls->ReadSettings();
}

void SettingsPanel::OnShowFrameTime()
{
    if (!m_ShowFrameTime)
        return;
    GameSettings::SetFlag(GameSettings::ShowFrameTimeKey, m_ShowFrameTime->isOn());
    GameSettings::ApplyGlobal();
}

void SettingsPanel::OnTouchControlsScale()
{
    if (!m_TouchControlsScale)
        return;
    GameSettings::Set(GameSettings::TouchControlsScale, m_TouchControlsScale->value());
    ApplyToRunningGame();
}

void SettingsPanel::OnTouchControlsOpacity()
{
    if (!m_TouchControlsOpacity)
        return;
    GameSettings::Set(GameSettings::TouchControlsOpacity, m_TouchControlsOpacity->value());
    ApplyToRunningGame();
}

// The bindings are reset first, because each row's Refresh takes no argument and would otherwise
// show the old keys.
void SettingsPanel::ResetKeyBindings()
{
    Input::ResetBindings();
    for (KeyBindingRow* row : FindObjectsOfType<KeyBindingRow>(true))
        row->Refresh();
}

} // namespace HollowHouse
