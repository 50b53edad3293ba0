/*
 * Registers the motion settings of a first-person item field by field, with a range and unit where
 * one applies. The nested records come first and the component that holds them last. The unit
 * texts mirror the factors EquipmentPhysicsHandler multiplies by, so a factor changed there needs
 * its text changed here.
 */
#include "framework/equipment/physics/EquipmentPhysics.h"

namespace Ordvane {

// A PositionOffset of 10 becomes 0.001 per physics step and a RotationOffset of 10 becomes 0.2,
// both before the handler's SpringForceMultiplier.
HH_REGISTER_RECORD(Ordvane::OffsetModule, RegisterOffsetModuleFields)
{
    r.Field("Enabled", &OffsetModule::Enabled);
    r.Field("PositionOffset", &OffsetModule::PositionOffset).Range(-1000, 1000).Unit("× 0.0001 per step");
    r.Field("RotationOffset", &OffsetModule::RotationOffset).Range(-1000, 1000).Unit("× 0.02 per step");
}
// The amplitude is the peak of a cosine: 100 swings between -0.001 and 0.001 per step in position,
// and between -0.1 and 0.1 in rotation.
HH_REGISTER_RECORD(Ordvane::BobModule, RegisterBobModuleFields)
{
    r.Field("Enabled", &BobModule::Enabled);
    r.Field("PositionAmplitude", &BobModule::PositionAmplitude).Range(-1000, 1000).Unit("× 1e-5 per step");
    r.Field("RotationAmplitude", &BobModule::RotationAmplitude).Range(-1000, 1000).Unit("× 0.001 per step");
}
// MaxJitter is drawn anew each step, so a larger value makes the motion jump about instead of
// drifting. A centred noise sample of 0.3 with amplitude 2 gives 0.0006 in position and 0.06 in
// rotation.
HH_REGISTER_RECORD(Ordvane::NoiseModule, RegisterNoiseModuleFields)
{
    r.Field("MaxJitter", &NoiseModule::MaxJitter).Range(0, 1000).Unit("noise phase");
    r.Field("NoiseSpeed", &NoiseModule::NoiseSpeed).Range(0, 1000).Unit("1/s");
    r.Field("PosNoiseAmplitude", &NoiseModule::PosNoiseAmplitude).Range(-1000, 1000).Unit("× 0.001");
    r.Field("RotNoiseAmplitude", &NoiseModule::RotNoiseAmplitude).Range(-1000, 1000).Unit("× 0.1");
}
// The four enter and exit forces reach the springs without a scale factor, unlike the offset, bob
// and noise values beside them.
HH_REGISTER_RECORD(Ordvane::EquipmentMotionState, RegisterEquipmentMotionStateFields)
{
    using S = EquipmentMotionState;
    r.Field("PositionSpring", &S::PositionSpring);
    r.Field("RotationSpring", &S::RotationSpring);
    r.Field("HasEntryOffset", &S::HasEntryOffset);
    r.Field("EntryOffsetDuration", &S::EntryOffsetDuration).Range(0, 60).Unit("s");
    r.Field("LerpToDefaultOffestSpeed", &S::LerpToDefaultOffestSpeed).Range(0, 1000).Unit("1/s");
    r.Field("EntryOffset", &S::EntryOffset);
    r.Field("Offset", &S::Offset);
    r.Field("Bob", &S::Bob);
    r.Field("Noise", &S::Noise);
    r.Field("EnterForce", &S::EnterForce);
    r.Field("ExitForce", &S::ExitForce);
    r.Field("PosEnterForce", &S::PosEnterForce);
    r.Field("PosExitForce", &S::PosExitForce);
}
// PivotPosition sets the point the springs turn about, while the two base offsets move the root
// above it and so carry the whole model along.
HH_REGISTER_RECORD(Ordvane::EquipmentPhysics::BaseSettings, RegisterEquipmentPhysicsBaseFields)
{
    using S = EquipmentPhysics::BaseSettings;
    r.Field("PivotPosition", &S::PivotPosition).Range(-10, 10).Unit("m");
    r.Field("BasePosOffset", &S::BasePosOffset).Range(-10, 10).Unit("m");
    r.Field("BaseRotOffset", &S::BaseRotOffset).Range(-360, 360).Unit("degrees");
}
// The multiplier is applied before the limit, so raising it makes the limit bite sooner.
HH_REGISTER_RECORD(Ordvane::EquipmentPhysics::InputModule, RegisterEquipmentPhysicsInputFields)
{
    r.Field("LookInputMultiplier", &EquipmentPhysics::InputModule::LookInputMultiplier).Range(0, 100).Unit("factor");
    r.Field("MaxLookInput", &EquipmentPhysics::InputModule::MaxLookInput).Range(0, 1000).Unit("look units");
}
// AimMultiplier scales the look, strafe and fall terms while aiming; JumpForce is added without
// it.
HH_REGISTER_RECORD(Ordvane::EquipmentPhysics::SwayModule, RegisterEquipmentPhysicsSwayFields)
{
    using S = EquipmentPhysics::SwayModule;
    r.Field("Enabled", &S::Enabled);
    r.Field("AimMultiplier", &S::AimMultiplier).Range(0, 10).Unit("factor");
    r.Field("LookPositionSway", &S::LookPositionSway).Range(-1000, 1000).Unit("× look input");
    r.Field("LookRotationSway", &S::LookRotationSway).Range(-1000, 1000).Unit("× look input");
    r.Field("FallSway", &S::FallSway).Range(-1000, 1000).Unit("× fall speed");
    r.Field("StrafePositionSway", &S::StrafePositionSway).Range(-1000, 1000).Unit("× strafe speed");
    r.Field("StrafeRotationSway", &S::StrafeRotationSway).Range(-1000, 1000).Unit("× strafe speed");
    r.Field("JumpForce", &S::JumpForce);
}
// Both forces are multiplied by the impact speed. At speed 10, a force of 5 gives 0.005 in
// position but 50 in rotation, so the two need very different magnitudes.
HH_REGISTER_RECORD(Ordvane::EquipmentPhysics::FallImpactModule, RegisterEquipmentPhysicsFallFields)
{
    using S = EquipmentPhysics::FallImpactModule;
    r.Field("Enabled", &S::Enabled);
    r.Field("PositionForce", &S::PositionForce);
    r.Field("RotationForce", &S::RotationForce);
}
// These kicks are fixed per step and do not grow with speed; a force of 5 gives 0.0005 in position
// and 0.05 in rotation.
HH_REGISTER_RECORD(Ordvane::EquipmentPhysics::StepForceModule, RegisterEquipmentPhysicsStepFields)
{
    using S = EquipmentPhysics::StepForceModule;
    r.Field("Enabled", &S::Enabled);
    r.Field("PositionForce", &S::PositionForce);
    r.Field("RotationForce", &S::RotationForce);
}

// The handler tells the five states apart by their addresses inside this component, so they have
// to stay distinct members even when their values are equal.
HH_REGISTER_COMPONENT(EquipmentPhysics, FPEquipmentComponent)
void EquipmentPhysics::RegisterType(Platform::TypeBuilder<EquipmentPhysics>& t)
{
    t.Field("GeneralSettings", &EquipmentPhysics::GeneralSettings);
    t.Field("Input", &EquipmentPhysics::Input);
    t.Field("Sway", &EquipmentPhysics::Sway);
    t.Field("FallImpact", &EquipmentPhysics::FallImpact);
    t.Field("WalkStepForce", &EquipmentPhysics::WalkStepForce);
    t.Field("CrouchStepForce", &EquipmentPhysics::CrouchStepForce);
    t.Field("RunStepForce", &EquipmentPhysics::RunStepForce);
    t.Field("IdleState", &EquipmentPhysics::IdleState);
    t.Field("WalkState", &EquipmentPhysics::WalkState);
    t.Field("RunState", &EquipmentPhysics::RunState);
    t.Field("AimState", &EquipmentPhysics::AimState);
    t.Field("CrouchState", &EquipmentPhysics::CrouchState);
}

} // namespace Ordvane
