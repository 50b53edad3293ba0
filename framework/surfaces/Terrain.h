#pragma once
// A terrain in the scene: its data (layers and weight map) placed at this object's position,
// the terrain's origin corner, extending along +x and +z by the data's size (rotation and
// scale are not applied, as for height-field terrains). A collider on the same object is the
// terrain's collider: hits on it resolve their surface from the weight map. The house has no
// terrain; outdoor scenes may.
#include "framework/surfaces/TerrainData.h"
#include "platform/scene/Component.h"

namespace Platform {
class Collider;
}

namespace Ordvane {

class Terrain : public Platform::Component {
    HH_COMPONENT(Terrain)

public:
    TerrainData& terrainData() { return m_TerrainData; }
    const TerrainData& terrainData() const { return m_TerrainData; }
    // The first collider on this object, or null (then hits never reach the terrain's layers).
    Platform::Collider* collider() const;
    Platform::Vector3 GetPosition() const;

    // Logs a weight map that does not fit its size and layers.
    void Awake() override;

private:
    TerrainData m_TerrainData;
};

} // namespace Ordvane
