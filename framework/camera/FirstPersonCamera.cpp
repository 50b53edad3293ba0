/*
 * Moves the view by feeding forces into eight springs that act on one camera transform. Player and
 * shake events become one-off forces or running shakes as they arrive. Each physics step advances
 * the springs, then adds the head-bob force and lets the running shakes push; LateUpdate applies
 * the springs once per frame. Awake builds the springs and subscribes, so it has to run before any
 * force, shake or recoil call. Kicks and head bob are linked: a kick holds the bob's fade-in at
 * zero for a second.
 */
#include "framework/camera/FirstPersonCamera.h"

#include "framework/camera/ShakeManager.h"
#include "framework/core/Player.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/settings/SettingsStore.h"

#include <cmath>
#include <numbers>

namespace Ordvane {

using Platform::Vector3;
namespace PMath = Platform::Math;

HH_REGISTER_RECORD(Ordvane::CameraHeadBob, RegisterCameraHeadBobFields)
{
    // Amplitudes are stored as handy large numbers; UpdateHeadbob applies the factors named in the
    // units, so a position amplitude of 50 means a force of 0.0005 per step.
    r.Field("PosAmplitude", &CameraHeadBob::PosAmplitude).Range(-1000, 1000).Unit("× 1e-5 per step");
    r.Field("RotationAmplitude", &CameraHeadBob::RotationAmplitude).Range(-1000, 1000).Unit("× 0.001 per step");
    r.Field("HeadBobSpeed", &CameraHeadBob::HeadBobSpeed).Range(0.1, 100).Unit("rad/s");
}
HH_REGISTER_RECORD(Ordvane::FirstPersonCamera::SpringsModule, RegisterSpringsModuleFields)
{
    using M = FirstPersonCamera::SpringsModule;
    r.Field("SpringLerpSpeed", &M::SpringLerpSpeed).Range(0, 1000).Unit("1/s");
    r.Field("ForceSprings", &M::ForceSprings);
    r.Field("HeadbobSprings", &M::HeadbobSprings);
}
HH_REGISTER_RECORD(Ordvane::FirstPersonCamera::HeadbobsModule, RegisterHeadbobsModuleFields)
{
    using M = FirstPersonCamera::HeadbobsModule;
    r.Field("WalkHeadbob", &M::WalkHeadbob);
    r.Field("CrouchHeadbob", &M::CrouchHeadbob);
    r.Field("RunHeadbob", &M::RunHeadbob);
}
HH_REGISTER_RECORD(Ordvane::FirstPersonCamera::ShakesModule, RegisterShakesModuleFields)
{
    using M = FirstPersonCamera::ShakesModule;
    r.Field("ShakeSpringSettings", &M::ShakeSpringSettings);
    r.Field("ExplosionShake", &M::ExplosionShake);
    r.Field("DeathShake", &M::DeathShake);
}
HH_REGISTER_RECORD(Ordvane::FirstPersonCamera::FallImpactModule, RegisterFallImpactModuleFields)
{
    using M = FirstPersonCamera::FallImpactModule;
    r.Field("FallImpactRange", &M::FallImpactRange).Range(0, 100).Unit("m/s");
    r.Field("PosForce", &M::PosForce);
    r.Field("RotForce", &M::RotForce);
}
HH_REGISTER_RECORD(Ordvane::FirstPersonCamera::JumpForceModule, RegisterJumpForceModuleFields)
{
    using M = FirstPersonCamera::JumpForceModule;
    r.Field("PosForce", &M::PosForce);
    r.Field("RotForce", &M::RotForce);
}
HH_REGISTER_RECORD(Ordvane::FirstPersonCamera::GettingHitForceModule, RegisterGettingHitForceModuleFields)
{
    using M = FirstPersonCamera::GettingHitForceModule;
    r.Field("PosForce", &M::PosForce).Range(0, 10).Unit("× damage / 80");
    r.Field("RotForce", &M::RotForce).Range(0, 10).Unit("× damage / 80");
}

HH_REGISTER_COMPONENT(FirstPersonCamera, Platform::Behaviour)
void FirstPersonCamera::RegisterType(Platform::TypeBuilder<FirstPersonCamera>& t)
{
    t.Field("m_Camera", &FirstPersonCamera::m_Camera);
    t.Field("m_Player", &FirstPersonCamera::m_Player);
    t.Field("m_Springs", &FirstPersonCamera::m_Springs);
    t.Field("m_Headbobs", &FirstPersonCamera::m_Headbobs);
    t.Field("m_CamShakes", &FirstPersonCamera::m_CamShakes);
    t.Field("m_FallImpact", &FirstPersonCamera::m_FallImpact);
    t.Field("m_JumpForce", &FirstPersonCamera::m_JumpForce);
    t.Field("m_GettingHitForce", &FirstPersonCamera::m_GettingHitForce);
}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

bool IsZero(const Platform::Vector2& v) { return v.x == 0.f && v.y == 0.f; }

} // namespace

