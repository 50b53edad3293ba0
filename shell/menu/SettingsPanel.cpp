#include "shell/menu/SettingsPanel.h"

#include "platform/input/Input.h"
#include "platform/scene/Find.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/menu/GameSettings.h"
#include "shell/menu/KeyBindingRow.h"

#include <spdlog/fmt/fmt.h>

namespace HollowHouse {

using namespace Platform;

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
}

void SettingsPanel::Start()
{
    // Showing the stored values must not store them again (or fire the handlers).
    if (m_MasterVolume)
        m_MasterVolume->setValueWithoutNotify(GameSettings::Get(GameSettings::MasterVolume));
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
    GameSettings::ApplyGlobal();
    ShowValues();
}

void SettingsPanel::Update() { ShowValues(); }

void SettingsPanel::ShowValues()
{
    auto show = [](const Ref<Text>& text, const Ref<Slider>& slider, const char* format, float factor) {
        if (text && slider)
            text->setText(fmt::format(fmt::runtime(format), slider->value() * factor));
    };
    show(m_SensitivityValue, m_Sensitivity, "{:.1f}", 1.f);
    show(m_AimSensitivityValue, m_AimSensitivity, "{:.1f}", 1.f);
    show(m_MasterVolumeValue, m_MasterVolume, "{:.0f}%", 100.f);
    show(m_FieldOfViewValue, m_FieldOfView, "{:.0f}°", 1.f);
    show(m_TouchControlsScaleValue, m_TouchControlsScale, "{:.0f}%", 100.f);
    show(m_TouchControlsOpacityValue, m_TouchControlsOpacity, "{:.0f}%", 100.f);
}

void SettingsPanel::OnMasterVolume()
{
    if (!m_MasterVolume)
        return;
    GameSettings::Set(GameSettings::MasterVolume, m_MasterVolume->value());
    GameSettings::ApplyGlobal();
}

void SettingsPanel::OnFieldOfView()
{
    if (m_FieldOfView)
        GameSettings::Set(GameSettings::FieldOfView, m_FieldOfView->value());
}

void SettingsPanel::OnInvertLook()
{
    if (m_InvertLook)
        GameSettings::SetFlag(GameSettings::InvertLookKey, m_InvertLook->isOn());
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
    if (m_TouchControlsScale)
        GameSettings::Set(GameSettings::TouchControlsScale, m_TouchControlsScale->value());
}

void SettingsPanel::OnTouchControlsOpacity()
{
    if (m_TouchControlsOpacity)
        GameSettings::Set(GameSettings::TouchControlsOpacity, m_TouchControlsOpacity->value());
}

void SettingsPanel::ResetKeyBindings()
{
    Input::ResetBindings();
    for (KeyBindingRow* row : FindObjectsOfType<KeyBindingRow>(true))
        row->Refresh();
}

} // namespace HollowHouse
