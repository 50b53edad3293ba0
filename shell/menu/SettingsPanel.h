#pragma once
// The menu's settings page: master volume, field of view, invert look, frame-time overlay, the
// size and opacity of the on-screen controls and the key bindings (the two look sensitivities
// belong to MainPanelManager's sliders on the same page). Every change is stored at once and
// applied at once; the page shows the stored values when it starts. Keys in docs/settings.md.
#include "platform/scene/GameObject.h"

#include <string>

namespace Platform {
class Slider;
class Text;
class Toggle;
} // namespace Platform

namespace HollowHouse {

class SettingsPanel : public Platform::Behaviour {
    HH_COMPONENT(SettingsPanel)
public:
    void Start() override;
    void Update() override;

    void OnMasterVolume();
    void OnFieldOfView();
    void OnInvertLook();
    void OnShowFrameTime();
    void OnTouchControlsScale();
    void OnTouchControlsOpacity();
    // Back to content/input.json's keys; every key-binding row shows them again.
    void ResetKeyBindings();

private:
    void ShowValues();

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
};

} // namespace HollowHouse
