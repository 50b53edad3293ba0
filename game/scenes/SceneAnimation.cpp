/*
 * Fires the "attack" trigger on the butcher's Animator. It is looked up anew on each call, so a
 * butcher assigned later is used; if the butcher or its Animator is missing, a warning is logged
 * and nothing else happens.
 */
#include "game/scenes/SceneAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"

namespace HollowHouse {

using Platform::Log;

HH_REGISTER_COMPONENT(HollowHouse::SceneAnimation, Platform::Behaviour)
void SceneAnimation::RegisterType(Platform::TypeBuilder<SceneAnimation>& t)
{
    t.Field("butcher", &SceneAnimation::butcher);
    t.Method("KillPlayer", &SceneAnimation::KillPlayer);
}

void SceneAnimation::KillPlayer()
{
    Platform::Animator* anim = butcher ? butcher->GetComponentInChildren<Platform::Animator>(true) : nullptr;
    if (!anim) {
        Log::Warningf("SceneAnimation: '{}' has no butcher with an Animator", name());
        return;
    }
    anim->SetTrigger("attack");
}

} // namespace HollowHouse
