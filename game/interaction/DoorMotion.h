#pragma once
// Eased motion of a door, lid or panel between its rest pose and its open pose, on the game
// clock. A new motion of the same object replaces the one it runs (a door closed halfway turns
// back from where it is). Zero or negative seconds: the pose is set at once.
#include "platform/core/Math.h"
#include "platform/tweening/Tween.h"

namespace Platform {
class GameObject;
}

namespace HollowHouse {

class DoorMotion {
public:
    // Local rotation to `to`; returns the motion's id (0 when set at once).
    static Platform::TweenId Turn(Platform::GameObject* go, const Platform::Quaternion& to, float seconds,
                                  Platform::TweenId running);
    // Local position to `to`.
    static Platform::TweenId Slide(Platform::GameObject* go, const Platform::Vector3& to, float seconds,
                                   Platform::TweenId running);
};

} // namespace HollowHouse
