#pragma once
// The staged figure's attack: an animation event or a control calls KillPlayer, which only
// starts the figure's "attack" (the scare; nothing is hurt).
#include "platform/scene/GameObject.h"

namespace HollowHouse {

class SceneAnimation : public Platform::Behaviour {
    HH_COMPONENT(SceneAnimation)
public:
    void KillPlayer();

    Platform::Ref<Platform::GameObject> butcher; // carries the figure's Animator
};

} // namespace HollowHouse
