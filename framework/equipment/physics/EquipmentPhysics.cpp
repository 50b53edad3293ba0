#include "framework/equipment/physics/EquipmentPhysics.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::OffsetModule, RegisterOffsetModuleFields)
{
    r.Field("Enabled", &OffsetModule::Enabled);
    r.Field("PositionOffset", &OffsetModule::PositionOffset);
    r.Field("RotationOffset", &OffsetModule::RotationOffset);
}
HH_REGISTER_RECORD(Ordvane::BobModule, RegisterBobModuleFields)
{
    r.Field("Enabled", &BobModule::Enabled);
    r.Field("PositionAmplitude", &BobModule::PositionAmplitude);
    r.Field("RotationAmplitude", &BobModule::RotationAmplitude);
}
HH_REGISTER_RECORD(Ordvane::NoiseModule, RegisterNoiseModuleFields)
{
    r.Field("MaxJitter", &NoiseModule::MaxJitter);
    r.Field("NoiseSpeed", &NoiseModule::NoiseSpeed).Range(0, 1000).Unit("1/s");
    r.Field("PosNoiseAmplitude", &NoiseModule::PosNoiseAmplitude);
    r.Field("RotNoiseAmplitude", &NoiseModule::RotNoiseAmplitude);
}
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
HH_REGISTER_RECORD(Ordvane::EquipmentPhysics::BaseSettings, RegisterEquipmentPhysicsBaseFields)
{
    using S = EquipmentPhysics::BaseSettings;
    r.Field("PivotPosition", &S::PivotPosition);
    r.Field("BasePosOffset", &S::BasePosOffset);
    r.Field("BaseRotOffset", &S::BaseRotOffset);
}
HH_REGISTER_RECORD(Ordvane::EquipmentPhysics::InputModule, RegisterEquipmentPhysicsInputFields)
{
    r.Field("LookInputMultiplier", &EquipmentPhysics::InputModule::LookInputMultiplier).Range(0, 100).Unit("factor");
    r.Field("MaxLookInput", &EquipmentPhysics::InputModule::MaxLookInput);
}
HH_REGISTER_RECORD(Ordvane::EquipmentPhysics::SwayModule, RegisterEquipmentPhysicsSwayFields)
{
    using S = EquipmentPhysics::SwayModule;
    r.Field("Enabled", &S::Enabled);
    r.Field("AimMultiplier", &S::AimMultiplier).Range(0, 10).Unit("factor");
    r.Field("LookPositionSway", &S::LookPositionSway);
    r.Field("LookRotationSway", &S::LookRotationSway);
    r.Field("FallSway", &S::FallSway);
    r.Field("StrafePositionSway", &S::StrafePositionSway);
    r.Field("StrafeRotationSway", &S::StrafeRotationSway);
    r.Field("JumpForce", &S::JumpForce);
}
HH_REGISTER_RECORD(Ordvane::EquipmentPhysics::FallImpactModule, RegisterEquipmentPhysicsFallFields)
{
    using S = EquipmentPhysics::FallImpactModule;
    r.Field("Enabled", &S::Enabled);
    r.Field("PositionForce", &S::PositionForce);
    r.Field("RotationForce", &S::RotationForce);
}
HH_REGISTER_RECORD(Ordvane::EquipmentPhysics::StepForceModule, RegisterEquipmentPhysicsStepFields)
{
    using S = EquipmentPhysics::StepForceModule;
    r.Field("Enabled", &S::Enabled);
    r.Field("PositionForce", &S::PositionForce);
    r.Field("RotationForce", &S::RotationForce);
}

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
