#pragma once
// A camera that trails a target smoothly from the offset it had at start, rising by offSet each
// frame before easing, and always looks at the target. Runs after every update (LateUpdate).
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

namespace Ordvane {

class cameraFollow : public Platform::Behaviour {
    HH_COMPONENT(cameraFollow)
public:
    Platform::Ref<Platform::GameObject> TargetOB;
    float SmootFactor = 1.f;          // per second: the share of the gap closed is frame time × this
    float offSet = 0.01f;             // units added to the height each frame before easing
    Platform::Vector3 Z{0.f};         // own position − target position, captured at start

    void Start() override;
    void LateUpdate() override;
};

} // namespace Ordvane
