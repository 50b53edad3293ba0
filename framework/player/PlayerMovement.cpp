#include "framework/player/PlayerMovement.h"

#include "framework/core/GameManager.h"
#include "framework/core/Player.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

using Platform::CharacterController;
using Platform::Time;
using Platform::Vector2;
using Platform::Vector3;
namespace Math = Platform::Math;

HH_REGISTER_COMPONENT(PlayerMovement, PlayerComponent)
void PlayerMovement::RegisterType(Platform::TypeBuilder<PlayerMovement>& t)
{
    t.Field("m_Controller", &PlayerMovement::m_Controller);
    t.Field("m_ObstacleCheckMask", &PlayerMovement::m_ObstacleCheckMask);
    t.Field("m_Acceleration", &PlayerMovement::m_Acceleration).Range(0, 20).Unit("1/s");
    t.Field("m_Damping", &PlayerMovement::m_Damping).Range(0, 20).Unit("1/s");
    t.Field("m_AirborneControl", &PlayerMovement::m_AirborneControl).Range(0, 1).Unit("factor");
    t.Field("m_StepLength", &PlayerMovement::m_StepLength).Range(0, 3).Unit("m");
    t.Field("m_ForwardSpeed", &PlayerMovement::m_ForwardSpeed).Range(0, 10).Unit("m/s");
    t.Field("m_BackSpeed", &PlayerMovement::m_BackSpeed).Range(0, 10).Unit("m/s");
    t.Field("m_SideSpeed", &PlayerMovement::m_SideSpeed).Range(0, 10).Unit("m/s");
    t.Field("m_SlopeSpeedMult", &PlayerMovement::m_SlopeSpeedMult);
    t.Field("m_AntiBumpFactor", &PlayerMovement::m_AntiBumpFactor).Range(0, 10).Unit("m per frame");
    t.Field("m_EnableRunning", &PlayerMovement::m_EnableRunning);
    t.Field("m_RunSpeed", &PlayerMovement::m_RunSpeed).Range(1, 10).Unit("m/s");
    t.Field("m_RunStepLength", &PlayerMovement::m_RunStepLength).Range(0, 3).Unit("m");
    t.Field("m_EnableJumping", &PlayerMovement::m_EnableJumping);
    t.Field("m_JumpHeight", &PlayerMovement::m_JumpHeight).Range(0, 3).Unit("m");
    t.Field("m_JumpTimer", &PlayerMovement::m_JumpTimer).Range(0, 1.5).Unit("s");
    t.Field("m_EnableCrouching", &PlayerMovement::m_EnableCrouching);
    t.Field("m_CrouchSpeedMult", &PlayerMovement::m_CrouchSpeedMult).Range(0, 1).Unit("factor");
    t.Field("m_CrouchStepLength", &PlayerMovement::m_CrouchStepLength).Range(0, 3).Unit("m");
    t.Field("m_CrouchHeight", &PlayerMovement::m_CrouchHeight).Range(0, 2).Unit("m");
    t.Field("m_CrouchDuration", &PlayerMovement::m_CrouchDuration).Range(0, 1).Unit("s");
    t.Field("m_EnableSliding", &PlayerMovement::m_EnableSliding);
    t.Field("m_SlideTreeshold", &PlayerMovement::m_SlideTreeshold).Range(20, 90).Unit("degrees");
    t.Field("m_SlideSpeed", &PlayerMovement::m_SlideSpeed).Range(0, 50).Unit("m/s²");
    t.Field("m_Gravity", &PlayerMovement::m_Gravity).Range(0, 100).Unit("m/s²");
}

// Properties ----------------------------------------------------------------------------------
bool PlayerMovement::IsGrounded() const { return m_Controller && m_Controller->isGrounded(); }
Vector3 PlayerMovement::Velocity() const { return m_Controller ? m_Controller->velocity() : Vector3(0.f); }
float PlayerMovement::SlopeLimit() const { return m_Controller ? m_Controller->slopeLimit() : 0.f; }

