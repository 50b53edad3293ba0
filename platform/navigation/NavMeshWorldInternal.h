#pragma once
// Engine side of navigation: the mesh, its tile cache, the query object and the crowd; carves
// obstacles and moves agents once per frame (OnAfterUpdate). Internal to platform/navigation.
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/scene/Engine.h"

#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

class dtCrowd;

namespace Platform {

class NavMeshAgent;
class NavMeshObstacle;

class NavMeshWorld final : public EngineSystem {
public:
    NavMeshWorld();
    ~NavMeshWorld() override;
    // The current world's navigation (Navigation::Install makes it, platform/scene/World.h owns
    // it); null when none is installed.
    static NavMeshWorld* Get();

    bool Build(const NavMeshSettings& settings);
    bool HasMesh() const { return m_Data != nullptr; }
    // Agents holding a crowd slot.
    int CrowdAgentCount() const;
    const NavMeshSettings& settings() const { return m_Settings; }

    void Register(NavMeshAgent* a);
    void Unregister(NavMeshAgent* a);
    void Register(NavMeshObstacle* o);
    void Unregister(NavMeshObstacle* o);

    // Nearest polygon to `p` within the half extents; false when none.
    bool Nearest(const Vector3& p, const Vector3& halfExtents, dtPolyRef& ref, Vector3& onMesh) const;
    bool Path(const Vector3& from, const Vector3& to, NavMeshPath& path) const;
    void ApplyObstacles();

    bool AgentSetTarget(NavMeshAgent* a, const Vector3& target);
    void AgentStop(NavMeshAgent* a);
    bool AgentWarp(NavMeshAgent* a, const Vector3& p);
    void AgentReset(NavMeshAgent* a);

    void OnAfterUpdate() override;

private:
    void JoinCrowd(NavMeshAgent* a);
    void LeaveCrowd(NavMeshAgent* a);
    void Carve(NavMeshObstacle* o);
    void Uncarve(NavMeshObstacle* o);
    void UpdateAgentState(NavMeshAgent* a);
    // Nearest mesh point to an agent's target, trying the polygon of its last target first.
    bool NearestTarget(NavMeshAgent* a, const Vector3& target, dtPolyRef& ref, Vector3& onMesh) const;

    // The last few nearest-polygon answers; forgotten whenever the mesh may change (a build, an
    // obstacle pass once per frame).
    void ForgetNearest() const;
    struct NearestMemo {
        Vector3 p{0.f}, ext{0.f};
        dtPolyRef ref = 0;
        Vector3 onMesh{0.f};
        bool used = false;
    };
    static constexpr int NearestMemoSize = 4;
    mutable NearestMemo m_NearestMemo[NearestMemoSize];
    mutable int m_NearestNext = 0;

    NavMeshSettings m_Settings;
    std::unique_ptr<NavMeshData> m_Data;
    dtNavMeshQuery* m_Query = nullptr;
    dtCrowd* m_Crowd = nullptr;
    dtQueryFilter m_Filter;
    std::vector<NavMeshAgent*> m_Agents;       // registration order: the crowd's order
    std::vector<NavMeshObstacle*> m_Obstacles;
};

} // namespace Platform
