/*
 * Fires rays for a projectile weapon and keeps its fire mode in step with the inventory item.
 * Wield finds the item's mode property and passes its value to SelectFireMode, which sets the use
 * threshold and click buffer inherited from EquipmentItem; ChangeFireMode goes through the same
 * method. Shoot runs the base shot and then DoHitscan once per ray, which takes its direction from
 * CentreRay and its spread from CurrentSpread, and its damage and push from HitscanImpact.
 */
#include "framework/equipment/types/Gun.h"

#include "framework/core/Player.h"
#include "framework/damage/IDamageable.h"
#include "framework/equipment/core/EquipmentManager.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/inventory/SaveableItem.h"
#include "framework/surfaces/SurfaceManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::HitscanImpact, RegisterHitscanImpactFields)
{
    r.Field("m_MaxDamage", &HitscanImpact::m_MaxDamage).Range(0, 100000).Unit("hit points");
    r.Field("m_MaxImpulse", &HitscanImpact::m_MaxImpulse).Range(0, 100000).Unit("N·s");
    r.Field("m_DistanceCurve", &HitscanImpact::m_DistanceCurve);
}
HH_REGISTER_RECORD(Ordvane::GunSettings::Shooting, RegisterGunShootingFields)
{
    using S = GunSettings::Shooting;
    r.Field("Mask", &S::Mask).Unbounded("a layer mask: any bits");
    r.Field("MaxDistance", &S::MaxDistance).Range(0, 10000).Unit("m");
    r.Field("RayCount", &S::RayCount).Range(1, 100).Unit("rays");
    r.Field("RayImpact", &S::RayImpact);
    r.Field("AimThreeshold", &S::AimThreeshold).Range(0, 10).Unit("s");
    r.Field("SpreadOverTime", &S::SpreadOverTime);
    r.Field("AimSpreadFactor", &S::AimSpreadFactor).Range(0, 10).Unit("factor");
    r.Field("CrouchSpreadFactor", &S::CrouchSpreadFactor).Range(0, 10).Unit("factor");
    r.Field("WalkSpreadFactor", &S::WalkSpreadFactor).Range(0, 10).Unit("factor");
    r.Field("RunSpreadFactor", &S::RunSpreadFactor).Range(0, 10).Unit("factor");
    r.Field("JumpSpreadFactor", &S::JumpSpreadFactor).Range(0, 10).Unit("factor");
}

HH_REGISTER_COMPONENT(Gun, ProjectileBasedWeapon)
void Gun::RegisterType(Platform::TypeBuilder<Gun>& t)
{
    t.Field("m_Shooting", &Gun::m_Shooting);
}

// Places the hit on the curve as a fraction of the ray length, kept within 0 to 1. With the
// default curve a hit at 120 m of 150 m gives 0.8, so the factor is 0.5 and 15 damage becomes 7.5.
// A zero length would divide by zero, so it reads the start of the curve instead.
float HitscanImpact::Factor(float distance, float maxDistance) const
{
    const float length = std::fabs(maxDistance);
    const float fraction = length > 0.f ? std::clamp(distance, 0.f, length) / length : 0.f;
    return m_DistanceCurve.Evaluate(fraction);
}

// Fire modes -------------------------------------------------------------------------------------

void Gun::Wield(const std::shared_ptr<SaveableItem>& item)
{
    ProjectileBasedWeapon::Wield(item);
    // Dropped before the search, so an item without the property cannot leave this gun writing to
    // the one found at an earlier wield.
    m_FireModes.reset();
    const std::shared_ptr<SaveableItem> attached = item ? item : AttachedItem();
    if (!attached)
        return;
    for (const auto& value : attached->Properties())
        if (value && value->Name() == "FireMode") {
            m_FireModes = value;
            break;
        }
    if (!m_FireModes)
        return;
    // The stored mode is applied through SelectFireMode so that threshold and click buffer match
    // it. An item without the property returns above and keeps the values it had.
    SelectedFireMode = static_cast<int>(m_FireModes->Val().Current());
    SelectFireMode(SelectedFireMode);
}

