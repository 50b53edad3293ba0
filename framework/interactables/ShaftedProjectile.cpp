/*
 * Flies a bolt by ray instead of by collision. Launch switches the collider off and arms
 * FixedUpdate, which turns the shaft along its velocity and calls CheckForSurfaces each physics
 * step. The first hit ends the flight for good: it deals damage, pushes the struck body, places
 * the bolt and notifies listeners, and then the bolt either sticks or is left loose. A stuck bolt
 * may run Twang, which puts a temporary pivot between it and the struck object; OnDestroy removes
 * that pivot.
 */
#include "framework/interactables/ShaftedProjectile.h"

#include "framework/core/LivingEntity.h"
#include "framework/damage/Hitbox.h"
#include "framework/damage/IDamageable.h"
#include "framework/interactables/ItemPickup.h"
#include "framework/surfaces/SurfaceManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Lifecycle.h"

#include <cmath>

namespace Ordvane {

using namespace Platform;

HH_REGISTER_RECORD(Ordvane::ShaftedProjectile::TwangSettings, RegisterTwangSettingsFields)
{
    using S = ShaftedProjectile::TwangSettings;
    r.Field("Duration", &S::Duration).Range(0, 60).Unit("s");
    r.Field("Range", &S::Range).Range(0, 180).Unit("degrees");
    r.Field("MovementPivot", &S::MovementPivot).Range(-10, 10).Unit("m");
    r.Field("Audio", &S::Audio);
}

HH_REGISTER_COMPONENT(ShaftedProjectile, Ordvane::Projectile)
void ShaftedProjectile::RegisterType(TypeBuilder<ShaftedProjectile>& t)
{
    t.Field("m_Mask", &ShaftedProjectile::m_Mask).Unbounded("a layer mask: any bits");
    t.Field("m_MaxDistance", &ShaftedProjectile::m_MaxDistance).Range(0, 1000).Unit("m");
    t.Field("m_Trail", &ShaftedProjectile::m_Trail);
    t.Field("m_AllowSticking", &ShaftedProjectile::m_AllowSticking);
    t.Field("m_MaxDamageSpeed", &ShaftedProjectile::m_MaxDamageSpeed).Range(0, 10000).Unit("m/s");
    t.Field("m_MaxDamage", &ShaftedProjectile::m_MaxDamage).Range(0, 100000).Unit("hit points");
    t.Field("m_DamageCurve", &ShaftedProjectile::m_DamageCurve);
    t.Field("m_ImpactForce", &ShaftedProjectile::m_ImpactForce).Range(0, 100000).Unit("N·s");
    t.Field("m_PenetrationOffset", &ShaftedProjectile::m_PenetrationOffset).Range(0, 10).Unit("m");
    t.Field("m_RandomRotation", &ShaftedProjectile::m_RandomRotation).Range(0, 180).Unit("degrees");
    t.Field("m_PlayTwangAnimation", &ShaftedProjectile::m_PlayTwangAnimation);
    t.Field("m_OnImpact", &ShaftedProjectile::m_OnImpact);
    t.Field("m_TwangSettings", &ShaftedProjectile::m_TwangSettings);
    t.Field("m_AudioSource", &ShaftedProjectile::m_AudioSource);
    t.Field("m_PenetrationEffect", &ShaftedProjectile::m_PenetrationEffect);
    t.Field("m_EnablePickupOnImpact", &ShaftedProjectile::m_EnablePickupOnImpact);
    t.Field("m_Pickup", &ShaftedProjectile::m_Pickup);
}

float ShaftedProjectile::DamageAt(float speed) const
{
    // Awake already raises the field above zero, so the fallback matters only for a call made
    // before it.
    const float maxSpeed = m_MaxDamageSpeed > 0.f ? m_MaxDamageSpeed : 1.f;
    // The curve is read backwards: full speed looks up 0 and standstill looks up 1. With a maximum
    // of 40, a speed of 30 reads the curve at 0.25, and a speed of 50 reads it at -0.25, before
    // its start.
    return m_DamageCurve.Evaluate(1.f - speed / maxSpeed);
}

void ShaftedProjectile::Awake()
{
    // The registered ranges allow 0, which would mean a division by zero in the damage lookup and,
    // for the distance, a ray of no length.
    m_MaxDamageSpeed = std::max(m_MaxDamageSpeed, 0.01f);
    m_MaxDistance = std::max(m_MaxDistance, 0.01f);
    m_Collider = GetComponent<Collider>();
    m_Rigidbody = GetComponent<Rigidbody>();
    // A pickup assigned in scene data wins; the search on this object is only the fallback.
    if (!m_Pickup)
        m_Pickup = GetComponent<ItemPickup>();
    if (Renderer* trail = m_Trail.get())
        trail->setEnabled(false);
}

void ShaftedProjectile::Launch(LivingEntity* launcher)
{
    if (m_Launched) {
        Log::Warning("Already launched this projectile!");
        return;
    }
    m_Launcher = launcher;
    m_Launched = true;
    // Keeps the bolt from being taken in mid-flight; the impact code enables it again.
    if (ItemPickup* pickup = m_Pickup.get())
        pickup->EnablePickup(false);
    // With the collider off the body cannot bounce away before the ray reports the hit.
    if (Collider* collider = m_Collider.get())
        collider->setEnabled(false);
    if (Renderer* trail = m_Trail.get())
        trail->setEnabled(true);
    Launched.Send();
}

void ShaftedProjectile::FixedUpdate()
{
    if (!m_Launched || m_Done)
        return;
    // The shaft points where it flies: gravity bends the path, the ray follows it.
    if (Rigidbody* body = m_Rigidbody.get()) {
        const Vector3 v = body->velocity();
        // This compares squared speed. At 1 m/s or less the last heading is kept, which also
        // avoids normalizing a zero vector.
        if (Math::Dot(v, v) > 1.f)
            transform()->setRotation(Math::LookRotation(Math::Normalize(v)));
    }
    // Uses the forward axis just set above. Since the collider is off, m_MaxDistance should cover
    // at least one step of flight: at 50 m/s and a 0.02 s step that is 1 m.
    CheckForSurfaces(transform()->position(), transform()->forward());
}

void ShaftedProjectile::CheckForSurfaces(const Vector3& origin, Vector3 direction)
{
    if (m_Done)
        return;
    direction = Math::Normalize(direction);
    RayHit hit;
    if (!Physics::Raycast(origin, direction, hit, m_MaxDistance, m_Mask, QueryTriggerInteraction::Ignore))
        return;
    m_Done = true; // before anything below can call back in

    SurfaceManager::SpawnEffect(hit, SurfaceEffects::Stab, 1.f);
    Rigidbody* body = m_Rigidbody.get();
    if (auto* damageable = hit.collider->GetComponent<IDamageable>()) {
        // Read before the sticking code below zeroes the velocity, or the damage would be that of
        // a bolt at rest.
        const float speed = body ? Math::Magnitude(body->velocity()) : 0.f;
        const float damage = DamageAt(speed) * m_MaxDamage;
        // Damage travels as a negative health change: a curve value of 0.5 with m_MaxDamage 40
        // sends -20.
        damageable->TakeDamage(HealthEventData(-damage, DamageType::Stab, hit.point, direction, m_ImpactForce,
                                               hit.normal, m_Launcher.get()));
    }
    // The hit may have broken what was struck: it goes at the end of this frame, so nothing sticks to it.
    Collider* struck = hit.collider && !hit.collider->gameObject()->IsDestroyRequested() ? hit.collider : nullptr;
    if (struck && hit.rigidbody)
        hit.rigidbody->AddForceAtPosition(transform()->forward() * m_ImpactForce, hit.point, ForceMode::Impulse);
    SurfaceManager::SpawnEffect(hit, m_PenetrationEffect, 1.f);

    // Moves the origin past the surface along the shaft; an offset of 0.2 buries it 0.2 m deep.
    // This must come before the parenting below, which keeps the world pose.
    transform()->setPosition(hit.point + transform()->forward() * m_PenetrationOffset);
    for (const std::string& method : m_OnImpact)
        for (Component* c : GetComponents<Component>())
            c->CallMethod(method);
    // The hitbox is null when the struck object is being destroyed or has no Hitbox, so listeners
    // have to accept null.
    Impact.Send(ImpactInfo{struck ? struck->GetComponent<Hitbox>() : nullptr});
    if (Collider* own = m_Collider.get())
        own->setEnabled(true);
    if (Renderer* trail = m_Trail.get())
        trail->setEnabled(false);

    ItemPickup* pickup = m_Pickup.get();
    // Sticking needs a pickup and a surviving target. Without a pickup neither branch runs, and
    // the body keeps its motion.
    if (m_AllowSticking && pickup && struck) {
        if (body) {
            body->setVelocity(Vector3(0.f));
            body->setIsKinematic(true);
        }
        // As a child the bolt follows a moving target. Twang has to start after this, because it
        // reads the current parent.
        transform()->SetParent(struck->transform(), true);
        if (m_PlayTwangAnimation)
            StartCoroutine(Twang());
        if (m_EnablePickupOnImpact)
            pickup->EnablePickup(true);
        // The shaft now overlaps the struck collider, and without this the two would be pushed
        // apart.
        if (Collider* own = m_Collider.get())
            Physics::IgnoreCollision(own, struck, true);
    } else if (pickup && m_EnablePickupOnImpact) {
        pickup->EnablePickup(true); // it drops where it struck and can be picked up there
    }
}

Routine ShaftedProjectile::Twang()
{
    Transform* self = transform();
    GameObject* pivot = GameObject::Create("Shafted Projectile Pivot", gameObject()->scene());
    // Remembered for OnDestroy, as the pivot is the bolt's parent and does not go away with it.
    m_Pivot = pivot;
    pivot->transform()->SetPositionAndRotation(self->position() + self->TransformDirection(m_TwangSettings.MovementPivot),
                                               self->rotation());
    // The pivot takes the bolt's place under the old parent first, then adopts the bolt. Both
    // steps keep world poses, so nothing jumps.
    pivot->transform()->SetParent(self->parent(), true);
    self->SetParent(pivot->transform(), true); // the shaft wobbles with the pivot
    if (AudioSource* audio = m_AudioSource.get())
        m_TwangSettings.Audio.Play(ItemSelection::Method::RandomExcludeLast, audio, 1.f);

    const Quaternion start = pivot->transform()->localRotation();
    // One random tilt drawn per impact, which stays after the wobble has died down, so bolts do
    // not all stand at the same angle.
    const Quaternion pose = Math::Euler({Random::Range(-m_RandomRotation.x, m_RandomRotation.x),
                                         Random::Range(-m_RandomRotation.y, m_RandomRotation.y), 0.f});
    const float duration = std::max(m_TwangSettings.Duration, 0.01f);
    const float end = Time::time() + duration;
    float range = m_TwangSettings.Range;
    float velocity = 0.f;
    while (Time::time() < end) {
        // The struck object can be destroyed during a wait and take the pivot with it, so it is
        // checked again each frame.
        Transform* p = IsAlive(pivot) ? pivot->transform() : nullptr;
        if (!p)
            co_return;
        // The smoothing time is the time left, so the swing closes in on zero as the end nears:
        // for a 1 s twang it is 1 at the start and 0.5 halfway. The floor keeps it above zero.
        range = Math::SmoothDamp(range, 0.f, velocity, std::max(end - Time::time(), 0.01f), Time::deltaTime());
        const Quaternion wobble = Math::Euler({Random::Range(-range, range), Random::Range(-range, range), 0.f});
        // Rebuilt from the starting rotation each frame, so the random wobbles do not add up into
        // a drift.
        p->setLocalRotation(start * pose * wobble);
        co_await NextFrame();
    }
}

void ShaftedProjectile::OnDestroy()
{
    // When the pivot is already being destroyed, for example along with the struck object, a
    // second request is skipped.
    if (GameObject* pivot = m_Pivot.get(); pivot && !pivot->IsDestroyRequested())
        Destroy(pivot);
}

} // namespace Ordvane