// Lifecycle -----------------------------------------------------------------------------------
void PlayerMovement::Awake()
{
    if (!m_Controller)
        m_Controller = GetComponent<CharacterController>();
    if (!m_Controller) {
        Platform::Log::Errorf("[PlayerMovement] - '{}' has no CharacterController; the motor is disabled", name());
        setEnabled(false);
        return;
    }
    m_DefaultHeight = m_Controller->height();
}

void PlayerMovement::Start()
{
    if (!m_Controller)
        return;
    // In Start rather than Awake: every collider of the scene has joined the world by now, whatever
    // the order of the objects in the file.
    SnapToGround();

    Ordvane::Player* p = Player();
    if (!p)
        return;
    p->IsGrounded.AddChangeListener(this, &PlayerMovement::OnGroundingStateChanged);
    p->Run.AddStartTryer(this, &PlayerMovement::TryRun);
    p->Jump.AddStartTryer(this, &PlayerMovement::TryJump);
    p->Crouch.AddStartTryer(this, &PlayerMovement::TryCrouch);
    p->Crouch.AddStopTryer(this, &PlayerMovement::TryUncrouch);
    p->Death.AddListener(this, &PlayerMovement::OnDeath);
    m_Wired = true;
}

void PlayerMovement::OnDestroy()
{
    Ordvane::Player* p = m_Player.get();
    if (!m_Wired || !p)
        return;
    p->IsGrounded.RemoveChangeListener(this, &PlayerMovement::OnGroundingStateChanged);
    p->Death.RemoveListener(this, &PlayerMovement::OnDeath);
    // Jump and Crouch are answered by the motor alone. Run's tryer is left: it may be another
    // component's by now, and the motor dies with the player's body in every rig we build.
    p->Jump.AddStartTryer(nullptr);
    p->Crouch.AddStartTryer(nullptr);
    p->Crouch.AddStopTryer(nullptr);
}

void PlayerMovement::SnapToGround()
{
    Platform::Transform* t = transform();
    Platform::RayHit hit;
    if (Platform::Physics::Raycast(t->position() + t->up(), -t->up(), hit, 3.f, Platform::AllLayers,
                                   Platform::QueryTriggerInteraction::Ignore))
        t->setPosition(hit.point + Math::Up() * 0.08f);
}

// Frame ---------------------------------------------------------------------------------------
void PlayerMovement::Update()
{
    Ordvane::Player* p = Player();
    CharacterController* cc = m_Controller.get();
    if (!p || !cc)
        return;
    const float dt = Time::deltaTime();
    Platform::Transform* t = transform();

    Vector3 displacement;
    if (cc->isGrounded()) {
        const Vector3 world = t->TransformVector(m_DesiredVelocityLocal);
        displacement = {world.x * dt, p->Jump.Active() ? world.y * dt : -m_AntiBumpFactor, world.z * dt};
    } else {
        displacement = t->TransformVector(m_DesiredVelocityLocal * dt);
    }
    m_CollisionFlags = cc->Move(displacement);

    if ((m_CollisionFlags & Platform::CollisionBelow) && !m_PreviouslyGrounded) {
        const bool wasJumping = p->Jump.Active();
        if (wasJumping)
            p->Jump.ForceStop();
        p->FallImpact.Send(std::fabs(m_DesiredVelocityLocal.y));
        m_LastLandTime = Time::time();
        if (wasJumping)
            m_DesiredVelocityLocal = Math::ClampMagnitude(m_DesiredVelocityLocal, 1.f);
    }

    const Vector3 target = CalcTargetVelocity(p->MoveInput.Get());
    if (!cc->isGrounded())
        UpdateAirborne(target, dt);
    else if (!p->Jump.Active())
        UpdateGrounded(target, dt);

    const bool grounded = cc->isGrounded();
    p->IsGrounded.Set(grounded);
    p->Velocity.Set(cc->velocity());
    m_PreviouslyGrounded = grounded;
}

