/*
 * Turns a world point into the texture of the strongest terrain layer there: point to weight-map
 * cell, cell to dominant layer, layer to texture. Position and the layer list are copies taken in
 * the constructor, while weights and sizes are read live through the terrain reference, so once
 * the terrain is gone GetTextureAt finds no cell and returns null.
 */
#include "framework/surfaces/TerrainInfo.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

namespace {
// Gives the methods that return a reference an object to refer to when there is no texture; a
// temporary would dangle.
const std::shared_ptr<Platform::Texture2D> kNoTexture;
}

TerrainInfo::TerrainInfo(const Terrain* terrain)
{
    if (!Platform::IsAlive(terrain))
        return;
    m_Terrain = const_cast<Terrain*>(terrain);
    Position = terrain->GetPosition();
    m_Layers = terrain->terrainData().m_TerrainLayers;
}

const TerrainData* TerrainInfo::Data() const { return m_Terrain ? &m_Terrain->terrainData() : nullptr; }

const std::shared_ptr<Platform::Texture2D>& TerrainInfo::GetSplatmapPrototypeId(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_Layers.size()))
        return kNoTexture;
    return m_Layers[static_cast<size_t>(i)].m_DiffuseTexture;
}

std::vector<float> TerrainInfo::GetAlphamaps(int x, int y, int width, int height) const
{
    const TerrainData* data = Data();
    return data ? data->GetAlphamaps(x, y, width, height) : std::vector<float>();
}

bool TerrainInfo::GetCellAt(const Platform::Vector3& worldPoint, int& x, int& z) const
{
    const TerrainData* data = Data();
    if (!data || !data->IsValid())
        return false;
    // With Position.x 10, a width of 40 m and 2 cells, a point at x = 35 gives 25 / 40 * 2 = 1.25,
    // so cell 1.
    const float u = (worldPoint.x - Position.x) / data->m_Size.x * static_cast<float>(data->m_AlphamapWidth);
    const float v = (worldPoint.z - Position.z) / data->m_Size.z * static_cast<float>(data->m_AlphamapHeight);
    // Clamping would not remove a NaN, and converting NaN to int is undefined.
    if (!std::isfinite(u) || !std::isfinite(v))
        return false;
    // Clamp in float first: a far-off point must not overflow the integer conversion.
    x = static_cast<int>(std::clamp(u, 0.f, static_cast<float>(data->m_AlphamapWidth - 1)));
    z = static_cast<int>(std::clamp(v, 0.f, static_cast<float>(data->m_AlphamapHeight - 1)));
    return true;
}

int TerrainInfo::GetDominantLayerAt(const Platform::Vector3& worldPoint) const
{
    int x = 0;
    int z = 0;
    if (!GetCellAt(worldPoint, x, z))
        return -1;
    const TerrainData* data = Data();
    int best = 0;
    // GetCellAt succeeded, so the data is valid and layer 0 exists.
    float bestWeight = data->GetWeight(x, z, 0);
    for (int layer = 1; layer < data->alphamapLayers(); ++layer) {
        const float w = data->GetWeight(x, z, layer);
        if (w > bestWeight) {
            best = layer;
            bestWeight = w;
        }
    }
    return best;
}

const std::shared_ptr<Platform::Texture2D>& TerrainInfo::GetTextureAt(const Platform::Vector3& worldPoint) const
{
    const int layer = GetDominantLayerAt(worldPoint);
    return layer < 0 ? kNoTexture : GetSplatmapPrototypeId(layer);
}

} // namespace Ordvane
