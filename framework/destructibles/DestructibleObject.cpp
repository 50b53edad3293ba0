/*
 * Turns hits into lost health and, on the breaking hit, into loot, sound and flying debris.
 * TakeDamage passes the record of that hit on to Destroy, so its direction and impulse can shape
 * how the fragments fly. Destroy marks the object as broken before doing anything else and
 * requests its removal last, since the steps between still read its transform, parent and
 * name-independent settings. Awake must have clamped the authored numbers before the first hit.
 */
#include "framework/destructibles/DestructibleObject.h"

#include "framework/interactables/ItemPickup.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

using namespace Platform;

HH_REGISTER_RECORD(Ordvane::DestructibleObject::DebrisFragment, RegisterDebrisFragmentFields)
{
    using F = DestructibleObject::DebrisFragment;
    r.Field("m_Piece", &F::m_Piece);
    r.Field("m_DefaultForceMin", &F::m_DefaultForceMin).Range(-1000, 1000).Unit("N·s");
    r.Field("m_DefaultForceMax", &F::m_DefaultForceMax).Range(-1000, 1000).Unit("N·s");
}

HH_REGISTER_COMPONENT(DestructibleObject, Platform::Behaviour)
void DestructibleObject::RegisterType(TypeBuilder<DestructibleObject>& t)
{
    t.Field("m_InitialHealth", &DestructibleObject::m_InitialHealth).Range(0, 100).Unit("hit points");
    t.Field("m_DamageResistance", &DestructibleObject::m_DamageResistance);
    t.Field("m_AllPossibleLoot", &DestructibleObject::m_AllPossibleLoot);
    t.Field("m_LootGiveAmount", &DestructibleObject::m_LootGiveAmount).Range(0, 10).Unit("items");
    t.Field("m_LootSpawnOffset", &DestructibleObject::m_LootSpawnOffset).Range(-100, 100).Unit("m");
    t.Field("m_DestroyedVersion", &DestructibleObject::m_DestroyedVersion);
    t.Field("m_DebrisFragments", &DestructibleObject::m_DebrisFragments);
    t.Field("m_ApplyDefaultDebrisForce", &DestructibleObject::m_ApplyDefaultDebrisForce);
    t.Field("m_CustomDebrisForceMult", &DestructibleObject::m_CustomDebrisForceMult).Range(0, 100).Unit("factor");
    t.Field("m_BreakSounds", &DestructibleObject::m_BreakSounds);
}

DestructibleObject::DebrisFragment::DebrisFragment(Rigidbody* piece, const Vector3& forceMin, const Vector3& forceMax)
    : m_Piece(piece), m_DefaultForceMin(forceMin), m_DefaultForceMax(forceMax)
{
}

void DestructibleObject::Awake()
{
    // This value is the upper bound of the clamp in TakeDamage, which needs it to be no lower than
    // 0.
    m_InitialHealth = std::clamp(m_InitialHealth, 0.f, 100.f);
    m_LootGiveAmount = std::clamp(m_LootGiveAmount, 0, 10);
    m_CurrentHealth = m_InitialHealth;
    // Only a warning: Destroy moves and shows the broken version wherever it sits in the
    // hierarchy.
    if (GameObject* broken = m_DestroyedVersion.get(); broken && broken->transform()->parent() != transform())
        Log::Warningf("[DestructibleObject] - '{}': the destroyed version '{}' is not a child of the object.", name(),
                      broken->name());
}

void DestructibleObject::Start() { m_CurrentHealth = m_InitialHealth; }

void DestructibleObject::TakeDamage(HealthEventData data)
{
    if (m_Destroyed)
        return;
    const float resistance = m_DamageResistance.GetDamageResistance(data);
    const float before = m_CurrentHealth;
    // With health 30, a delta of -50 and resistance 0.2, the result is 30 - 50 × 0.8 = -10,
    // clamped to 0. The clamp yields exactly 0, which is what lets the test below compare floats
    // for equality.
    m_CurrentHealth = std::clamp(m_CurrentHealth - std::fabs(data.Delta) * (1.f - resistance), 0.f, m_InitialHealth);
    // Only the hit that takes health to 0 breaks it (an object authored at 0 breaks on its first hit).
    if (m_CurrentHealth == 0.f && (before > 0.f || m_InitialHealth == 0.f))
        Destroy(data);
}

void DestructibleObject::Destroy(const HealthEventData& data)
{
    // Set first, so that a hit caused by the steps below returns early from TakeDamage instead of
    // breaking the object a second time.
    m_Destroyed = true;
    SpawnLoot();
    const Vector3 origin = transform()->position();
    if (m_BreakSounds.ClipCount() > 0)
        m_BreakSounds.PlayAtPosition(ItemSelection::Method::RandomExcludeLast, origin, 1.f);
    if (GameObject* broken = m_DestroyedVersion.get()) {
        // Must happen before the object is destroyed at the end, so the broken version is no
        // longer below it and outlives it.
        broken->transform()->SetParent(transform()->parent(), true);
        broken->SetActive(true);
    }
    // Entries without a body are counted too, so a missing piece does not raise the share of the
    // others. The minimum of 1 keeps the divisor above zero.
    const float count = static_cast<float>(std::max<size_t>(m_DebrisFragments.size(), 1));
    for (const DebrisFragment& fragment : m_DebrisFragments) {
        Rigidbody* piece = fragment.Fragment();
        if (!piece)
            continue;
        Vector3 impulse;
        if (m_ApplyDefaultDebrisForce) {
            // Each axis is drawn on its own, so the pieces differ in direction as well as in
            // strength.
            impulse = {Random::Range(fragment.m_DefaultForceMin.x, fragment.m_DefaultForceMax.x),
                       Random::Range(fragment.m_DefaultForceMin.y, fragment.m_DefaultForceMax.y),
                       Random::Range(fragment.m_DefaultForceMin.z, fragment.m_DefaultForceMax.z)};
        } else {
            // The sum is not normalised, so pieces farther from the centre are thrown harder. For
            // a hit along (1, 0, 0) and a piece 0.5 m above the origin it is (1, -0.5, 0); with
            // multiplier 1, impulse 40 and 8 fragments the factor is 5, giving (5, -2.5, 0).
            const Vector3 spread = data.HitDirection + Vector3(0.f, -1.f, 0.f) + (piece->transform()->position() - origin);
            impulse = spread * (m_CustomDebrisForceMult * data.HitImpulse / count);
        }
        piece->AddForce(impulse, ForceMode::Impulse);
    }
    // The qualifier is required: a plain Destroy here would find the member function that takes a
    // damage record.
    Platform::Destroy(gameObject());
}

void DestructibleObject::SpawnLoot()
{
    std::vector<Ref<ItemPickup>> loot;
    if (!m_AllPossibleLoot.GetRandomItems(m_LootGiveAmount, loot))
        return;
    // The offset turns with the object but ignores its scale. All items of one break appear at
    // this same point.
    const Vector3 at = transform()->position() + transform()->rotation() * m_LootSpawnOffset;
    for (const auto& pickup : loot)
        if (ItemPickup* original = pickup.get())
            Instantiate(original->gameObject(), at, Quaternion(1.f, 0.f, 0.f, 0.f));
}

} // namespace Ordvane
