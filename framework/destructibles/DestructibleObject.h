#pragma once
// Something that breaks: health taken down by every hit (healing counts as damage, resistance
// per damage type), and on the hit that takes it to 0 it drops its loot, swaps to its broken
// version (a child, moved up to the object's parent and shown) whose fragments fly apart, plays
// its break sound and destroys itself. Breaking happens once: hits that arrive after it (more
// pellets of one shot, a blast in the same frame) change nothing and drop nothing.
#include "framework/audio/SoundPlayer.h"
#include "framework/damage/DamageResistance.h"
#include "framework/damage/IDamageable.h"
#include "framework/interactables/ItemPickupRandomList.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace Platform {
class Rigidbody;
}

namespace Ordvane {

class DestructibleObject : public Platform::Behaviour, public IDamageable {
    HH_COMPONENT(DestructibleObject)
public:
    struct DebrisFragment {
        HH_RECORD_TYPE(DebrisFragment);
        DebrisFragment() = default;
        DebrisFragment(Platform::Rigidbody* piece, const Platform::Vector3& forceMin, const Platform::Vector3& forceMax);
        Platform::Rigidbody* Fragment() const { return m_Piece.get(); }
        Platform::Ref<Platform::Rigidbody> m_Piece;
        Platform::Vector3 m_DefaultForceMin{0.f}; // N·s per axis, with m_ApplyDefaultDebrisForce
        Platform::Vector3 m_DefaultForceMax{0.f};
    };

    void TakeDamage(HealthEventData damageData) override;
    LivingEntity* GetEntity() override { return nullptr; }

    float CurrentHealth() const { return m_CurrentHealth; }
    bool Destroyed() const { return m_Destroyed; }

    void Awake() override;
    void Start() override;

private:
    void Destroy(const HealthEventData& data);
    void SpawnLoot();

    float m_InitialHealth = 100.f; // starting and maximum health, 0..100
    DamageResistance m_DamageResistance;
    ItemPickupRandomList m_AllPossibleLoot;
    int m_LootGiveAmount = 1;                     // 0..10
    Platform::Vector3 m_LootSpawnOffset{0.f};     // local to the object
    Platform::Ref<Platform::GameObject> m_DestroyedVersion; // a child of this object
    std::vector<DebrisFragment> m_DebrisFragments;
    bool m_ApplyDefaultDebrisForce = false;
    float m_CustomDebrisForceMult = 1.f;
    SoundPlayer m_BreakSounds; // at the object's position when it breaks

    float m_CurrentHealth = 100.f;
    bool m_Destroyed = false;
};

} // namespace Ordvane
