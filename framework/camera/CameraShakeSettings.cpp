#include "framework/camera/CameraShakeSettings.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::CameraShakeSettings, RegisterCameraShakeSettingsFields)
{
    r.Field("PositionAmplitude", &CameraShakeSettings::PositionAmplitude);
    r.Field("RotationAmplitude", &CameraShakeSettings::RotationAmplitude);
    r.Field("Decay", &CameraShakeSettings::Decay);
    r.Field("Duration", &CameraShakeSettings::Duration);
    r.Field("Speed", &CameraShakeSettings::Speed);
}

} // namespace Ordvane
