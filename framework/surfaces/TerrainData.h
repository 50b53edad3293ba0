#pragma once
// Height-field terrain data as far as surfaces need it: the terrain's size and its texture
// layers with a weight map. The map has m_AlphamapWidth cells along x by m_AlphamapHeight
// cells along z, each holding one weight per layer (0..1, usually summing to 1); cell (0, 0)
// is at the terrain's origin corner. A record, written in scene data as
//     "m_TerrainData": {"m_Size": [40, 5, 40], "m_AlphamapWidth": 2, "m_AlphamapHeight": 2,
//                       "m_TerrainLayers": [{"m_DiffuseTexture": {...}}, ...],
//                       "m_Alphamaps": [w00l0, w00l1, w10l0, ...]}
// with the weights ordered by z row, then x column, then layer.
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

#include <memory>
#include <vector>

namespace Ordvane {

struct TerrainLayer {
    HH_RECORD_TYPE(TerrainLayer);
    std::shared_ptr<Platform::Texture2D> m_DiffuseTexture; // null: the layer identifies nothing
};

class TerrainData {
public:
    HH_RECORD_TYPE(TerrainData);

    int alphamapLayers() const { return static_cast<int>(m_TerrainLayers.size()); }
    // True when the weight list holds exactly width × height × layers entries and the map and
    // the size are not empty.
    bool IsValid() const;
    // Weights of the block of `width` × `height` cells from cell (x, y) (y counts along z),
    // ordered by row, column, layer. Empty when the block leaves the map or the data is invalid.
    std::vector<float> GetAlphamaps(int x, int y, int width, int height) const;
    // One weight without copying: cell (x, y), layer; 0 outside the map or for invalid data.
    float GetWeight(int x, int y, int layer) const;
    // Replaces the map: `weights` ordered as above; refused (false, logged) when its length is
    // not width × height × layers.
    bool SetAlphamaps(int width, int height, std::vector<float> weights);

    // Data -----------------------------------------------------------------------------------
    Platform::Vector3 m_Size{100.f, 30.f, 100.f}; // metres: width (x), height (y), length (z)
    int m_AlphamapWidth = 0;                      // cells along x
    int m_AlphamapHeight = 0;                     // cells along z
    std::vector<TerrainLayer> m_TerrainLayers;
    std::vector<float> m_Alphamaps;
};

} // namespace Ordvane
