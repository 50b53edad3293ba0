/*
 * Registers the wait and the force of a delayed kick as named record fields.
 */
#include "framework/camera/DelayedCameraForce.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::DelayedCameraForce, RegisterDelayedCameraForceFields)
{
    r.Field("Delay", &DelayedCameraForce::Delay).Range(0, 60).Unit("s");
    r.Field("Force", &DelayedCameraForce::Force);
}

} // namespace Ordvane
