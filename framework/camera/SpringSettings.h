#pragma once
// Constants for a pair of springs that drive one transform: its position and its rotation.
#include "framework/camera/Spring.h"

namespace Ordvane {

struct SpringSettings {
    HH_RECORD_TYPE(SpringSettings);
    Spring::Data Position;
    Spring::Data Rotation;
    static SpringSettings Default() { return {}; }
};

} // namespace Ordvane
