#pragma once
// The player's character motor. Every frame it moves the capsule from the player's MoveInput
// (acceleration and damping on the ground, a little air control, gravity, jumping, crouching by
// capsule height, optional sliding on steep slopes, a slope speed curve), answers whether Run,
// Jump and Crouch may start or stop, drives Walk itself, and publishes IsGrounded, Velocity,
// MoveCycle, MoveCycleEnded and FallImpact. Entering the trigger named "gameWinTrigger" wins.
//
// Set-up order: the tryers and listeners are installed in Start, after every component's Awake
// and after the entity start (OnEntityStart), so the motor's Run rule replaces any Run start
// tryer installed earlier (the player vitals install theirs in Awake or OnEntityStart).
// The local frame is the motor's own object: the body carries yaw only; pitch lives on a look
// pivot below it (docs/player-rig.md), so looking up or down never tilts the movement.
// The step itself is StepMotor (MotorStep.h): this component hands it the capsule, the player's
// activities and its own fields each frame.
#include "framework/core/LivingEntityComponent.h"
#include "framework/player/MotorStep.h"
#include "platform/core/Math.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>

namespace Platform {
class CharacterController;
}

namespace Ordvane {

class PlayerMovement : public PlayerComponent {
    HH_COMPONENT(PlayerMovement)
public:
    // Normal of the last surface the capsule touched while moving (zero until the first contact).
    Platform::Vector3 SurfaceNormal() const { return m_Motor.surfaceNormal; }
    void SetSurfaceNormal(const Platform::Vector3& n) { m_Motor.surfaceNormal = n; }
    // Standing capsule height (metres), read from the capsule on creation.
    float DefaultHeight() const { return m_DefaultHeight; }
    void SetDefaultHeight(float h) { m_DefaultHeight = h; }

    // The capsule's own grounded flag, measured velocity (m/s, world) and slope limit (degrees).
    bool IsGrounded() const;
    Platform::Vector3 Velocity() const;
    float SlopeLimit() const;

    // The motor's velocity in the body's local frame (x right, y up, z forward), m/s.
    Platform::Vector3 DesiredVelocityLocal() const { return m_Motor.desiredVelocityLocal; }
    // The fields as the motor step reads them.
    MotorSettings Settings() const;

    // Tryers installed on the player's activities; true allows the change.
    bool TryRun();
    bool TryJump();
    bool TryCrouch();
    bool TryUncrouch();

    // Target velocity (local frame, m/s) for a move input: normalised when longer than 1, gait
    // speed by direction, run and crouch factors, then × MovementSpeedFactor.
    Platform::Vector3 CalcTargetVelocity(Platform::Vector2 input);

    // Capsule height (metres) and centre (half of it above the feet, so the origin stays there).
    void SetHeight(float height);
    // Sphere cast of the capsule's radius, up from the top of the capsule (checkAbove) or down
    // from the feet, over maxDistance metres, against m_ObstacleCheckMask, triggers ignored.
    bool DoCollisionCheck(bool checkAbove, float maxDistance);
    bool DoCollisionCheck(bool checkAbove, float maxDistance, Platform::RayHit& hit);

    Platform::CharacterController* Controller() const { return m_Controller.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Platform::Collider* other) override;
    void OnControllerColliderHit(const Platform::ControllerColliderHit& hit) override;

private:
    void SnapToGround();
    void OnGroundingStateChanged(const bool& isGrounded);
    void OnDeath();

    // Settings (set per scene object; defaults of a new component) -------------------------
    Platform::Ref<Platform::CharacterController> m_Controller; // null: the one on this object
    uint32_t m_ObstacleCheckMask = Platform::AllLayers;        // layers that block standing up

    // Core movement. Rates are per second; speeds m/s; lengths metres.
    float m_Acceleration = 5.f;   // 0..20, toward a non-zero target on the ground; scales air control
    float m_Damping = 8.f;        // 0..20, toward a zero target on the ground
    float m_AirborneControl = 0.15f; // 0..1, factor on acceleration while airborne
    float m_StepLength = 1.2f;    // 0..3, step cycle distance when walking
    float m_ForwardSpeed = 2.5f;  // 0..10
    float m_BackSpeed = 2.5f;     // 0..10, any backward component
    float m_SideSpeed = 2.5f;     // 0..10, any sideways component and no backward one
    // Speed factor evaluated at slope angle / slope limit; constant 1 by default.
    Platform::AnimationCurve m_SlopeSpeedMult{Platform::AnimationCurve::Constant(0.f, 1.f, 1.f)};
    float m_AntiBumpFactor = 1.f; // metres per frame pressed down while grounded (not × dt)

    // Running.
    bool m_EnableRunning = true;
    float m_RunSpeed = 4.5f;      // 1..10
    float m_RunStepLength = 1.9f; // 0..3

    // Jumping.
    bool m_EnableJumping = true;
    float m_JumpHeight = 1.f;     // 0..3, apex height (metres)
    float m_JumpTimer = 0.3f;     // 0..1.5, seconds after a landing before the next jump

    // Crouching.
    bool m_EnableCrouching = false;
    float m_CrouchSpeedMult = 0.7f;  // 0..1
    float m_CrouchStepLength = 0.8f; // 0..3
    float m_CrouchHeight = 1.f;      // 0..2, crouched capsule height; also the head-room distance
    float m_CrouchDuration = 0.3f;   // 0..1, seconds locked after crouching

    // Sliding.
    bool m_EnableSliding = false;
    float m_SlideTreeshold = 32.f; // 20..90 degrees; steeper ground slides with no input
    float m_SlideSpeed = 15.f;     // 0..50 m/s²

    // Miscellaneous.
    float m_Gravity = 20.f; // 0..100 m/s² while airborne; also sets the jump speed

    // Run-time state -----------------------------------------------------------------------
    // Velocity, slide, contact normal, landing time and step cycle: what StepMotor carries from
    // frame to frame. The tryers and the contact call-back write into it between steps.
    MotorState m_Motor;
    float m_DefaultHeight = 2.f;
    float m_NextTimeCanCrouch = 0.f; // game time; 0 before the first crouch
    bool m_Wired = false;            // tryers and listeners installed on m_Player
};

} // namespace Ordvane