Vector3 PlayerMovement::CalcTargetVelocity(Vector2 input)
{
    Ordvane::Player* p = Player();
    if (glm::dot(input, input) > 1.f)
        input = Math::Normalize(input);
    Vector3 result(0.f);
    if (glm::dot(input, input) > 0.f) {
        float speed = input.y < 0.f ? m_BackSpeed : (input.x != 0.f ? m_SideSpeed : m_ForwardSpeed);
        if (p && p->Run.Active() && (speed == m_ForwardSpeed || speed == m_SideSpeed))
            speed = m_RunSpeed;
        if (p && p->Crouch.Active())
            speed *= m_CrouchSpeedMult;
        result = {input.x * speed, 0.f, input.y * speed};
    }
    return result * (p ? p->MovementSpeedFactor.Get() : 1.f);
}

void PlayerMovement::UpdateGrounded(Vector3 target, float dt)
{
    Ordvane::Player* p = Player();
    Vector3& velocity = m_DesiredVelocityLocal;

    const float lengths = Math::Magnitude(m_SurfaceNormal) * Math::Magnitude(Math::Up());
    float slopeAngle = 0.f;
    if (lengths >= 1e-15f)
        slopeAngle = std::acos(Math::Clamp(Math::Dot(m_SurfaceNormal, Math::Up()) / lengths, -1.f, 1.f)) * 57.29578f;
    // A zero slope limit (nothing walkable) would divide 0 by 0 and poison the velocity with NaN.
    const float limit = SlopeLimit();
    target *= m_SlopeSpeedMult.Evaluate(limit > 0.f ? slopeAngle / limit : 0.f);
    const float s = Math::SqrMagnitude(target);

    const float k = Math::Clamp01((s > 0.f ? m_Acceleration : m_Damping) * dt);
    velocity += (target - velocity) * k;

    if (s > 0.05f && !p->Walk.Active() && !p->Run.Active() && !p->Crouch.Active())
        p->Walk.ForceStart();
    else if (p->Walk.Active() && (s < 0.05f || p->Run.Active() || p->Crouch.Active()))
        p->Walk.ForceStop();

    if (p->Run.Active() && (s == 0.f || p->MoveInput.Get().y < 0.f || p->Stamina.Get() == 0.f))
        p->Run.ForceStop();

    if (m_EnableSliding) {
        if (slopeAngle > m_SlideTreeshold && p->MoveInput.Get() == Vector2(0.f))
            m_SlideVelocity += (m_SurfaceNormal - Math::Up()) * m_SlideSpeed * dt;
        else
            m_SlideVelocity = Math::Lerp(m_SlideVelocity, Vector3(0.f), Math::Clamp01(dt * 10.f));
        velocity += transform()->InverseTransformVector(m_SlideVelocity);
    }

    UpdateStepCycle(dt);
}

void PlayerMovement::UpdateStepCycle(float dt)
{
    Ordvane::Player* p = Player();
    m_DistMovedSinceLastCycleEnded += Math::Magnitude(m_DesiredVelocityLocal) * dt;
    const float gaitLength = p->Crouch.Active() ? m_CrouchStepLength : (p->Run.Active() ? m_RunStepLength : m_StepLength);
    m_CurrentStepLength = Math::MoveTowards(m_CurrentStepLength, gaitLength, 0.6f * dt);
    // A zero-length cycle has no steps: no footstep every frame and no 0/0 in MoveCycle. The
    // distance is dropped too, so a later non-zero gait does not catch up a backlog of steps.
    if (m_CurrentStepLength <= 0.f) {
        m_DistMovedSinceLastCycleEnded = 0.f;
        p->MoveCycle.Set(0.f);
        return;
    }
    if (m_DistMovedSinceLastCycleEnded > m_CurrentStepLength) {
        m_DistMovedSinceLastCycleEnded -= m_CurrentStepLength;
        p->MoveCycleEnded.Send();
    }
    p->MoveCycle.Set(m_DistMovedSinceLastCycleEnded / m_CurrentStepLength);
}

void PlayerMovement::UpdateAirborne(Vector3 target, float dt)
{
    Ordvane::Player* p = Player();
    // Walked off an edge this frame: fall from rest instead of keeping the anti-bump push.
    if (m_PreviouslyGrounded && !p->Jump.Active())
        m_DesiredVelocityLocal.y = 0.f;
    m_DesiredVelocityLocal += target * m_Acceleration * m_AirborneControl * dt;
    m_DesiredVelocityLocal.y -= m_Gravity * dt;
}

