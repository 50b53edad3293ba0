#include "framework/player/PlayerMovement.h"

#include "framework/core/GameFlow.h"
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
    t.Field("m_ObstacleCheckMask", &PlayerMovement::m_ObstacleCheckMask).Unbounded("a layer mask: any bits");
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
namespace {
// The capsule and the body's frame behind the motor step. The contact call-back
// (OnControllerColliderHit) writes the surface normal while the capsule moves.
class ControllerWorld final : public MotorWorld {
public:
    ControllerWorld(CharacterController& cc, const Platform::Transform& body) : m_Cc(cc), m_Body(body) {}
    uint32_t Move(const Vector3& displacement, Vector3&) override { return m_Cc.Move(displacement); }
    bool IsGrounded() const override { return m_Cc.isGrounded(); }
    Vector3 Velocity() const override { return m_Cc.velocity(); }
    float SlopeLimit() const override { return m_Cc.slopeLimit(); }
    Vector3 ToWorld(const Vector3& v) const override { return m_Body.TransformVector(v); }
    Vector3 ToLocal(const Vector3& v) const override { return m_Body.InverseTransformVector(v); }

private:
    CharacterController& m_Cc;
    const Platform::Transform& m_Body;
};

// The player's values and activities behind the motor step, read live.
class PlayerCommand final : public MotorCommand {
public:
    explicit PlayerCommand(Ordvane::Player& p) : m_P(p) {}
    Vector2 MoveInput() const override { return m_P.MoveInput.Get(); }
    float SpeedFactor() const override { return m_P.MovementSpeedFactor.Get(); }
    float Stamina() const override { return m_P.Stamina.Get(); }
    bool Jumping() const override { return m_P.Jump.Active(); }
    bool Running() const override { return m_P.Run.Active(); }
    bool Crouching() const override { return m_P.Crouch.Active(); }
    bool Walking() const override { return m_P.Walk.Active(); }
    void StopJump() override { m_P.Jump.ForceStop(); }
    void StartWalk() override { m_P.Walk.ForceStart(); }
    void StopWalk() override { m_P.Walk.ForceStop(); }
    void StopRun() override { m_P.Run.ForceStop(); }
    void Landed(float fallSpeed) override { m_P.FallImpact.Send(fallSpeed); }
    void CycleEnded() override { m_P.MoveCycleEnded.Send(); }
    void SetCycle(float fraction) override { m_P.MoveCycle.Set(fraction); }
    void SetGrounded(bool grounded) override { m_P.IsGrounded.Set(grounded); }
    void SetVelocity(const Vector3& velocity) override { m_P.Velocity.Set(velocity); }

private:
    Ordvane::Player& m_P;
};
} // namespace

MotorSettings PlayerMovement::Settings() const
{
    MotorSettings k;
    k.acceleration = m_Acceleration;
    k.damping = m_Damping;
    k.airborneControl = m_AirborneControl;
    k.stepLength = m_StepLength;
    k.forwardSpeed = m_ForwardSpeed;
    k.backSpeed = m_BackSpeed;
    k.sideSpeed = m_SideSpeed;
    k.slopeSpeedMult = &m_SlopeSpeedMult;
    k.antiBumpFactor = m_AntiBumpFactor;
    k.runSpeed = m_RunSpeed;
    k.runStepLength = m_RunStepLength;
    k.crouchSpeedMult = m_CrouchSpeedMult;
    k.crouchStepLength = m_CrouchStepLength;
    k.enableSliding = m_EnableSliding;
    k.slideThreshold = m_SlideTreeshold;
    k.slideSpeed = m_SlideSpeed;
    k.gravity = m_Gravity;
    return k;
}

void PlayerMovement::Update()
{
    Ordvane::Player* p = Player();
    CharacterController* cc = m_Controller.get();
    if (!p || !cc)
        return;
    ControllerWorld world(*cc, *transform());
    PlayerCommand command(*p);
    StepMotor(m_Motor, Settings(), command, world, Time::deltaTime(), Time::time());
}

Vector3 PlayerMovement::CalcTargetVelocity(Vector2 input)
{
    Ordvane::Player* p = Player();
    return MotorTargetVelocity(Settings(), input, p && p->Run.Active(), p && p->Crouch.Active(),
                               p ? p->MovementSpeedFactor.Get() : 1.f);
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
        m_EnableJumping && IsGrounded() && !p->Crouch.Active() && Time::time() > m_Motor.lastLandTime + m_JumpTimer;
    if (allowed)
        m_Motor.desiredVelocityLocal.y = std::sqrt(2.f * m_Gravity * m_JumpHeight);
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
void PlayerMovement::OnControllerColliderHit(const Platform::ControllerColliderHit& hit) { m_Motor.surfaceNormal = hit.normal; }

void PlayerMovement::OnGroundingStateChanged(const bool& isGrounded)
{
    if (isGrounded)
        return;
    Ordvane::Player* p = Player();
    p->Walk.ForceStop();
    p->Run.ForceStop();
}

void PlayerMovement::OnDeath() { m_Motor.desiredVelocityLocal = Vector3(0.f); }

void PlayerMovement::OnTriggerEnter(Platform::Collider* other)
{
    if (!other || !other->gameObject() || other->gameObject()->name() != "gameWinTrigger")
        return;
    if (GameFlow* flow = GameFlow::Current())
        flow->ShowGameWin();
}

} // namespace Ordvane
