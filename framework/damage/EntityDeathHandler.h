#pragma once
// The generic death of a non-player entity: once its health reaches exactly 0, switch off what
// the scene lists, send Death and destroy the object after a delay.
#include "framework/audio/SoundPlayer.h"
#include "framework/core/LivingEntityComponent.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"

#include <vector>

namespace Ordvane {

class EntityDeathHandler : public LivingEntityComponent {
    HH_COMPONENT(EntityDeathHandler)
public:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnChanged_Health(const float& health);
    void Die();

    Platform::Ref<Platform::AudioSource> m_AudioSource;
    SoundPlayer m_DeathAudio;
    std::vector<Platform::Ref<Platform::GameObject>> m_ObjectsToDisable;
    // Animators among these are destroyed (their pose freezes); everything else is disabled.
    std::vector<Platform::Ref<Platform::Behaviour>> m_BehavioursToDisable;
    std::vector<Platform::Ref<Platform::Behaviour>> m_CollidersToDisable;
    bool m_EnableDeathAnim = false; // fire "Die" on m_Animator at death
    Platform::Ref<Platform::Animator> m_Animator;
    float m_DestroyTimer = 5.f; // seconds after death
    bool m_Dead = false;
};

} // namespace Ordvane
