/*
 * Chooses where and at which heading a player appears. Awake gathers the candidate transforms
 * once, and GetRandomSpawnPoint draws from that list and passes its pick through GroundedPoint.
 * The heading is drawn separately and has no link to the chosen transform.
 */
#include "framework/flow/PlayerSpawnPoints.h"

#include "platform/math/Random.h"
#include "platform/physics/Physics.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(PlayerSpawnPoints, Platform::Behaviour)
void PlayerSpawnPoints::RegisterType(Platform::TypeBuilder<PlayerSpawnPoints>& t)
{
    t.Field("m_MaxVerticalRaycast", &PlayerSpawnPoints::m_MaxVerticalRaycast).Range(0, 1000).Unit("m");
    t.Field("m_GroundLayerMask", &PlayerSpawnPoints::m_GroundLayerMask).Unbounded("a layer mask: any bits");
}

void PlayerSpawnPoints::Awake()
{
    m_Spawnpoints.clear();
    for (Platform::Transform* t : GetComponentsInChildren<Platform::Transform>(true))
        m_Spawnpoints.emplace_back(t);
}

Platform::Vector3 PlayerSpawnPoints::GroundedPoint(const Platform::Transform* spawn) const
{
    const Platform::Vector3 up = transform()->up();
    Platform::RayHit hit;
    // The ray runs along this object's own down axis, so tilting the object tilts the drop. A zero
    // mask skips the ray.
    if (m_GroundLayerMask != 0
        && Platform::Physics::Raycast(spawn->position(), -up, hit, m_MaxVerticalRaycast, m_GroundLayerMask,
            Platform::QueryTriggerInteraction::Ignore))
        return hit.point + up * 0.1f;
    return spawn->position();
}

Platform::Vector3 PlayerSpawnPoints::GetRandomSpawnPoint()
{
    // Dead references must go before the draw, because GroundedPoint dereferences whatever is
    // picked.
    std::erase_if(m_Spawnpoints, [](const auto& t) { return t.IsNull(); });
    if (m_Spawnpoints.empty())
        return Platform::Vector3(0.f);
    // The upper bound is exclusive: with 3 points the index is 0, 1 or 2.
    const int index = Platform::Random::Range(0, static_cast<int>(m_Spawnpoints.size()));
    return GroundedPoint(m_Spawnpoints[static_cast<size_t>(index)].get());
}

Platform::Quaternion PlayerSpawnPoints::GetRandomRotation()
{
    const int degrees = Platform::Random::Range(0, 360);
    return Platform::Math::AngleAxis(static_cast<float>(degrees), Platform::Math::Up());
}

} // namespace Ordvane
