#pragma once
// One shake as set in the scene: per-axis amplitudes of the forces it pushes into the position
// spring (metres per step) and the rotation spring (degrees per step), how they fade over its
// life (Decay over 0..1 of the duration, 1 = full strength), how long it runs and how fast it
// swings (radians of the oscillation per second of remaining time).
#include "platform/core/Math.h"
#include "platform/math/AnimationCurve.h"
#include "platform/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>


namespace Ordvane {

class CameraShakeSettings {
public:
    HH_RECORD_TYPE(CameraShakeSettings);

    Platform::Vector3 PositionAmplitude{0.f};
    Platform::Vector3 RotationAmplitude{0.f};
    Platform::AnimationCurve Decay = Platform::AnimationCurve::EaseInOut(0.f, 1.f, 1.f, 0.f);
    float Duration = 2.f; // seconds, 0..10 in the editor; 0 or less ends the shake at once
    float Speed = 1.f;
};

} // namespace Ordvane
