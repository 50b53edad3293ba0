#pragma once
// Moves the held first-person item: two springs (local position and local Euler angles) on the
// arms rig's "Pivot" take forces from the player's motion state every physics step — state
// offsets, step bob, look and strafe sway, noise, step and landing kicks — and from weapon
// recoil (WeaponRecoil pushes PositionSpring/RotationSpring directly). Lives on the rig object
// beside the EquipmentHandler; at creation it inserts "Root" above "Pivot" (the item's base
// offset) and keeps "Model" below it. Springs step in FixedUpdate and write in Update.
#include "framework/camera/Spring.h"
#include "framework/core/LivingEntityComponent.h"

#include <memory>

namespace Ordvane {

class EquipmentHandler;
class EquipmentPhysics;
struct EquipmentMotionState;

class EquipmentPhysicsHandler : public PlayerComponent {
    HH_COMPONENT(EquipmentPhysicsHandler)
public:
    struct GeneralSettings {
        HH_RECORD_TYPE(GeneralSettings);
        float SpringLerpSpeed = 25.f;   // output smoothing per second
        float PositionBobOffset = 0.f;  // bob phase offsets, radians
        float RotationBobOffset = 0.5f;
        float SpringForceMultiplier = 1.f; // scales the whole state force
    };

    // Both drive the pivot; rebuilt at every item change (null before the rig is set up).
    Spring* PositionSpring() const { return m_PositionSpring.get(); }
    Spring* RotationSpring() const { return m_RotationSpring.get(); }
    // Zeroes both springs and the state force, puts the pivot at rest and forgets the state.
    void ResetSpring();

    // Read-outs for the HUD-less tests and the run report.
    const EquipmentMotionState* CurrentState() const { return m_CurrentState; }
    EquipmentPhysics* CurrentPhysics() const { return m_EquipmentPhysics.get(); }
    Platform::Transform* Pivot() const { return m_Pivot.get(); }
    Platform::Transform* Root() const { return m_Root.get(); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSelected(bool selected);
    void OnUseEnd();
    void OnFallImpact(float impactSpeed);
    void OnStepTaken();
    void OnDeath() { ResetSpring(); }
    void OnJump();

    void ChangeState(const EquipmentMotionState* state);
    void AddOffset(const EquipmentMotionState& state, float dt);
    void AddBob(const EquipmentMotionState& state);
    void AddSway(float dt);
    void AddNoise(const EquipmentMotionState& state);
    bool Active(int which) const;
    float SqrSpeed() const;

    GeneralSettings m_GeneralSettings;

    std::unique_ptr<Spring> m_PositionSpring, m_RotationSpring;
    Platform::Ref<EquipmentHandler> m_FPHandler;
    Platform::Ref<Platform::Transform> m_Pivot, m_Model, m_Root;
    Platform::Ref<Ordvane::Player> m_ListenedPlayer;
    Platform::Vector3 m_OriginalRootPosition{0.f};
    Platform::Quaternion m_OriginalRootRotation{1.f, 0.f, 0.f, 0.f};
    Platform::Vector3 m_ModelOriginalPos{0.f};
    Platform::Vector2 m_LookInput{0.f};
    Platform::Vector3 m_SwayVelocity{0.f};
    const EquipmentMotionState* m_CurrentState = nullptr; // points into m_EquipmentPhysics
    Platform::Ref<EquipmentPhysics> m_EquipmentPhysics;
    float m_ChangeToDefaultOffestTime = 0.f;
    float m_LerpedOffset = 0.f; // 0..1
    Platform::Vector3 m_StatePosition{0.f}, m_StateRotation{0.f};
    int m_LastFootDown = 0;     // 0 or 1, flips at every step
    float m_CurrentBobParam = 0.f; // radians
    bool m_Ready = false;       // rig found; false keeps the component inert
};

} // namespace Ordvane
