/*
 * Registers the fields of a shake record by name, giving the numeric ones an editor range and a
 * unit; Decay is a curve and carries neither.
 */
#include "framework/camera/CameraShakeSettings.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::CameraShakeSettings, RegisterCameraShakeSettingsFields)
{
    r.Field("PositionAmplitude", &CameraShakeSettings::PositionAmplitude).Range(-100, 100).Unit("m per step");
    r.Field("RotationAmplitude", &CameraShakeSettings::RotationAmplitude).Range(-1000, 1000).Unit("degrees per step");
    r.Field("Decay", &CameraShakeSettings::Decay);
    r.Field("Duration", &CameraShakeSettings::Duration).Range(0, 10).Unit("s");
    r.Field("Speed", &CameraShakeSettings::Speed).Range(0, 1000).Unit("factor");
}

} // namespace Ordvane
