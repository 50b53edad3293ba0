/*
 * Starts tweens that carry an object's local rotation or position from its current value to a
 * target. Callers keep the returned id and pass it back as `running` next time, which is how a new
 * motion replaces the old one.
 */
#include "game/interaction/DoorMotion.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace HollowHouse {

using namespace Platform;

TweenId DoorMotion::Turn(GameObject* go, const Quaternion& to, float seconds, TweenId running)
{
    // Cancelled first, even for an instant move, so the old tween cannot overwrite the new pose.
    if (running)
        Tween::Cancel(running);
    Transform* t = go->transform();
    if (seconds <= 0.f) {
        t->setLocalRotation(to);
        return 0;
    }
    const Quaternion from = t->localRotation();
    // The callback outlives this call, so it holds a Ref and tests it at each step.
    Ref<Transform> target = t;
    return Tween::Value(go, 0.f, 1.f, seconds, [target, from, to](float k) {
               if (target)
                   target->setLocalRotation(Math::Slerp(from, to, k));
           })
        .setEase(Ease::InOutSine)
        .id();
}

TweenId DoorMotion::Slide(GameObject* go, const Vector3& to, float seconds, TweenId running)
{
    if (running)
        Tween::Cancel(running);
    Transform* t = go->transform();
    if (seconds <= 0.f) {
        t->setLocalPosition(to);
        return 0;
    }
    const Vector3 from = t->localPosition();
    Ref<Transform> target = t;
    // `k` runs from 0 to 1 with easing; at 0.5 the object is halfway between `from` and `to`.
    return Tween::Value(go, 0.f, 1.f, seconds, [target, from, to](float k) {
               if (target)
                   target->setLocalPosition(from + (to - from) * k);
           })
        .setEase(Ease::InOutSine)
        .id();
}

} // namespace HollowHouse
