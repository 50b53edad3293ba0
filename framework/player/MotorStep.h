#pragma once
// One step of the player's character motor as a function: the motor's state, its settings, the
// player's command and the world's answers go in; the state comes out moved on, and the command
// hears what the step decided (a landing, walking started, a step of the cycle). PlayerMovement
// calls it once per frame from Update with the capsule and the player's activities behind the
// two interfaces; tests call it with a fake world.
//
// Units: speeds m/s, rates per second, lengths metres, angles degrees, times game seconds.
// Local frame: the body's (x right, y up, z forward; the body carries yaw only).
#include "platform/core/Math.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>

namespace Ordvane {

// The tunables of PlayerMovement (see its fields for ranges). The curve is borrowed, not owned.
struct MotorSettings {
    float acceleration = 5.f;
    float damping = 8.f;
    float airborneControl = 0.15f;
    float stepLength = 1.2f;
    float forwardSpeed = 2.5f;
    float backSpeed = 2.5f;
    float sideSpeed = 2.5f;
    const Platform::AnimationCurve* slopeSpeedMult = nullptr; // null: factor 1 on every slope
    float antiBumpFactor = 1.f; // metres per step pressed down while grounded (not × dt)
    float runSpeed = 4.5f;
    float runStepLength = 1.9f;
    float crouchSpeedMult = 0.7f;
    float crouchStepLength = 0.8f;
    bool enableSliding = false;
    float slideThreshold = 32.f;
    float slideSpeed = 15.f;
    float gravity = 20.f;
};

// What the motor carries from one step to the next.
struct MotorState {
    Platform::Vector3 desiredVelocityLocal{0.f};
    Platform::Vector3 slideVelocity{0.f}; // world
    Platform::Vector3 surfaceNormal{0.f}; // last surface touched while moving; zero before
    uint32_t collisionFlags = Platform::CollisionNone;
    bool previouslyGrounded = false;
    float lastLandTime = 0.f;
    float distMovedSinceLastCycleEnded = 0.f;
    float currentStepLength = 0.f; // eases toward the gait's step length at 0.6 m/s
};

// The capsule and the body's frame, as the step sees them.
class MotorWorld {
public:
    virtual ~MotorWorld() = default;
    // Moves the capsule by `displacement` (world, metres) and returns the collision flags. Each
    // surface touched on the way writes its normal into `surfaceNormal`.
    virtual uint32_t Move(const Platform::Vector3& displacement, Platform::Vector3& surfaceNormal) = 0;
    virtual bool IsGrounded() const = 0;
    virtual Platform::Vector3 Velocity() const = 0; // measured, m/s world
    virtual float SlopeLimit() const = 0;           // degrees
    virtual Platform::Vector3 ToWorld(const Platform::Vector3& localVector) const = 0;
    virtual Platform::Vector3 ToLocal(const Platform::Vector3& worldVector) const = 0;
};

// The player's side: what is asked and which activities run, read when the step needs them
// (a listener of an event below may change them within the step), and the step's decisions.
class MotorCommand {
public:
    virtual ~MotorCommand() = default;
    virtual Platform::Vector2 MoveInput() const = 0; // -1..1 each; longer than 1 is normalised
    virtual float SpeedFactor() const = 0;
    virtual float Stamina() const = 0;
    virtual bool Jumping() const = 0;
    virtual bool Running() const = 0;
    virtual bool Crouching() const = 0;
    virtual bool Walking() const = 0;

    virtual void StopJump() = 0;
    virtual void StartWalk() = 0;
    virtual void StopWalk() = 0;
    virtual void StopRun() = 0;
    virtual void Landed(float fallSpeed) = 0; // m/s, the vertical speed the landing ended
    virtual void CycleEnded() = 0;            // one step of the walk cycle
    virtual void SetCycle(float fraction) = 0; // 0..1 of the current step
    virtual void SetGrounded(bool grounded) = 0;
    virtual void SetVelocity(const Platform::Vector3& velocity) = 0;
};

// Target velocity (local frame) for a move input: normalised when longer than 1, gait speed by
// direction, run and crouch factors, then × speedFactor.
Platform::Vector3 MotorTargetVelocity(const MotorSettings& settings, Platform::Vector2 input, bool running,
                                      bool crouching, float speedFactor);

// One step of `dt` seconds at game time `now`.
void StepMotor(MotorState& state, const MotorSettings& settings, MotorCommand& command, MotorWorld& world, float dt,
               float now);

} // namespace Ordvane
