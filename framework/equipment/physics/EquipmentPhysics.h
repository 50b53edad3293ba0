#pragma once
// Motion settings of one first-person item: where the arms rig's pivot sits for it, how the
// view's look and strafe sway it, how steps and landings kick it, and five motion states (idle,
// walk, run, aim, crouch) each with its spring tuning, offset, bob and noise. Settings only:
// EquipmentPhysicsHandler on the rig reads them every physics step while the item is held.
// Forces are per physics step (0.02 s); offsets are scaled where they are added (position
// × 0.0001 m, rotation × 0.02 degrees per step) so authored numbers stay readable.
#include "framework/camera/Spring.h"
#include "framework/camera/SpringForce.h"
#include "framework/core/LivingEntityComponent.h"

namespace Ordvane {

// Position and rotation forces added every step while a state is in force.
struct OffsetModule {
    HH_RECORD_TYPE(OffsetModule);
    bool Enabled = true;
    Platform::Vector3 PositionOffset{0.f}; // × 0.0001 per step
    Platform::Vector3 RotationOffset{0.f}; // × 0.02 per step
};

// Step bob, driven by the player's move cycle.
struct BobModule {
    HH_RECORD_TYPE(BobModule);
    bool Enabled = true;
    Platform::Vector3 PositionAmplitude{0.35f, 0.5f, 0.f}; // × 0.00001 per step
    Platform::Vector3 RotationAmplitude{0.35f, 0.5f, 0.f}; // × 0.001 per step
};

// Slow drift from Perlin noise (only when both amplitudes are non-zero).
struct NoiseModule {
    HH_RECORD_TYPE(NoiseModule);
    float MaxJitter = 0.f;  // random phase 0..MaxJitter per step
    float NoiseSpeed = 1.f; // noise time per game second
    Platform::Vector3 PosNoiseAmplitude{0.f}; // / 1000
    Platform::Vector3 RotNoiseAmplitude{0.f}; // / 10
};

struct EquipmentMotionState {
    HH_RECORD_TYPE(EquipmentMotionState);
    Spring::Data PositionSpring;
    Spring::Data RotationSpring;
    bool HasEntryOffset = false;
    float EntryOffsetDuration = 1.f;      // seconds the entry offset lasts
    float LerpToDefaultOffestSpeed = 2.f; // per second, entry offset -> normal offset
    OffsetModule EntryOffset;
    OffsetModule Offset;
    BobModule Bob;
    NoiseModule Noise;
    SpringForce EnterForce, ExitForce;       // rotation kicks at the state's start and end
    SpringForce PosEnterForce, PosExitForce; // position kicks at the state's start and end
};

class EquipmentPhysics : public FPEquipmentComponent {
    HH_COMPONENT(EquipmentPhysics)
public:
    struct BaseSettings {
        HH_RECORD_TYPE(BaseSettings);
        Platform::Vector3 PivotPosition{-0.006f, -0.1715f, 0.4f}; // pivot in the rig, metres
        Platform::Vector3 BasePosOffset{0.f};                     // root offset, metres
        Platform::Vector3 BaseRotOffset{0.f};                     // root offset, degrees
    };
    struct InputModule {
        HH_RECORD_TYPE(InputModule);
        float LookInputMultiplier = 1.f;
        float MaxLookInput = 20.f; // longest look input used for sway
    };
    struct SwayModule {
        HH_RECORD_TYPE(SwayModule);
        bool Enabled = true;
        float AimMultiplier = 0.2f; // sway while aiming
        Platform::Vector3 LookPositionSway{0.f}, LookRotationSway{0.f}, FallSway{0.f};
        Platform::Vector3 StrafePositionSway{0.f}, StrafeRotationSway{0.f};
        SpringForce JumpForce; // rotation, × 0.01
    };
    struct FallImpactModule {
        HH_RECORD_TYPE(FallImpactModule);
        bool Enabled = true; // false: a landing does not kick the item
        SpringForce PositionForce, RotationForce;
    };
    struct StepForceModule {
        HH_RECORD_TYPE(StepForceModule);
        bool Enabled = true;
        SpringForce PositionForce, RotationForce; // × 0.0001 and × 0.01
    };

    BaseSettings GeneralSettings;
    InputModule Input;
    SwayModule Sway;
    FallImpactModule FallImpact;
    StepForceModule WalkStepForce, CrouchStepForce, RunStepForce;
    EquipmentMotionState IdleState, WalkState, RunState, AimState, CrouchState;
};

} // namespace Ordvane
