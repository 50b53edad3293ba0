#pragma once
// A force in scene data: a vector (metres or degrees per physics step, by the spring it goes to)
// and the number of physics steps it is spread over (1..20 in the editor; 1 = at once).
#include "platform/core/Math.h"
#include "platform/scene/TypeRegistry.h"

namespace Ordvane {

struct SpringForce {
    HH_RECORD_TYPE(SpringForce);
    Platform::Vector3 Force{0.f};
    int Distribution = 1;
    static SpringForce Default() { return {}; }
};

} // namespace Ordvane
