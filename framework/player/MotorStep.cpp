/*
 * Advances the character by one step in a fixed order: move the capsule with the velocity left by
 * the previous step, handle a landing, then work out the velocity for the next step. Ground and
 * air have separate updates of the shared MotorState, and the ground update also drives walking,
 * running, sliding and the step cycle.
 */
#include "framework/player/MotorStep.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

using Platform::Vector2;
using Platform::Vector3;
namespace Math = Platform::Math;

namespace {

void UpdateStepCycle(MotorState& s, const MotorSettings& k, MotorCommand& cmd, float dt)
{
    s.distMovedSinceLastCycleEnded += Math::Magnitude(s.desiredVelocityLocal) * dt;
    const float gaitLength = cmd.Crouching() ? k.crouchStepLength : (cmd.Running() ? k.runStepLength : k.stepLength);
    // The length starts at 0 and eases, so a 1.2 m gait takes 2 s to reach.
    s.currentStepLength = Math::MoveTowards(s.currentStepLength, gaitLength, 0.6f * dt);
    // A zero-length cycle has no steps: no footstep every frame and no 0/0 in the cycle. The
    // distance is dropped too, so a later non-zero gait does not catch up a backlog of steps.
    if (s.currentStepLength <= 0.f) {
        s.distMovedSinceLastCycleEnded = 0.f;
        cmd.SetCycle(0.f);
        return;
    }
    // The remainder carries over: 1.25 m at a length of 1.2 ends a step and leaves 0.05 m.
    if (s.distMovedSinceLastCycleEnded > s.currentStepLength) {
        s.distMovedSinceLastCycleEnded -= s.currentStepLength;
        cmd.CycleEnded();
    }
    cmd.SetCycle(s.distMovedSinceLastCycleEnded / s.currentStepLength);
}

void UpdateGrounded(MotorState& s, const MotorSettings& k, MotorCommand& cmd, const MotorWorld& world, Vector3 target,
                    float dt)
{
    Vector3& velocity = s.desiredVelocityLocal;

    // The normal is zero until a surface has been touched; the angle then stays 0 instead of
    // dividing by zero.
    const float lengths = Math::Magnitude(s.surfaceNormal) * Math::Magnitude(Math::Up());
    float slopeAngle = 0.f;
    if (lengths >= 1e-15f)
        slopeAngle = std::acos(Math::Clamp(Math::Dot(s.surfaceNormal, Math::Up()) / lengths, -1.f, 1.f)) * 57.29578f;
    // A zero slope limit (nothing walkable) would divide 0 by 0 and poison the velocity with NaN.
    const float limit = world.SlopeLimit();
    // The curve is read at the fraction of the slope limit: 22.5 degrees with a limit of 45 reads
    // it at 0.5.
    if (k.slopeSpeedMult)
        target *= k.slopeSpeedMult->Evaluate(limit > 0.f ? slopeAngle / limit : 0.f);
    const float sq = Math::SqrMagnitude(target);

    // Share of the gap closed this step: 5 × 0.02 s gives 0.1. The clamp stops a long frame from
    // overshooting the target.
    const float rate = Math::Clamp01((sq > 0.f ? k.acceleration : k.damping) * dt);
    velocity += (target - velocity) * rate;

    // Thresholds are squared speeds: 0.05 is about 0.22 m/s. Walking gives way to running and
    // crouching.
    if (sq > 0.05f && !cmd.Walking() && !cmd.Running() && !cmd.Crouching())
        cmd.StartWalk();
    else if (cmd.Walking() && (sq < 0.05f || cmd.Running() || cmd.Crouching()))
        cmd.StopWalk();

    if (cmd.Running() && (sq == 0.f || cmd.MoveInput().y < 0.f || cmd.Stamina() == 0.f))
        cmd.StopRun();

    // Normal minus up points downhill, so the slide builds up there while no input is given and
    // otherwise fades out.
    if (k.enableSliding) {
        if (slopeAngle > k.slideThreshold && cmd.MoveInput() == Vector2(0.f))
            s.slideVelocity += (s.surfaceNormal - Math::Up()) * k.slideSpeed * dt;
        else
            s.slideVelocity = Math::Lerp(s.slideVelocity, Vector3(0.f), Math::Clamp01(dt * 10.f));
        velocity += world.ToLocal(s.slideVelocity);
    }

    UpdateStepCycle(s, k, cmd, dt);
}

void UpdateAirborne(MotorState& s, const MotorSettings& k, const MotorCommand& cmd, Vector3 target, float dt)
{
    // Walked off an edge this step: fall from rest instead of keeping the anti-bump push.
    if (s.previouslyGrounded && !cmd.Jumping())
        s.desiredVelocityLocal.y = 0.f;
    // Steering in the air adds to the velocity: a 2.5 m/s target at the default settings gives 2.5
    // × 5 × 0.15 = 1.875 m/s².
    s.desiredVelocityLocal += target * k.acceleration * k.airborneControl * dt;
    s.desiredVelocityLocal.y -= k.gravity * dt;
}

} // namespace

