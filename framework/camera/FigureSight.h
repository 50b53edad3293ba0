#pragma once
// What the animation system asks before writing the pose of a figure that may be reduced while
// unseen (AnimatorCullingMode::ReducedWhenUnseen): may any enabled camera see this sphere? A
// camera sees it when the sphere lies in its view cone (Camera::MaySee) and the line from the
// eye to the sphere's centre crosses no fixed solid that hides a standing figure (walls, closed
// doors, tall furniture, floors and ceilings; railings, low furniture, bodies, triggers and
// walking figures do not), or when it is within the camera's always-seen
// reach. No enabled camera: everything counts as seen. Installed once per process by the
// framework's type registration. Decided from the scene alone, so headless runs and replays agree.
#include "platform/core/Math.h"

namespace Ordvane {

bool AnyCameraSees(const Platform::Vector3& centre, float radius);

} // namespace Ordvane