// Does not check that the mode is among fireMode.Modes; ChangeFireMode does that before calling. A
// value outside the four cases leaves threshold and click buffer alone but is still written to the
// property.
void Gun::SelectFireMode(int mode)
{
    switch (static_cast<FireMode>(mode)) {
    case FireMode::Safety:
        m_UseThreshold = fireMode.FireDuration;
        m_UseClickBuffer = false;
        break;
    case FireMode::SemiAuto:
        m_UseThreshold = fireMode.FireDuration;
        m_UseClickBuffer = true;
        break;
    case FireMode::Burst:
        // The threshold spans the whole burst and the pause after it, so the next use cannot begin
        // while a burst is due to be running.
        m_UseThreshold = fireMode.BurstDuration + fireMode.BurstPause;
        m_UseClickBuffer = true;
        break;
    case FireMode::FullAuto:
        // Rounds per minute become seconds per round: 600 gives 0.1 s. The rate must not be zero.
        m_UseThreshold = 60.f / static_cast<float>(fireMode.RoundsPerMinute);
        m_UseClickBuffer = true;
        break;
    default:
        break;
    }
    // Only the current value changes; the property's default is passed back as it was.
    if (m_FireModes)
        m_FireModes->SetValue({static_cast<float>(mode), m_FireModes->Val().Default()});
}

bool Gun::ChangeFireMode()
{
    const float now = Platform::Time::time();
    if (!m_FireModes || now <= m_NextTimeCanChangeMode)
        return false;
    // Both times are set before the search, so a request that finds no other mode also holds off
    // firing and the next request for 0.3 s.
    m_NextTimeCanChangeMode = now + 0.3f;
    m_NextTimeCanUse = now + 0.3f;

    int next = SelectedFireMode;
    // Modes are single bits, so doubling steps to the next one, and at FullAuto or above the
    // search wraps to 1. From mode 1, a set bit 2 in Modes is taken at once. A selected mode of 0
    // is not cycled. The step limit ends the search when no bit matches, and coming back round to
    // the current mode counts as no change.
    if (SelectedFireMode != 0) {
        int candidate = SelectedFireMode;
        for (int step = 0; step <= 20; ++step) {
            candidate = candidate >= static_cast<int>(FireMode::FullAuto) || candidate < 1 ? 1 : candidate * 2;
            if ((fireMode.Modes & candidate) == candidate) {
                next = candidate;
                break;
            }
        }
    }
    if (next == SelectedFireMode)
        return false;
    SelectedFireMode = next;
    Platform::Log::Message("####" + std::to_string(next));
    SelectFireMode(next);
    if (EquipmentHandler* handler = Handler())
        handler->PlaySounds(m_GunAudio.FireModeChangeSounds, this);
    return true;
}

// Aim and use end --------------------------------------------------------------------------------

void Gun::OnAimStart()
{
    ProjectileBasedWeapon::OnAimStart();
    nextTimeCanAim = Platform::Time::time() + m_Shooting.AimThreeshold;
}

void Gun::OnUseEnd()
{
    // Played through the manager's persistent source, so the tail can outlast this first-person
    // object.
    if (m_GunAudio.FireTailSounds.ClipCount() > 0)
        if (EquipmentManager* manager = Manager())
            manager->PlayPersistentAudio(m_GunAudio.FireTailSounds, 1.f, ItemSelection::Method::RandomExcludeLast);
}

// Shooting ---------------------------------------------------------------------------------------

void Gun::Shoot(Platform::Camera* camera)
{
    // Without a round the base fires nothing, and neither may the rays.
    if (!HasRoundToFire())
        return;
    ProjectileBasedWeapon::Shoot(camera);

    Ordvane::Player* player = Player();
    EquipmentHandler* handler = Handler();
    if (player && handler && player->IsGrounded.Get() && !m_GunAudio.ShellDropSounds.empty()) {
        // The pick is a valid index only while the integer Range leaves out its upper bound; the
        // emptiness check above ensures there is something to pick.
        const int pick = Platform::Random::Range(0, static_cast<int>(m_GunAudio.ShellDropSounds.size()));
        handler->PlayDelayedSound(m_GunAudio.ShellDropSounds[static_cast<size_t>(pick)], this);
    }
    // Every ray draws its own random offset and sends its own WeaponShoot, so listeners hear from
    // a gun with 8 rays 8 times per shot.
    for (int i = 0; i < m_Shooting.RayCount; ++i)
        DoHitscan(camera);
}

