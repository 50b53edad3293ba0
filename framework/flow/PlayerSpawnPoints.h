#pragma once
// Where the player respawns: the transforms of this object and all its children (gathered on
// creation). A chosen point is dropped onto the ground below it when ground lies within
// m_MaxVerticalRaycast metres (0.1 above the hit), else used as placed.
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace Ordvane {

class PlayerSpawnPoints : public Platform::Behaviour {
    HH_COMPONENT(PlayerSpawnPoints)
public:
    // Uniform among the spawn points; the zero vector when there are none.
    Platform::Vector3 GetRandomSpawnPoint();
    // A turn about world up by a whole number of degrees, 0..359.
    static Platform::Quaternion GetRandomRotation();
    // The drop of one spawn point onto the ground (see above).
    Platform::Vector3 GroundedPoint(const Platform::Transform* spawn) const;

    const std::vector<Platform::Ref<Platform::Transform>>& Spawnpoints() const { return m_Spawnpoints; }

    void Awake() override;

private:
    float m_MaxVerticalRaycast = 2.f;  // metres
    uint32_t m_GroundLayerMask = 0;     // none by default: no drop
    std::vector<Platform::Ref<Platform::Transform>> m_Spawnpoints;
};

} // namespace Ordvane