// Tryers --------------------------------------------------------------------------------------
bool PlayerMovement::TryRun()
{
    Ordvane::Player* p = Player();
    return m_EnableRunning && p->Stamina.Get() >= 15.f && p->MoveInput.Get().y >= 0.f && p->IsGrounded.Get() &&
           !p->Crouch.Active() && !p->Aim.Active();
}

bool PlayerMovement::TryJump()
{
    Ordvane::Player* p = Player();
    if (p->Crouch.Active()) {
        p->Crouch.TryStop(); // stands up if head room allows; never jumps from a crouch
        return false;
    }
    const bool allowed =
        m_EnableJumping && IsGrounded() && !p->Crouch.Active() && Time::time() > m_LastLandTime + m_JumpTimer;
    if (allowed)
        m_DesiredVelocityLocal.y = std::sqrt(2.f * m_Gravity * m_JumpHeight);
    return allowed;
}

bool PlayerMovement::TryCrouch()
{
    Ordvane::Player* p = Player();
    const float now = Time::time();
    const bool allowed = m_EnableCrouching && (now > m_NextTimeCanCrouch || m_NextTimeCanCrouch == 0.f) &&
                         p->IsGrounded.Get() && !p->Run.Active();
    if (allowed) {
        SetHeight(m_CrouchHeight);
        m_NextTimeCanCrouch = now + m_CrouchDuration;
    }
    return allowed;
}

bool PlayerMovement::TryUncrouch()
{
    const float now = Time::time();
    const bool blocked = DoCollisionCheck(true, m_CrouchHeight) || now <= m_NextTimeCanCrouch;
    if (!blocked) {
        SetHeight(m_DefaultHeight);
        m_NextTimeCanCrouch = now;
    }
    return !blocked;
}

// Capsule -------------------------------------------------------------------------------------
void PlayerMovement::SetHeight(float height)
{
    m_Controller->setHeight(height);
    m_Controller->setCenter(Math::Up() * height * 0.5f);
}

bool PlayerMovement::DoCollisionCheck(bool checkAbove, float maxDistance)
{
    Platform::RayHit hit;
    return DoCollisionCheck(checkAbove, maxDistance, hit);
}

bool PlayerMovement::DoCollisionCheck(bool checkAbove, float maxDistance, Platform::RayHit& hit)
{
    // The sweep starts at the centre of the capsule's end cap, one radius inside its end, and goes
    // one radius further: the same reach as a sweep from the end itself, but an obstacle closer
    // than one radius to the head (or the feet) is not skipped as "already overlapping".
    const float r = m_Controller->radius();
    const Vector3 feet = transform()->position();
    const Vector3 origin = checkAbove ? feet + Math::Up() * (m_Controller->height() - r) : feet + Math::Up() * r;
    const Vector3 direction = checkAbove ? Math::Up() : -Math::Up();
    const bool found = Platform::Physics::SphereCast(origin, r, direction, hit, maxDistance + r, m_ObstacleCheckMask,
                                                     Platform::QueryTriggerInteraction::Ignore);
    if (found)
        hit.distance = std::max(0.f, hit.distance - r); // measured from the capsule's end
    return found;
}

// Call-backs ----------------------------------------------------------------------------------
void PlayerMovement::OnControllerColliderHit(const Platform::ControllerColliderHit& hit) { m_SurfaceNormal = hit.normal; }

void PlayerMovement::OnGroundingStateChanged(const bool& isGrounded)
{
    if (isGrounded)
        return;
    Ordvane::Player* p = Player();
    p->Walk.ForceStop();
    p->Run.ForceStop();
}

void PlayerMovement::OnDeath() { m_DesiredVelocityLocal = Vector3(0.f); }

void PlayerMovement::OnTriggerEnter(Platform::Collider* other)
{
    if (!other || !other->gameObject() || other->gameObject()->name() != "gameWinTrigger")
        return;
    if (GameManager* gm = GameManager::Instance())
        gm->ShowGameWin();
}

} // namespace Ordvane