float Gun::CurrentSpread()
{
    // The cast keeps this from being integer division: 6 uses with a magazine of 30 give 0.2.
    // MagazineSize() is at least 1, so the divisor is never zero.
    const float fraction = static_cast<float>(continuouslyUsedTimes) / static_cast<float>(MagazineSize());
    float spread = m_Shooting.SpreadOverTime.Evaluate(fraction);
    Ordvane::Player* player = Player();
    if (!player)
        return spread;
    // Only the first active movement counts, in the order jump, run, crouch, walk, while aiming
    // multiplies on top. With the defaults, an aimed shot in a jump at the start of a use spreads
    // 0.8 * 1.5 * 0.8 = 0.96 degrees.
    if (player->Jump.Active())
        spread *= m_Shooting.JumpSpreadFactor;
    else if (player->Run.Active())
        spread *= m_Shooting.RunSpreadFactor;
    else if (player->Crouch.Active())
        spread *= m_Shooting.CrouchSpreadFactor;
    else if (player->Walk.Active())
        spread *= m_Shooting.WalkSpreadFactor;
    if (player->Aim.Active())
        spread *= m_Shooting.AimSpreadFactor;
    return spread;
}

void Gun::CentreRay(Platform::Camera* camera, Platform::Vector3& origin, Platform::Vector3& direction,
                    Platform::Transform*& frame) const
{
    // The frame returned belongs to whatever supplied the ray, because DoHitscan turns its spread
    // angles relative to it.
    if (camera) {
        const Platform::Ray ray = camera->ScreenPointToRay(
            {0.5f * static_cast<float>(camera->pixelWidth()), 0.5f * static_cast<float>(camera->pixelHeight())});
        origin = ray.origin;
        direction = ray.direction;
        frame = camera->transform();
        return;
    }
    frame = transform();
    origin = frame->position();
    direction = frame->forward();
}

void Gun::DoHitscan(Platform::Camera* camera)
{
    const float spread = CurrentSpread();
    Platform::Vector3 origin, direction;
    Platform::Transform* frame = nullptr;
    CentreRay(camera, origin, direction, frame);

    // Pitch and yaw are drawn separately, so the offsets fill a square rather than a circle. Roll
    // stays 0.
    const float x = Platform::Random::Range(-spread, spread);
    const float y = Platform::Random::Range(-spread, spread);
    const Platform::Vector3 angles = frame->TransformDirection({x, y, 0.f});
    direction = Platform::Math::Normalize(Platform::Math::Euler(angles) * direction);

    Platform::RayHit hit;
    Platform::Physics::Raycast(origin, direction, hit, m_Shooting.MaxDistance, m_Shooting.Mask,
                               Platform::QueryTriggerInteraction::Ignore);
    if (hit) {
        const float impulse = m_Shooting.RayImpact.ImpulseAt(hit.distance, m_Shooting.MaxDistance);
        const float damage = m_Shooting.RayImpact.DamageAt(hit.distance, m_Shooting.MaxDistance);
        // The body gets this ray's impulse alone, while the health event below carries it
        // multiplied by RayCount, standing for the whole shot.
        if (hit.rigidbody)
            hit.rigidbody->AddForceAtPosition(direction * impulse, hit.point, Platform::ForceMode::Impulse);
        // Damage is passed as a negative health change; HealingItem passes a positive one through
        // the same event type.
        if (auto* damageable = hit.collider->GetComponent<IDamageable>())
            damageable->TakeDamage(HealthEventData(-damage, DamageType::Bullet, hit.point, direction,
                                                   impulse * static_cast<float>(m_Shooting.RayCount), hit.normal,
                                                   Player()));
        SurfaceManager::SpawnEffect(hit, SurfaceEffects::BulletHit, 1.f);
    }
    // Sent on a miss too, so listeners must test the hit before using it.
    WeaponShoot.Send(hit);
}

} // namespace Ordvane