// The result of the parent search is kept in m_Player, so OnDestroy can reach the same player
// without searching. While none is found, each call searches again.
Player* FirstPersonCamera::GetPlayer()
{
    if (!m_Player)
        m_Player = GetComponentInParent<Ordvane::Player>(true);
    return m_Player.get();
}

Platform::Camera* FirstPersonCamera::UnityCamera() const
{
    if (Platform::Camera* c = m_Camera.get())
        return c;
    return GetComponent<Platform::Camera>();
}

// Without a camera this object's own transform stands in, so springs and ray casts still have a
// target.
Platform::Transform* FirstPersonCamera::CameraTransform() const
{
    Platform::Camera* c = UnityCamera();
    return c ? c->transform() : transform();
}

// A missing setting counts as on. Switching it off stops new head-bob forces and explosion shakes,
// but not kicks, recoil or the death shake.
void FirstPersonCamera::ReadSettings() { m_ViewMotion = Platform::SettingsStore::GetInt(kViewMotionKey, 1) != 0; }

void FirstPersonCamera::Awake()
{
    ReadSettings();
    Platform::Transform* t = CameraTransform();
    auto make = [&](Spring::Type type, const Spring::Data& data) {
        auto s = std::make_unique<Spring>(type, t, Vector3(0.f));
        s->Adjust(data);
        s->setLerpSpeed(m_Springs.SpringLerpSpeed);
        return s;
    };
    // Starting values for the recoil springs, in use until AdjustRecoilSettings replaces them.
    const Spring::Data recoil{Vector3(0.02f), Vector3(0.3f)};
    m_PositionSpring_Force = make(Spring::Type::OverrideLocalPosition, m_Springs.ForceSprings.Position);
    m_RotationSpring_Force = make(Spring::Type::OverrideLocalRotation, m_Springs.ForceSprings.Rotation);
    m_PositionSpring_Headbob = make(Spring::Type::AddToLocalPosition, m_Springs.HeadbobSprings.Position);
    m_RotationSpring_Headbob = make(Spring::Type::AddToLocalRotation, m_Springs.HeadbobSprings.Rotation);
    m_PositionShakeSpring = make(Spring::Type::AddToLocalPosition, m_CamShakes.ShakeSpringSettings);
    m_RotationShakeSpring = make(Spring::Type::AddToLocalRotation, m_CamShakes.ShakeSpringSettings);
    m_PositionRecoilSpring = make(Spring::Type::AddToLocalPosition, recoil);
    m_RotationRecoilSpring = make(Spring::Type::AddToLocalRotation, recoil);
    // The order matters: an overriding spring placed after an adding one would wipe out that one's
    // offset. The list holds plain pointers to springs owned by the members, so replacing a spring
    // means refilling it.
    m_UpdateOrder = {m_PositionSpring_Force.get(),   m_RotationSpring_Force.get(), m_PositionSpring_Headbob.get(),
                     m_RotationSpring_Headbob.get(), m_PositionShakeSpring.get(),  m_RotationShakeSpring.get(),
                     m_PositionRecoilSpring.get(),   m_RotationRecoilSpring.get()};

    // Each listener added here has its removal in OnDestroy; keep the two lists in step.
    if (Player* p = GetPlayer()) {
        p->FallImpact.AddListener(this, &FirstPersonCamera::On_FallImpact);
        p->Jump.AddStartListener(this, &FirstPersonCamera::OnJumpStart);
        p->Aim.AddStartListener(this, &FirstPersonCamera::OnAimStart);
        p->MoveCycleEnded.AddListener(this, &FirstPersonCamera::OnMoveCycleEnded);
        p->MoveCycle.AddChangeListener(this, &FirstPersonCamera::OnChanged_MoveCycle);
        p->ChangeHealth.AddListener(this, &FirstPersonCamera::On_ChangeHealth);
        p->Death.AddListener(this, &FirstPersonCamera::OnDeath);
    }
    ShakeManager::ShakeEvent().AddListener(this, &FirstPersonCamera::OnShake);
    m_Wired = true;
}

