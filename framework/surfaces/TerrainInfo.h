#pragma once
// What the surface manager keeps of one terrain: its position when cached, its data and its
// texture layers. Rebuilt on every scene load, so a terrain moved during play keeps the
// position it had then. The data is read through the terrain, which owns it.
#include "framework/surfaces/Terrain.h"

#include <memory>
#include <vector>

namespace Ordvane {

class TerrainInfo {
public:
    explicit TerrainInfo(const Terrain* terrain);

    // Diffuse texture of layer `i`; null when there are no layers or i is outside them.
    const std::shared_ptr<Platform::Texture2D>& GetSplatmapPrototypeId(int i) const;
    // The terrain's layer weights (TerrainData::GetAlphamaps); empty once the terrain is gone.
    std::vector<float> GetAlphamaps(int x, int y, int width, int height) const;

    // Weight-map cell under a world point: x and z from the offset to Position over the size
    // times the map size, truncated, then clamped into the map (a point on the far edge, or a
    // little past it through float error, reads the last cell). False without usable data.
    bool GetCellAt(const Platform::Vector3& worldPoint, int& x, int& z) const;
    // Layer with the largest weight in that cell (the first on ties, 0 when all are 0); -1
    // without usable data.
    int GetDominantLayerAt(const Platform::Vector3& worldPoint) const;
    // That layer's diffuse texture; null when none.
    const std::shared_ptr<Platform::Texture2D>& GetTextureAt(const Platform::Vector3& worldPoint) const;

    const TerrainData* Data() const;

    Platform::Vector3 Position{0.f}; // the terrain's origin corner when cached, world metres

private:
    Platform::Ref<Terrain> m_Terrain;
    std::vector<TerrainLayer> m_Layers;
};

} // namespace Ordvane
