#pragma once
// An arrow or bolt: flies under physics with its collider off, checks a short ray ahead of it
// every physics step, and on the first hit hurts what it struck by its speed (full damage at
// m_MaxDamageSpeed and above), pushes the body it struck, spawns the stab and penetration
// effects, and sits m_PenetrationOffset deep in the surface. With sticking and a pickup it then
// stays there (kinematic, parented to what it hit, optionally twanging) and can be picked up
// again; otherwise it drops with its collider on.
#include "framework/audio/SoundPlayer.h"
#include "framework/events/Message.h"
#include "framework/interactables/Projectile.h"
#include "framework/surfaces/SurfaceEffects.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/PhysicsTypes.h"

#include <string>
#include <vector>

namespace Platform {
class AudioSource;
class Collider;
class Renderer;
class Rigidbody;
} // namespace Platform

namespace Ordvane {

class Hitbox;
class ItemPickup;

class ShaftedProjectile : public Projectile {
    HH_COMPONENT(ShaftedProjectile)
public:
    struct ImpactInfo {
        Ordvane::Hitbox* Hitbox = nullptr; // the hitbox struck, or none
    };
    struct TwangSettings {
        HH_RECORD_TYPE(TwangSettings);
        float Duration = 1.f;  // s
        float Range = 18.f;    // degrees of wobble at the start
        Platform::Vector3 MovementPivot{0.f}; // local to the projectile
        SoundPlayer Audio;
    };

    Message<ImpactInfo> Impact;
    Message<> Launched;

    // Damage factor at `speed` m/s: m_DamageCurve(1 − speed / m_MaxDamageSpeed).
    float DamageAt(float speed) const;

    void Launch(LivingEntity* launcher) override;
    // One look ahead from `origin` along `direction`; acts on a hit (see the header comment).
    void CheckForSurfaces(const Platform::Vector3& origin, Platform::Vector3 direction);

    bool IsLaunched() const { return m_Launched; }
    bool IsDone() const { return m_Done; }
    LivingEntity* Launcher() const { return m_Launcher.get(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    Platform::Routine Twang();

    uint32_t m_Mask = Platform::AllLayers & ~(1u << 8); // everything but the player's own layer
    float m_MaxDistance = 2.f; // m ahead
    Platform::Ref<Platform::Renderer> m_Trail; // shown in flight only
    bool m_AllowSticking = false;
    float m_MaxDamageSpeed = 50.f; // m/s
    float m_MaxDamage = 100.f;
    Platform::AnimationCurve m_DamageCurve{{{0.f, 1.f, 0.f, 0.f}, {0.8f, 0.5f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};
    float m_ImpactForce = 15.f;      // N·s
    float m_PenetrationOffset = 0.2f; // m
    Platform::Vector2 m_RandomRotation{0.f}; // degrees of pitch and yaw of the twang pose
    bool m_PlayTwangAnimation = false;
    std::vector<std::string> m_OnImpact; // methods called by name on this object on impact
    TwangSettings m_TwangSettings;
    Platform::Ref<Platform::AudioSource> m_AudioSource;
    SurfaceEffects m_PenetrationEffect = SurfaceEffects::Stab;
    bool m_EnablePickupOnImpact = true;
    Platform::Ref<ItemPickup> m_Pickup;

    Platform::Ref<LivingEntity> m_Launcher;
    Platform::Ref<Platform::Collider> m_Collider;
    Platform::Ref<Platform::Rigidbody> m_Rigidbody;
    bool m_Done = false;
    bool m_Launched = false;
    Platform::Ref<Platform::GameObject> m_Pivot;
};

} // namespace Ordvane
