#pragma once
// The scene-wide shake broadcast. Senders (explosions) call
//     ShakeManager::ShakeEvent().Send(ShakeEventData(position, radius, scale, ShakeType::Explosion));
// listeners (the camera, the player's vitals) add themselves and must remove themselves before
// they are destroyed. No instances; the message is created on first use and lives for the run.
// Main thread only.
#include "framework/camera/ShakeEventData.h"
#include "framework/events/Message.h"

namespace Ordvane {

class ShakeManager {
public:
    ShakeManager() = delete;
    static Message<ShakeEventData>& ShakeEvent();
};

} // namespace Ordvane
