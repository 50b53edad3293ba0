#pragma once
// Sits on every first-person item template: the arms rig's controller and the clips this item
// plays in place of the controller's own. When the handler takes the item out, the rig's
// animator gets an override controller built from these (AssignAnimations).
#include "framework/core/LivingEntityComponent.h"

#include <string>
#include <vector>

namespace Platform {
class Animator;
}

namespace Ordvane {

// One replacement: wherever the controller plays the clip named Original, Override plays.
struct AnimationClipPair {
    HH_RECORD_TYPE(AnimationClipPair);
    std::string Original; // clip name in the base controller ("Arms_Fire")
    std::string Override; // content path of the replacement clip; "" removes nothing
};

struct AnimationOverrideClips {
    HH_RECORD_TYPE(AnimationOverrideClips);
    std::string m_Controller;               // content path of the arms controller; "" for none
    std::vector<AnimationClipPair> m_Clips; // applied in order

    const std::string& Controller() const { return m_Controller; }
    const std::vector<AnimationClipPair>& Clips() const { return m_Clips; }
};

class EquipmentAnimation : public FPEquipmentComponent {
    HH_COMPONENT(EquipmentAnimation)
public:
    // With both an animator and a controller: the animator plays an override controller over
    // the controller with every pair applied (which restarts its machine). Otherwise nothing.
    void AssignAnimations(Platform::Animator* animator) const;
    const AnimationOverrideClips& Clips() const { return m_Clips; }

private:
    AnimationOverrideClips m_Clips;
};

} // namespace Ordvane
