/*
 * Registers the terrain component and checks its data in Awake. An inconsistent weight map is only
 * logged and kept; the methods that read the weights test validity again.
 */
#include "framework/surfaces/Terrain.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace Ordvane {

HH_REGISTER_COMPONENT(Terrain, Platform::Component)
void Terrain::RegisterType(Platform::TypeBuilder<Terrain>& t) { t.Field("m_TerrainData", &Terrain::m_TerrainData); }

Platform::Collider* Terrain::collider() const { return GetComponent<Platform::Collider>(); }

Platform::Vector3 Terrain::GetPosition() const { return transform()->position(); }

void Terrain::Awake()
{
    const TerrainData& d = m_TerrainData;
    // A terrain without layers has no weights to check, so it passes silently although IsValid()
    // is false.
    if (d.m_TerrainLayers.empty() || d.IsValid())
        return;
    // Negative dimensions count as 0 here, so the size_t product cannot wrap to a huge number.
    const size_t needed = static_cast<size_t>(std::max(d.m_AlphamapWidth, 0)) *
                          static_cast<size_t>(std::max(d.m_AlphamapHeight, 0)) * d.m_TerrainLayers.size();
    Platform::Log::Errorf("[Terrain] - '{}' has {} layer weights and size {}x{} m; a {}x{} map of {} layers needs {} "
                          "and the size must be positive. Its hits resolve to the default surface.",
                          name(), d.m_Alphamaps.size(), d.m_Size.x, d.m_Size.z, d.m_AlphamapWidth, d.m_AlphamapHeight,
                          d.m_TerrainLayers.size(), needed);
}

} // namespace Ordvane
