/*
 * Stores the layer weights as one flat list and reads, copies or replaces them by cell. Both
 * readers go through IsValid() before indexing, so the list length has to match width × height ×
 * layers at every read; SetAlphamaps checks the same product before it changes anything.
 */
#include "framework/surfaces/TerrainData.h"

#include "platform/core/Log.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::TerrainLayer, RegisterTerrainLayerFields)
{
    r.Field("m_DiffuseTexture", &TerrainLayer::m_DiffuseTexture);
}

HH_REGISTER_RECORD(Ordvane::TerrainData, RegisterTerrainDataFields)
{
    r.Field("m_Size", &TerrainData::m_Size).Range(0.001, 100000).Unit("m");
    r.Field("m_AlphamapWidth", &TerrainData::m_AlphamapWidth).Range(0, 4096).Unit("cells");
    r.Field("m_AlphamapHeight", &TerrainData::m_AlphamapHeight).Range(0, 4096).Unit("cells");
    r.Field("m_TerrainLayers", &TerrainData::m_TerrainLayers);
    r.Field("m_Alphamaps", &TerrainData::m_Alphamaps).Range(0, 1).Unit("weight");
}

bool TerrainData::IsValid() const
{
    if (m_AlphamapWidth <= 0 || m_AlphamapHeight <= 0 || m_TerrainLayers.empty())
        return false;
    // Written as negated comparisons so that NaN fails too, since TerrainInfo::GetCellAt divides
    // by both sizes. The height m_Size.y is not checked.
    if (!(m_Size.x > 0.f) || !(m_Size.z > 0.f))
        return false;
    const size_t expected = static_cast<size_t>(m_AlphamapWidth) * static_cast<size_t>(m_AlphamapHeight) *
                            m_TerrainLayers.size();
    return m_Alphamaps.size() == expected;
}

std::vector<float> TerrainData::GetAlphamaps(int x, int y, int width, int height) const
{
    // Comparing with m_AlphamapWidth - x rather than adding x + width keeps the test free of
    // integer overflow for huge blocks.
    if (!IsValid() || x < 0 || y < 0 || width <= 0 || height <= 0 || width > m_AlphamapWidth - x ||
        height > m_AlphamapHeight - y)
        return {};
    const size_t layers = m_TerrainLayers.size();
    std::vector<float> out;
    out.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * layers);
    for (int row = y; row < y + height; ++row) {
        // The cells of a row are contiguous, so each row is copied in one run. With 4 columns and
        // 3 layers, cell (1, 2) starts at (2 * 4 + 1) * 3 = 27, and a block 2 wide copies entries
        // 27 to 32.
        const size_t first = (static_cast<size_t>(row) * static_cast<size_t>(m_AlphamapWidth) + static_cast<size_t>(x)) * layers;
        out.insert(out.end(), m_Alphamaps.begin() + static_cast<std::ptrdiff_t>(first),
                   m_Alphamaps.begin() + static_cast<std::ptrdiff_t>(first + static_cast<size_t>(width) * layers));
    }
    return out;
}

float TerrainData::GetWeight(int x, int y, int layer) const
{
    if (!IsValid() || x < 0 || y < 0 || layer < 0 || x >= m_AlphamapWidth || y >= m_AlphamapHeight ||
        layer >= alphamapLayers())
        return 0.f;
    const size_t cell = static_cast<size_t>(y) * static_cast<size_t>(m_AlphamapWidth) + static_cast<size_t>(x);
    return m_Alphamaps[cell * m_TerrainLayers.size() + static_cast<size_t>(layer)];
}

bool TerrainData::SetAlphamaps(int width, int height, std::vector<float> weights)
{
    // The layer count comes from m_TerrainLayers, so the layers must be set first; with none,
    // expected is 0 and every map is refused.
    const size_t expected = width > 0 && height > 0
                                ? static_cast<size_t>(width) * static_cast<size_t>(height) * m_TerrainLayers.size()
                                : 0;
    if (expected == 0 || weights.size() != expected) {
        Platform::Log::Errorf("[TerrainData] - A {}x{} weight map of {} layers needs {} weights, not {}.", width, height,
                              m_TerrainLayers.size(), expected, weights.size());
        return false;
    }
    m_AlphamapWidth = width;
    m_AlphamapHeight = height;
    m_Alphamaps = std::move(weights);
    return true;
}

} // namespace Ordvane