void FirstPersonCamera::OnDestroy()
{
    // If Awake never ran, nothing was subscribed and there is nothing to undo.
    if (!m_Wired)
        return;
    ShakeManager::ShakeEvent().RemoveListener(this, &FirstPersonCamera::OnShake);
    if (Player* p = m_Player.get()) {
        p->FallImpact.RemoveListener(this, &FirstPersonCamera::On_FallImpact);
        p->Jump.RemoveStartListener(this, &FirstPersonCamera::OnJumpStart);
        p->Aim.RemoveStartListener(this, &FirstPersonCamera::OnAimStart);
        p->MoveCycleEnded.RemoveListener(this, &FirstPersonCamera::OnMoveCycleEnded);
        p->MoveCycle.RemoveChangeListener(this, &FirstPersonCamera::OnChanged_MoveCycle);
        p->ChangeHealth.RemoveListener(this, &FirstPersonCamera::On_ChangeHealth);
        p->Death.RemoveListener(this, &FirstPersonCamera::OnDeath);
    }
}

// The springs step first, so the bob and shake forces added below are picked up by the springs'
// next step.
void FirstPersonCamera::FixedUpdate()
{
    for (Spring* s : m_UpdateOrder)
        s->FixedUpdate();
    UpdateHeadbob(Platform::Time::fixedDeltaTime());
    for (size_t i = 0; i < m_Shakes.size();) {
        // After an erase the index stays, because the next shake has moved into this slot: if the
        // second of three is done, the third lands in slot 1 and gets its push in the same pass.
        if (m_Shakes[i].IsDone()) {
            m_Shakes.erase(m_Shakes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        m_Shakes[i].FixedUpdate();
        ++i;
    }
}

void FirstPersonCamera::LateUpdate()
{
    // Overriding force springs first: they set the pose the six adding springs add to.
    const float dt = Platform::Time::deltaTime();
    for (Spring* s : m_UpdateOrder)
        s->Update(dt);
}

// Folds the bob as it is felt now into the fade-out part at weight 1 and restarts the fade-in at
// 0, so the total force doesn't jump. Fade-in 4 at weight 0.5 and fade-out 2 at weight 0.25 become
// a fade-out of 2.5. The weights are reset last because both sums read them.
void FirstPersonCamera::TransferBobToFadeOut()
{
    m_FadeOutBob_Pos = m_FadeInBob_Pos * m_FadeInBobMult + m_FadeOutBob_Pos * m_FadeOutBobMult;
    m_FadeOutBob_Rot = m_FadeInBob_Rot * m_FadeInBobMult + m_FadeOutBob_Rot * m_FadeOutBobMult;
    m_FadeOutBobMult = 1.f;
    m_FadeInBobMult = 0.f;
}

// Chooses one bob from the player's state, fades it in while the previous one fades out, and
// pushes the blend into the head-bob springs. Running wins over aiming, then crouching, then
// walking. Weights move by dt per step, so a full fade takes one second.
void FirstPersonCamera::UpdateHeadbob(float dt)
{
    Player* p = GetPlayer();
    if (!p || !m_ViewMotion)
        return;

    const CameraHeadBob* chosen = nullptr;
    // This compares squared speed, so the limit is about 0.45 m/s; a slower runner falls through
    // to the cases below.
    if (p->Run.Active() && PMath::SqrMagnitude(p->Velocity.Get()) > 0.2f)
        chosen = &m_Headbobs.RunHeadbob;
    else if (p->Aim.Active())
        chosen = m_AimHeadBob ? &*m_AimHeadBob : nullptr;
    else if (p->Crouch.Active())
        chosen = &m_Headbobs.CrouchHeadbob;
    else if (p->Walk.Active())
        chosen = &m_Headbobs.WalkHeadbob;
    else
        m_FadeInBobMult = PMath::Clamp01(m_FadeInBobMult - dt);

    // Only the addresses are compared and the old bob is never read through this pointer, so it
    // does no harm if the aim bob has been cleared since. Coming from no bob needs no transfer.
    if (m_CurrentHeadbob && chosen != m_CurrentHeadbob)
        TransferBobToFadeOut();
    m_CurrentHeadbob = chosen;

    // Walking, crouching and running need move input to fade in; aiming bobs at a standstill too.
    if (chosen && (!IsZero(p->MoveInput.Get()) || p->Aim.Active()))
        m_FadeInBobMult = PMath::Clamp01(m_FadeInBobMult + dt);

    m_FadeOutBobMult = PMath::Clamp01(m_FadeOutBobMult - dt);
    // This shrinks the vectors very slowly, by 0.04 % per step at a dt of 0.02; the visible
    // fade-out comes from the weight above.
    m_FadeOutBob_Pos = PMath::Lerp(m_FadeOutBob_Pos, Vector3(0.f), dt * 0.02f);
    m_FadeOutBob_Rot = PMath::Lerp(m_FadeOutBob_Rot, Vector3(0.f), dt * 0.02f);

    // An aim bob runs on the clock, the others on the footsteps. The second foot shifts the phase
    // by half a turn: at a cycle of 0.25 the cosine is 0.71 for one foot and -0.71 for the other,
    // while the cosine of the doubled angle is the same for both.
    if (p->Aim.Active() && m_AimHeadBob)
        m_CurrentBobParam += m_AimHeadBob->HeadBobSpeed * dt;
    else
        m_CurrentBobParam = p->MoveCycle.Get() * kPi + (m_LastFootDown == 1 ? kPi : 0.f);

    // This has to follow the fade-in step above, or a recent kick could not keep the weight at 0.
    if (Platform::Time::time() < m_FadeInStartTime)
        m_FadeInBobMult = 0.f;

    if (chosen) {
        const float c = std::cos(m_CurrentBobParam), c2 = std::cos(2.f * m_CurrentBobParam);
        const Vector3& pa = chosen->PosAmplitude;
        const Vector3& ra = chosen->RotationAmplitude;
        // Sideways sway uses the single angle and the vertical dip the doubled one, so the view
        // dips twice for each full sway.
        m_FadeInBob_Pos = {-pa.x * 1e-5f * c, pa.y * 1e-5f * c2, pa.z * 1e-5f * c};
        m_FadeInBob_Rot = {ra.x * 0.001f * c2, ra.y * 0.001f * c, ra.z * 0.001f * c};
    } else {
        m_FadeInBob_Pos = PMath::Lerp(m_FadeInBob_Pos, Vector3(0.f), dt);
        m_FadeInBob_Rot = PMath::Lerp(m_FadeInBob_Rot, Vector3(0.f), dt);
    }

    // TransferBobToFadeOut uses the same weighted sum; change both together, or switching bobs
    // will jerk the view.
    m_PositionSpring_Headbob->AddForce(m_FadeInBob_Pos * m_FadeInBobMult + m_FadeOutBob_Pos * m_FadeOutBobMult);
    m_RotationSpring_Headbob->AddForce(m_FadeInBob_Rot * m_FadeInBobMult + m_FadeOutBob_Rot * m_FadeOutBobMult);
}

// The value is stored inside m_AimHeadBob, whose address stays the same, so swapping one aim bob
// for another while aiming takes effect at once without a fade.
void FirstPersonCamera::SetAimHeadBob(std::optional<CameraHeadBob> bob) { m_AimHeadBob = std::move(bob); }

// Cuts the bob's fade-in and holds it at zero for a second, while the fade-out part runs on. Every
// kick restarts the wait: kicks at 10.0 s and 10.6 s keep it out until 11.6 s. A distribution
// below 2 gives the whole force in one go.
void FirstPersonCamera::AddPositionForce(const Vector3& positionForce, int distribution)
{
    m_FadeInBobMult = 0.f;
    m_FadeInStartTime = Platform::Time::time() + 1.f;
    if (distribution < 2)
        m_PositionSpring_Force->AddForce(positionForce);
    else
        m_PositionSpring_Force->AddDistributedForce(positionForce, distribution);
}

// Holds back the bob just as AddPositionForce does, so either kick alone is enough.
void FirstPersonCamera::AddRotationForce(const Vector3& rotationForce, int distribution)
{
    m_FadeInBobMult = 0.f;
    m_FadeInStartTime = Platform::Time::time() + 1.f;
    if (distribution < 2)
        m_RotationSpring_Force->AddForce(rotationForce);
    else
        m_RotationSpring_Force->AddDistributedForce(rotationForce, distribution);
}

// Starts another shake beside those already running; they push the same two springs, so their
// forces add up. FixedUpdate drops it when its time is over.
void FirstPersonCamera::DoShake(const CameraShakeSettings& shake, float scale)
{
    m_Shakes.emplace_back(shake, m_PositionShakeSpring.get(), m_RotationShakeSpring.get(), scale);
}

void FirstPersonCamera::AddExplosionShake(float scale) { DoShake(m_CamShakes.ExplosionShake, scale); }

// Rotation comes first, position second; both have the same type, so swapped arguments would
// compile unnoticed.
void FirstPersonCamera::AdjustRecoilSettings(const Spring::Data& rotSpringData, const Spring::Data& posSpringData)
{
    m_RotationRecoilSpring->Adjust(rotSpringData);
    m_PositionRecoilSpring->Adjust(posSpringData);
}

// The ray starts from the transform the springs move, so it follows the view with its current
// shake and recoil.
bool FirstPersonCamera::Raycast(float maxDistance, uint32_t mask, Platform::RayHit& hitInfo,
                                Platform::QueryTriggerInteraction queryTriggerInteraction) const
{
    const Platform::Transform* t = CameraTransform();
    // Clearing first keeps a miss from leaving an earlier hit in the caller's variable.
    hitInfo = {};
    return Platform::Physics::Raycast(t->position(), PMath::Normalize(t->forward()), hitInfo, maxDistance, mask,
                                      queryTriggerInteraction);
}

void FirstPersonCamera::On_FallImpact(const float& impactSpeed)
{
    const float v = std::fabs(impactSpeed);
    // Written as a negated test so that a NaN speed is dropped as well.
    if (!(v > m_FallImpact.FallImpactRange.x))
        return;
    // The strength is measured against the upper limit alone: with a range of 5 to 20, a fall at
    // 10 gives 0.5, and the weakest fall that counts already gives just over 0.25.
    const float k = PMath::Clamp01(v / m_FallImpact.FallImpactRange.y);
    // The position force is set in world axes and turned into the camera's own, so a downward push
    // stays downward when the player looks up; the rotation force is used as it is.
    const Vector3 pos = CameraTransform()->InverseTransformDirection(m_FallImpact.PosForce.Force) * k;
    AddPositionForce(pos, m_FallImpact.PosForce.Distribution);
    AddRotationForce(m_FallImpact.RotForce.Force * k, m_FallImpact.RotForce.Distribution);
}

void FirstPersonCamera::OnJumpStart()
{
    AddPositionForce(m_JumpForce.PosForce);
    AddRotationForce(m_JumpForce.RotForce);
}

// The phase adds up while aiming, so it restarts here to let each aim begin at the same point of
// the swing.
void FirstPersonCamera::OnAimStart() { m_CurrentBobParam = 0.f; }

// Swapping the foot moves the bob phase by half a turn in UpdateHeadbob.
void FirstPersonCamera::OnMoveCycleEnded() { m_LastFootDown = m_LastFootDown == 0 ? 1 : 0; }

void FirstPersonCamera::OnChanged_MoveCycle(const float& cycle)
{
    // A cycle back at 0 also resets the foot, so the next walk starts from the same side.
    if (cycle == 0.f) {
        m_LastFootDown = 0;
        return;
    }
    Player* p = GetPlayer();
    if (p && p->MoveCycle.PrevVal() == 0.f)
        TransferBobToFadeOut(); // the player starts moving
}

void FirstPersonCamera::On_ChangeHealth(const HealthEventData& data)
{
    // Damage arrives as a negative delta; healing and losses up to the threshold give no kick.
    if (!(data.Delta < -HitKickThreshold))
        return;
    // A zero vector has no direction to normalize, so damage without one pushes the view in a
    // random direction.
    const bool hasDirection = PMath::SqrMagnitude(data.HitDirection) > 0.f;
    const Vector3 direction = hasDirection ? PMath::Normalize(data.HitDirection) : Platform::Random::onUnitSphere();
    // A loss of 40 gives a push of length 0.5, before PosForce scales it.
    const Vector3 pos = CameraTransform()->InverseTransformDirection(direction * std::fabs(data.Delta / 80.f));
    AddPositionForce(pos * m_GettingHitForce.PosForce, 1);
    AddRotationForce(Platform::Random::onUnitSphere() * m_GettingHitForce.RotForce, 1);
}

void FirstPersonCamera::OnDeath() { DoShake(m_CamShakes.DeathShake, 1.f); }

void FirstPersonCamera::OnShake(const ShakeEventData& shake)
{
    if (shake.ShakeType != ShakeType::Explosion || !m_ViewMotion)
        return;
    const float distSq = PMath::SqrMagnitude(CameraTransform()->position() - shake.Position);
    const float radiusSq = shake.Radius * shake.Radius;
    // The fade follows squared distance, so at half the radius the shake still has 0.75 of its
    // scale. The strict test also drops a zero radius before the division.
    if (radiusSq - distSq > 0.f)
        AddExplosionShake((1.f - std::min(distSq / radiusSq, 1.f)) * shake.Scale);
}

} // namespace Ordvane
