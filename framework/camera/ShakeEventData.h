#pragma once
// What a scene-wide shake broadcast carries: where it happened (world, metres), how far it is
// felt (metres) and how strong it is at its centre (multiplier of the listener's shake).
#include "platform/core/Math.h"
#include "platform/scene/TypeRegistry.h"

namespace Ordvane {

enum class ShakeType { Explosion = 0 };
HH_ENUM_NAMES(ShakeType, "Explosion");

struct ShakeEventData {
    ShakeEventData(const Platform::Vector3& position, float radius, float scale, Ordvane::ShakeType shakeType)
        : Position(position), Radius(radius), Scale(scale), ShakeType(shakeType)
    {
    }

    Platform::Vector3 Position;
    float Radius;
    float Scale;
    Ordvane::ShakeType ShakeType;
};

} // namespace Ordvane