Vector3 MotorTargetVelocity(const MotorSettings& k, Vector2 input, bool running, bool crouching, float speedFactor)
{
    // Shorter inputs keep their length, so a half-pushed stick moves at half speed.
    if (glm::dot(input, input) > 1.f)
        input = Math::Normalize(input);
    Vector3 result(0.f);
    if (glm::dot(input, input) > 0.f) {
        float speed = input.y < 0.f ? k.backSpeed : (input.x != 0.f ? k.sideSpeed : k.forwardSpeed);
        if (running && (speed == k.forwardSpeed || speed == k.sideSpeed))
            speed = k.runSpeed;
        if (crouching)
            speed *= k.crouchSpeedMult;
        result = {input.x * speed, 0.f, input.y * speed};
    }
    return result * speedFactor;
}

void StepMotor(MotorState& s, const MotorSettings& k, MotorCommand& cmd, MotorWorld& world, float dt, float now)
{
    Vector3 displacement;
    if (world.IsGrounded()) {
        const Vector3 w = world.ToWorld(s.desiredVelocityLocal);
        // On the ground the vertical part is a fixed push that keeps contact; a jump uses its own
        // y so that it can leave the ground.
        displacement = {w.x * dt, cmd.Jumping() ? w.y * dt : -k.antiBumpFactor, w.z * dt};
    } else {
        displacement = world.ToWorld(s.desiredVelocityLocal * dt);
    }
    s.collisionFlags = world.Move(displacement, s.surfaceNormal);

    if ((s.collisionFlags & Platform::CollisionBelow) && !s.previouslyGrounded) {
        // Remembered because StopJump() may change the answer. Landed() must get the speed before
        // the clamp below cuts it to 1 m/s.
        const bool wasJumping = cmd.Jumping();
        if (wasJumping)
            cmd.StopJump();
        cmd.Landed(std::fabs(s.desiredVelocityLocal.y));
        s.lastLandTime = now;
        if (wasJumping)
            s.desiredVelocityLocal = Math::ClampMagnitude(s.desiredVelocityLocal, 1.f);
    }

    const Vector3 target = MotorTargetVelocity(k, cmd.MoveInput(), cmd.Running(), cmd.Crouching(), cmd.SpeedFactor());
    // Grounded while still jumping runs neither update, so the jump velocity is kept.
    if (!world.IsGrounded())
        UpdateAirborne(s, k, cmd, target, dt);
    else if (!cmd.Jumping())
        UpdateGrounded(s, k, cmd, world, target, dt);

    const bool grounded = world.IsGrounded();
    cmd.SetGrounded(grounded);
    cmd.SetVelocity(world.Velocity());
    // Set last: the landing test and UpdateAirborne need the previous step's value.
    s.previouslyGrounded = grounded;
}

} // namespace Ordvane
