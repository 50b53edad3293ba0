/*
 * Records the offset to the target once, then eases the camera toward target plus offset after
 * each update and turns it to the target.
 */
#include "framework/player/cameraFollow.h"

#include "platform/core/Time.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(cameraFollow, Platform::Behaviour)
void cameraFollow::RegisterType(Platform::TypeBuilder<cameraFollow>& t)
{
    t.Field("TargetOB", &cameraFollow::TargetOB);
    t.Field("SmootFactor", &cameraFollow::SmootFactor).Range(0, 1000).Unit("1/s");
    t.Field("offSet", &cameraFollow::offSet).Range(-10, 10).Unit("m per frame");
}

void cameraFollow::Start()
{
    if (TargetOB)
        Z = transform()->position() - TargetOB->transform()->position();
}

void cameraFollow::LateUpdate()
{
    if (!TargetOB)
        return;
    const Platform::Vector3 target = TargetOB->transform()->position();
    // Clamped so a long frame stops at the goal instead of passing it; 0.02 s at SmootFactor 5
    // closes a tenth of the gap.
    const float t = Platform::Math::Clamp01(Platform::Time::deltaTime() * SmootFactor);
    Platform::Vector3 p = transform()->position();
    // With a tenth closed per frame, a rise of 0.01 settles 0.09 above the goal.
    p.y += offSet;
    p += (target + Z - p) * t;
    transform()->setPosition(p);
    transform()->LookAt(target);
}

} // namespace Ordvane
