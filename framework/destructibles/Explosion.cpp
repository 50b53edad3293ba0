/*
 * Carries out a blast in one call to Explode: shake and effect first, then damage, pushes and
 * finally the grenade targets. A single sphere query serves both damage and pushes: entities are
 * hurt while the colliders are walked, whereas bodies are collected and pushed afterwards. Grenade
 * targets are searched for in the whole scene and judged by their own fixed reach, whatever
 * m_Radius is. The light of the effect keeps dimming in a coroutine after Explode has returned.
 */
#include "framework/destructibles/Explosion.h"

#include "framework/camera/ShakeManager.h"
#include "framework/core/LivingEntity.h"
#include "framework/damage/IDamageable.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/scene/Find.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

using namespace Platform;

HH_REGISTER_COMPONENT(Explosion, Platform::Behaviour)
void Explosion::RegisterType(TypeBuilder<Explosion>& t)
{
    t.Field("m_DetonateOnStart", &Explosion::m_DetonateOnStart);
    t.Field("m_Force", &Explosion::m_Force).Range(0, 100000);
    t.Field("m_Damage", &Explosion::m_Damage).Range(0, 100000).Unit("hit points");
    t.Field("m_Radius", &Explosion::m_Radius).Range(0, 1000).Unit("m");
    t.Field("m_Scale", &Explosion::m_Scale).Range(0, 10).Unit("factor");
    t.Field("m_Effect", &Explosion::m_Effect);
    t.Field("m_EffectLifetime", &Explosion::m_EffectLifetime).Range(0, 600).Unit("s");
    t.Field("m_FlashDuration", &Explosion::m_FlashDuration).Range(0, 60).Unit("s");
}

float Explosion::FallOff(float distanceSqr, float radius)
{
    // At 5 m with a radius of 10 m the factor is 1 - 25 / 100 = 0.75, so half the distance still
    // takes three quarters of the damage.
    const float r = std::max(radius, kMinRadius);
    return 1.f - std::clamp(distanceSqr / (r * r), 0.f, 1.f);
}

void Explosion::Awake()
{
    // Authored values: the radius divides the fall-off; damage and scale keep their ranges.
    m_Radius = std::max(m_Radius, kMinRadius);
    m_Damage = std::clamp(m_Damage, 0.f, 1000.f);
    m_Scale = std::clamp(m_Scale, 0.f, 10.f);
    m_EffectLifetime = std::max(m_EffectLifetime, 0.f);
    // FadeFlash divides by this duration, so it must stay above zero.
    m_FlashDuration = std::max(m_FlashDuration, 0.01f);
}

void Explosion::Start()
{
    if (m_DetonateOnStart)
        StartCoroutine(DetonateNextFrame());
}

Routine Explosion::DetonateNextFrame()
{
    co_await NextFrame();
    Explode(nullptr);
}

