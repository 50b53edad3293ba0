/*
 * Builds an animator controller for one item by laying its replacement clips over a shared base
 * controller, then hands it to the animator.
 */
#include "framework/equipment/misc/EquipmentAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorOverrideController.h"

#include <memory>

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::AnimationClipPair, RegisterAnimationClipPairFields)
{
    r.Field("Original", &AnimationClipPair::Original);
    r.Field("Override", &AnimationClipPair::Override);
}
HH_REGISTER_RECORD(Ordvane::AnimationOverrideClips, RegisterAnimationOverrideClipsFields)
{
    r.Field("m_Controller", &AnimationOverrideClips::m_Controller);
    r.Field("m_Clips", &AnimationOverrideClips::m_Clips);
}

HH_REGISTER_COMPONENT(EquipmentAnimation, FPEquipmentComponent)
void EquipmentAnimation::RegisterType(Platform::TypeBuilder<EquipmentAnimation>& t)
{
    t.Field("m_Clips", &EquipmentAnimation::m_Clips);
}

void EquipmentAnimation::AssignAnimations(Platform::Animator* animator) const
{
    if (!animator || m_Clips.m_Controller.empty())
        return;
    // On failure the animator keeps the controller it already has.
    auto base = Platform::RuntimeAnimatorController::Load(m_Clips.m_Controller);
    if (!base)
        return; // logged by the loader
    // A fresh override controller per call holds the replacements, so they are not written into
    // the loaded base.
    auto overrides = std::make_shared<Platform::AnimatorOverrideController>(base);
    for (const AnimationClipPair& pair : m_Clips.m_Clips) {
        if (pair.Override.empty())
            continue;
        // A clip that fails to load skips only its own pair; the remaining pairs are still
        // applied.
        if (Platform::ClipPtr clip = Platform::AnimationClip::Load(pair.Override))
            overrides->SetOverride(pair.Original, clip);
    }
    animator->setRuntimeAnimatorController(std::move(overrides));
}

} // namespace Ordvane
