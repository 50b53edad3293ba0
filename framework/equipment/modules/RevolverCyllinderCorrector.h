#pragma once
// Keeps a revolver's cylinder in step with its shots: RotationDelay seconds after each round
// fired the cylinder turns by RotationPerShot (Euler degrees), eased by RotationSpeed per
// second, and a reload sets it back to its rest pose. One turn routine runs at a time: a shot
// during a turn first snaps the cylinder to the turn's target, so turns add up exactly and
// never fall short. The cylinder is a part below the rig's armature found by name; its pose is
// written after all updates of every frame while this weapon is held. The cartridges and moving
// parts of EquipmentCorrector work as on any firearm.
#include "framework/equipment/modules/EquipmentCorrector.h"
#include "platform/scene/Routine.h"

namespace Ordvane {

class RevolverCyllinderCorrector : public EquipmentCorrector {
    HH_COMPONENT(RevolverCyllinderCorrector)
public:
    struct CyllinderCorrector {
        HH_RECORD_TYPE(CyllinderCorrector);
        std::string CyllinderBoneName;
        Platform::Vector3 RotationPerShot{0.f}; // Euler degrees per round fired
        float RotationDelay = 0.5f;             // seconds after the shot
        float RotationSpeed = 1.f;              // share of the remaining turn per second (× frame time, ≤ 1)
        float ReloadResetCyllinderDelay = 0.f;  // seconds after a reload starts
    };

    // The cylinder's offset from its rest pose and the offset being turned to.
    Platform::Vector3 CyllinderRotation() const { return m_CyllinderRot; }
    Platform::Vector3 TargetRotation() const { return m_NewCyllinderRot; }
    Platform::Transform* Cyllinder() const { return m_Cyllinder.get(); }

    void Start() override;
    void LateUpdate() override;

protected:
    void OnAmmoChanged(const EquipmentItem::AmmoInfo& info) override;
    void OnReloadStart() override;

private:
    Platform::Routine Turn();
    Platform::Routine ResetAfterReload();

    CyllinderCorrector m_CyllinderCorrector;
    Platform::Ref<Platform::Transform> m_Cyllinder;
    Platform::Quaternion m_RestRotation{1.f, 0.f, 0.f, 0.f};
    Platform::Vector3 m_CyllinderRot{0.f}, m_NewCyllinderRot{0.f};
    int m_LastAmmoAmount = 0;
    Platform::RoutineHandle m_TurnRoutine;
    bool m_Turning = false;     // a turn routine runs
    bool m_TurnWaiting = false; // ... and is still in its RotationDelay
};

} // namespace Ordvane
