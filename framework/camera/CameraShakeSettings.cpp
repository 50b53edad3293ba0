#include "framework/camera/CameraShakeSettings.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::CameraShakeSettings, RegisterCameraShakeSettingsFields)
{
    r.Field("PositionAmplitude", &CameraShakeSettings::PositionAmplitude);
    r.Field("RotationAmplitude", &CameraShakeSettings::RotationAmplitude);
    r.Field("Decay", &CameraShakeSettings::Decay);
    r.Field("Duration", &CameraShakeSettings::Duration).Range(0, 10).Unit("s");
    r.Field("Speed", &CameraShakeSettings::Speed).Range(0, 1000).Unit("factor");
}

} // namespace Ordvane
