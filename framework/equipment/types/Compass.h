#pragma once
// A pocket compass: its rose turns against the player's heading so it keeps pointing north
// (the world manager's north, or world +z without one). Runs in LateUpdate, after the player's
// turn of this frame and after the animator has posed the rose.
#include "framework/equipment/types/EquipmentItem.h"

namespace Ordvane {

class Compass final : public EquipmentItem {
    HH_COMPONENT(Compass)
public:
    void Start() override;
    void LateUpdate() override;

    Platform::Transform* Rose() const { return m_CompassRose.get(); }
    Platform::Vector3 CurrentRoseRotation() const { return m_CurrentRoseRotation; }

private:
    std::string m_CompassRoseBoneName = "Rose";
    Platform::Vector3 m_CompassRoseRotationAxis{0.f, 1.f, 0.f}; // local Euler axis the rose turns about

    Platform::Ref<Platform::Transform> m_CompassRose;
    Platform::Vector3 m_RoseRestEuler{0.f};   // the rose's pose when nothing animates it
    Platform::Vector3 m_CurrentRoseRotation{0.f};
    Platform::Vector3 m_NorthDirection{0.f, 0.f, 1.f};
};

} // namespace Ordvane