void Explosion::Explode(LivingEntity* /*detonator*/)
{
    const Vector3 centre = transform()->position();
    Log::Message("explode");
    ShakeManager::ShakeEvent().Send(ShakeEventData(centre, m_Radius, m_Scale, ShakeType::Explosion));
    SpawnEffect();

    // One body can own several colliders in the sphere; collecting bodies without duplicates stops
    // it from being pushed once per collider.
    std::vector<Rigidbody*> bodies;
    const float radiusSqr = m_Radius * m_Radius;
    for (Collider* collider : Physics::OverlapSphere(centre, m_Radius)) {
        if (Rigidbody* body = collider->attachedRigidbody(); body && std::find(bodies.begin(), bodies.end(), body) == bodies.end())
            bodies.push_back(body);
        LivingEntity* entity = collider->GetComponent<LivingEntity>();
        if (!entity)
            continue;
        // Measured to the entity's position, not to the collider that was found. A collider can
        // reach into the sphere while that position lies outside it; the clamp below then gives a
        // factor of 0.
        const Vector3 offset = entity->transform()->position() - centre;
        const float distanceSqr = Math::Dot(offset, offset);
        Log::Messagef("normal dist {}", distanceSqr);
        // With radius 15 and an entity 9 m away this is 1 - 81 / 225 = 0.64, so 100 damage becomes
        // 64.
        const float factor = 1.f - std::clamp(distanceSqr / radiusSqr, 0.f, 1.f);
        // Closer than 0.00001 m there is no usable direction, and dividing by the length could
        // produce invalid numbers, so the zero vector is sent.
        const Vector3 direction = distanceSqr < 1e-10f ? Vector3(0.f) : offset / std::sqrt(distanceSqr);
        entity->ChangeHealth.Try(HealthEventData(-m_Damage * factor, DamageType::Generic, centre, direction, m_Force,
                                                 Vector3(0.f), nullptr));
    }

    for (Rigidbody* body : bodies) {
        float strength = m_Force;
        // An entity with several hitboxes may be made of several bodies, each pushed in this loop.
        // Splitting the force keeps the total in check: 105 over 15 hitboxes is 7 per body.
        if (auto* damageable = body->GetComponent<IDamageable>())
            if (LivingEntity* owner = damageable->GetEntity(); owner && owner->Hitboxes.size() >= 2)
                strength /= static_cast<float>(owner->Hitboxes.size());
        body->AddExplosionForce(strength, centre, kBodyEffectRadius, m_Radius, ForceMode::Impulse);
    }

    ghostController.clear();
    for (IGrenadeTarget* ghost : FindObjectsOfType<IGrenadeTarget>())
        ghostController.emplace_back(ghost);
    for (const auto& ref : ghostController) {
        IGrenadeTarget* ghost = ref.get();
        if (!ghost)
            continue; // an earlier ghost's death may have removed this one
        const Vector3 offset = ghost->GrenadeTargetPosition() - centre;
        const float distanceSqr = Math::Dot(offset, offset);
        Log::Messagef("distToGhost {}", distanceSqr);
        // Has to precede GrenadeDeath, which takes no argument and relies on the stored distance.
        ghost->SetDistanceFromGrenade(distanceSqr);
        Log::Message("Death ghost");
        // A target 3 m away (9) dies, one 4 m away (16) survives.
        if (IGrenadeTarget::WithinGrenadeReach(distanceSqr))
            ghost->GrenadeDeath();
    }
}

void Explosion::SpawnEffect()
{
    GameObject* effect = m_Effect.get();
    if (!effect) {
        if (!m_WarnedNoEffect)
            Log::Warningf("[Explosion] - '{}' has no effect template: the blast damages and pushes unseen and unheard.",
                          name());
        m_WarnedNoEffect = true;
        return;
    }
    GameObject* copy = Instantiate(effect, transform()->position(), Quaternion(1.f, 0.f, 0.f, 0.f));
    if (!copy)
        return;
    Destroy(copy, m_EffectLifetime);
    if (Light* flash = copy->GetComponentInChildren<Light>())
        StartCoroutine(FadeFlash(Ref<Light>(flash)));
}

// Takes a reference that is looked up again every frame, because the effect copy may be destroyed
// before the fade ends, for example when its lifetime is shorter than m_FlashDuration. The loop
// then simply stops.
Routine Explosion::FadeFlash(Ref<Light> light)
{
    const float full = light ? light->intensity() : 0.f;
    const float start = Time::time();
    while (Light* l = light.get()) {
        const float t = (Time::time() - start) / m_FlashDuration;
        if (t >= 1.f) {
            l->setEnabled(false);
            co_return;
        }
        // Squaring makes the flash drop fast and tail off: halfway through, a quarter of the
        // intensity is left. Working from the starting value keeps the curve independent of the
        // frame rate.
        l->setIntensity(full * (1.f - t) * (1.f - t));
        co_await NextFrame();
    }
}

} // namespace Ordvane
