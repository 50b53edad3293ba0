/*
 * Runs the navigation mesh at play time: it keeps the lists of agents and obstacles, moves the
 * agents with a Detour crowd and answers nearest-point and path queries. Each frame obstacles are
 * carved first, then agents join or are re-placed, the crowd steps, and the results are written to
 * the objects. An agent's m_CrowdIndex is its link to the crowd, with -1 meaning no slot; its
 * destination outlives that link, so a rebuild or teleport can resume it. Crowd and query point
 * into the mesh data and must be freed before it.
 */
#include "platform/navigation/NavMeshWorldInternal.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourTileCache.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {
// Crowd slots; an agent that finds none free stays out of the crowd.
constexpr int MaxAgents = 256;
constexpr int MaxPathPolys = 256;
// Half sizes of the search box: agents and their targets may lie 2 m to the side of the mesh and 4
// m above or below. Path queries below are stricter.
const Vector3 AgentExtents(2.f, 4.f, 2.f);
const Vector3 PathExtents(1.f, 2.f, 1.f);
// A target over its last polygon keeps it when it stands this close above or below it (metres):
// farther, another floor may be nearer and the full search decides.
constexpr float CachedPolyClimb = 0.5f;

Vector3 V(const float* p) { return Vector3(p[0], p[1], p[2]); }

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, float radius, float height, float speed, float accel)
{
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = accel;
    p.maxSpeed = speed;
    // Ranges scale with the body: a radius of 0.5 m looks for neighbours within 4 m and shortens
    // its path over 15 m.
    p.collisionQueryRange = radius * 8.f;
    p.pathOptimizationRange = radius * 30.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Selects avoidance set 0, the one Build tunes.
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.f;
    p.userData = const_cast<NavMeshAgent*>(&a);
    return p;
}
} // namespace

NavMeshWorld::NavMeshWorld()
{
    m_Filter.setIncludeFlags(0xffff);
    m_Filter.setExcludeFlags(0);
}

NavMeshWorld::~NavMeshWorld()
{
    // Agents and obstacles can outlive the world, so their links into the crowd and tile cache are
    // cleared before those go.
    for (NavMeshAgent* a : m_Agents)
        a->m_CrowdIndex = -1;
    for (NavMeshObstacle* o : m_Obstacles)
        o->obstacleRef = 0;
    dtFreeCrowd(m_Crowd);
    dtFreeNavMeshQuery(m_Query);
}

bool NavMeshWorld::Build(const NavMeshSettings& settings)
{
    // Agents leave while the old crowd still exists. Obstacle references are just zeroed, because
    // the cache that issued them is thrown away as a whole.
    for (NavMeshAgent* a : m_Agents)
        LeaveCrowd(a);
    for (NavMeshObstacle* o : m_Obstacles)
        o->obstacleRef = 0;
    // Crowd and query hold pointers to the old mesh, so they go before m_Data. The remembered
    // nearest points carry its polygon references and are dropped as well.
    dtFreeCrowd(m_Crowd);
    dtFreeNavMeshQuery(m_Query);
    m_Crowd = nullptr;
    m_Query = nullptr;
    m_Data.reset();
    ForgetNearest();
    m_Settings = settings;
    m_Data = NavMeshBuilder::Build(NavMeshBuilder::GatherSceneGeometry(), settings);
    // Without a mesh the lists stay intact and agents keep index -1, so a later Build can take
    // them in.
    if (!m_Data)
        return false;
    m_Query = dtAllocNavMeshQuery();
    m_Crowd = dtAllocCrowd();
    if (dtStatusFailed(m_Query->init(m_Data->navMesh, 2048)) ||
        !m_Crowd->init(MaxAgents, std::max(2.f, settings.agentRadius * 4.f), m_Data->navMesh)) {
        Log::Error("Navigation: query or crowd initialisation failed");
        dtFreeCrowd(m_Crowd);
        dtFreeNavMeshQuery(m_Query);
        m_Crowd = nullptr;
        m_Query = nullptr;
        m_Data.reset();
        return false;
    }
    // Low avoidance quality: enough for a handful of ghosts, cheap for a hundred agents.
    dtObstacleAvoidanceParams oap = *m_Crowd->getObstacleAvoidanceParams(0);
    oap.adaptiveDivs = 5;
    oap.adaptiveRings = 2;
    oap.adaptiveDepth = 1;
    m_Crowd->setObstacleAvoidanceParams(0, &oap);
    // Carve before agents join, so they are placed on the mesh as it is with the doors closed, not
    // on polygons about to be replaced.
    ApplyObstacles();
    for (NavMeshAgent* a : m_Agents)
        JoinCrowd(a);
    return true;
}

// Agents -----------------------------------------------------------------------------------------
int NavMeshWorld::CrowdAgentCount() const
{
    int n = 0;
    for (const NavMeshAgent* a : m_Agents)
        n += a->m_CrowdIndex >= 0 ? 1 : 0;
    return n;
}

void NavMeshWorld::Register(NavMeshAgent* a)
{
    // Registering twice keeps one entry; a second one would update the agent twice per frame.
    if (std::find(m_Agents.begin(), m_Agents.end(), a) == m_Agents.end())
        m_Agents.push_back(a);
    JoinCrowd(a);
}

void NavMeshWorld::Unregister(NavMeshAgent* a)
{
    LeaveCrowd(a);
    m_Agents.erase(std::remove(m_Agents.begin(), m_Agents.end(), a), m_Agents.end());
}

void NavMeshWorld::JoinCrowd(NavMeshAgent* a)
{
    // Does nothing without a crowd or when the agent already has a slot, so callers can simply try
    // again; OnAfterUpdate does so for agents still outside.
    if (!m_Crowd || a->m_CrowdIndex >= 0)
        return;
    dtPolyRef ref;
    Vector3 p;
    if (!Nearest(a->transform()->position(), AgentExtents, ref, p))
        return;
    const dtCrowdAgentParams params = ParamsOf(*a, a->m_Radius, a->m_Height, a->m_Speed, a->m_Acceleration);
    const int idx = m_Crowd->addAgent(&p.x, &params);
    if (idx < 0) {
        Log::Warning("Navigation: crowd is full; agent '" + a->name() + "' does not move");
        return;
    }
    a->m_CrowdIndex = idx;
    a->m_ParamsChanged = false;
    // The agent may have been placed away from its object. Forgetting the last written position
    // keeps the next frame from taking that for a teleport.
    a->m_Written = false;
    // A destination given before the agent had a slot, or kept through a rebuild, is searched for
    // now.
    if (a->m_HasDestination)
        AgentSetTarget(a, a->m_Destination);
}

void NavMeshWorld::LeaveCrowd(NavMeshAgent* a)
{
    if (m_Crowd && a->m_CrowdIndex >= 0)
        m_Crowd->removeAgent(a->m_CrowdIndex);
    a->m_CrowdIndex = -1;
    // The path is lost with the slot, so the next request must search anew. The destination is
    // deliberately left in place for JoinCrowd.
    a->m_Searched = false;
    a->m_Velocity = Vector3(0.f);
    a->m_HasPath = false;
    a->m_PathPending = false;
}

bool NavMeshWorld::NearestTarget(NavMeshAgent* a, const Vector3& target, dtPolyRef& ref, Vector3& onMesh) const
{
    // Most calls aim at the polygon of the last one (a target walking across a room): when the
    // target stands over that polygon, within the search's height, it is the nearest one.
    const auto cached = static_cast<dtPolyRef>(a->m_TargetPoly);
    bool over = false;
    // Rebuilding a tile changes the salt in its references, so a polygon carved away since the
    // last call fails the validity check and the full search runs.
    if (cached && m_Data->navMesh->isValidPolyRef(cached) &&
        dtStatusSucceed(m_Query->closestPointOnPoly(cached, &target.x, &onMesh.x, &over)) && over &&
        std::fabs(onMesh.y - target.y) <= CachedPolyClimb) {
        ref = cached;
        return true;
    }
    if (!Nearest(target, AgentExtents, ref, onMesh))
        return false;
    a->m_TargetPoly = ref;
    return true;
}

bool NavMeshWorld::AgentSetTarget(NavMeshAgent* a, const Vector3& target)
{
    static_assert(sizeof(dtPolyRef) <= sizeof(NavMeshAgent::m_TargetPoly), "polygon references must fit the cache");
    // Stored before the checks: an agent without a slot returns false here but still heads for
    // this target once it joins.
    a->m_Destination = target;
    a->m_HasDestination = true;
    a->m_Arrived = false;
    if (!m_Crowd || a->m_CrowdIndex < 0)
        return false;
    dtCrowdAgent* ag = m_Crowd->getEditableAgent(a->m_CrowdIndex);
    const float now = Time::time();
    // With repathDistance 1 and repathInterval 0.5, a target that moved 0.6 m within 0.2 s of the
    // last search takes the cheap way. With an interval of 0 the time test can't pass, so every
    // call searches.
    if (!a->m_IsStopped && a->m_Searched && glm::length(target - a->m_SearchedTarget) <= a->m_RepathDistance &&
        now - a->m_SearchTime < a->m_RepathInterval) {
        const unsigned char ts = ag->targetState;
        if (ts == DT_CROWDAGENT_TARGET_REQUESTING || ts == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
            ts == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
            return true; // the search under way aims close enough
        // Sliding needs a finished, valid path with a corner to steer to. An agent braking after
        // arrival is in velocity mode, so it matches neither case and falls through to a full
        // search.
        if (ts == DT_CROWDAGENT_TARGET_VALID && !ag->targetReplan && ag->ncorners > 0 &&
            ag->corridor.moveTargetPosition(&target.x, m_Query, &m_Filter)) {
            // The path's end slides to the target; the crowd reads its target from the agent.
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            ag->targetRef = ag->corridor.getLastPoly();
            return true;
        }
    }
    dtPolyRef ref;
    Vector3 p;
    if (!NearestTarget(a, target, ref, p))
        return false;
    // The target is reachable ground, but asking the crowd now would set a stopped agent moving
    // again.
    if (a->m_IsStopped)
        return true;
    // This only queues the search; the crowd works on it in its later updates, hence the pending
    // flag.
    if (!m_Crowd->requestMoveTarget(a->m_CrowdIndex, ref, &p.x))
        return false;
    a->m_PathPending = true;
    a->m_Searched = true;
    a->m_SearchedTarget = target;
    a->m_SearchTime = now;
    return true;
}

void NavMeshWorld::AgentStop(NavMeshAgent* a)
{
    if (m_Crowd && a->m_CrowdIndex >= 0) {
        const float zero[3] = {0, 0, 0};
        // Asking for zero velocity lets the agent brake within its acceleration. It also replaces
        // the crowd's move target, so resuming takes a new request.
        m_Crowd->requestMoveVelocity(a->m_CrowdIndex, zero);
    }
}

void NavMeshWorld::AgentReset(NavMeshAgent* a)
{
    a->m_HasDestination = false;
    a->m_HasPath = false;
    a->m_PathPending = false;
    a->m_RemainingDistance = 0.f;
    if (m_Crowd && a->m_CrowdIndex >= 0)
        m_Crowd->resetMoveTarget(a->m_CrowdIndex);
}

bool NavMeshWorld::AgentWarp(NavMeshAgent* a, const Vector3& position)
{
    dtPolyRef ref;
    Vector3 p;
    // Looked up before anything changes: a failed warp leaves the agent with its slot and path.
    if (!m_Crowd || !Nearest(position, AgentExtents, ref, p))
        return false;
    LeaveCrowd(a);
    // Cleared before joining, since JoinCrowd would otherwise set off again toward the old
    // destination.
    a->m_HasDestination = false;
    a->transform()->setPosition(p);
    JoinCrowd(a);
    return a->m_CrowdIndex >= 0;
}

// Copies the crowd's view of one agent into its public state and detects arrival. The agent must
// hold a slot.
void NavMeshWorld::UpdateAgentState(NavMeshAgent* a)
{
    const dtCrowdAgent* ag = m_Crowd->getAgent(a->m_CrowdIndex);
    const unsigned char ts = ag->targetState;
    a->m_PathPending = ts == DT_CROWDAGENT_TARGET_REQUESTING || ts == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                       ts == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    a->m_Velocity = V(ag->vel);
    if (!a->m_HasDestination || a->m_PathPending) {
        a->m_HasPath = false;
        return;
    }
    // Must come before the state test below: a braking agent is in velocity mode, which would read
    // as having no path. The remaining distance keeps its last value.
    if (a->m_Arrived || a->m_IsStopped) {
        a->m_HasPath = true;
        return;
    }
    if (ts != DT_CROWDAGENT_TARGET_VALID) {
        a->m_HasPath = false;
        return;
    }
    a->m_HasPath = true;
    // Adds up the legs through the known corners: 3 m to the first and 4 m on to the second gives
    // 7. The crowd knows just the next few corners, so if the last is not the path's end, the
    // straight line to the target is added.
    float d = 0.f;
    Vector3 at = V(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 c = V(&ag->cornerVerts[i * 3]);
        d += glm::length(c - at);
        at = c;
    }
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += glm::length(V(ag->targetPos) - at);
    a->m_RemainingDistance = d;
    // With a stopping distance of 1.5, a remaining 1.4 m counts as arrived and the agent brakes.
    // It stays arrived until a new target is set, even if it gets pushed away.
    if (a->m_StoppingDistance > 0.f && d <= a->m_StoppingDistance) {
        a->m_Arrived = true;
        AgentStop(a);
    }
}

// Obstacles --------------------------------------------------------------------------------------
void NavMeshWorld::Register(NavMeshObstacle* o)
{
    if (std::find(m_Obstacles.begin(), m_Obstacles.end(), o) == m_Obstacles.end())
        m_Obstacles.push_back(o);
}

void NavMeshWorld::Unregister(NavMeshObstacle* o)
{
    Uncarve(o);
    m_Obstacles.erase(std::remove(m_Obstacles.begin(), m_Obstacles.end(), o), m_Obstacles.end());
}

void NavMeshWorld::Carve(NavMeshObstacle* o)
{
    if (!m_Data)
        return;
    Transform* t = o->transform();
    // Absolute values keep the extents positive on mirrored objects.
    const Vector3 scale = glm::abs(t->lossyScale());
    const Vector3 c = t->TransformPoint(o->center());
    const Vector3 half = glm::abs(o->size()) * scale * 0.5f;
    dtObstacleRef ref = 0;
    dtStatus st;
    if (o->shape() == NavMeshObstacleShape::Box) {
        // World-aligned bounds of the turned box.
        const glm::mat3 r = glm::mat3_cast(t->rotation());
        Vector3 e(0.f);
        for (int i = 0; i < 3; ++i)
            e += glm::abs(r[i]) * half[i];
        const Vector3 mn = c - e, mx = c + e;
        st = m_Data->tileCache->addBoxObstacle(&mn.x, &mx.x, &ref);
    } else {
        // Detour places a cylinder by the centre of its base. It stays upright whatever the
        // object's rotation, and its radius is the larger of the x and z halves.
        const Vector3 base = c - Vector3(0.f, half.y, 0.f);
        st = m_Data->tileCache->addObstacle(&base.x, std::max(half.x, half.z), half.y * 2.f, &ref);
    }
    // The reference stays 0 on failure, so ApplyObstacles tries again at its next run.
    if (dtStatusFailed(st)) {
        Log::Warning("Navigation: obstacle '" + o->name() + "' could not be carved (too many obstacles)");
        return;
    }
    o->obstacleRef = ref;
    // Remembered so that ApplyObstacles can tell when the object has moved or turned.
    o->carvedPosition = t->position();
    o->carvedRotation = t->rotation();
}

void NavMeshWorld::Uncarve(NavMeshObstacle* o)
{
    // Removal is only queued; the hole closes when the cache updates its tiles. Zeroing the
    // reference makes a second call do nothing.
    if (m_Data && o->obstacleRef)
        m_Data->tileCache->removeObstacle(o->obstacleRef);
    o->obstacleRef = 0;
}

void NavMeshWorld::ApplyObstacles()
{
    if (!m_Data)
        return;
    // Carving changes the mesh: nearest answers from before it may be wrong now.
    ForgetNearest();
    for (NavMeshObstacle* o : m_Obstacles) {
        const bool want = o->isActiveAndEnabled() && o->carving();
        const bool moved = o->obstacleRef &&
                           (o->transform()->position() != o->carvedPosition || o->transform()->rotation() != o->carvedRotation);
        // A moved or changed obstacle is removed here and added again just below, in the same
        // pass; an unchanged one is left alone and costs no rebuild.
        if (o->obstacleRef && (!want || moved || o->changed()))
            Uncarve(o);
        if (want && !o->obstacleRef)
            Carve(o);
        o->clearChanged();
    }
    // One update call rebuilds at most one tile, so this repeats until the cache reports it is
    // done. Work beyond 64 rounds carries on at the next call.
    for (int i = 0; i < 64; ++i) {
        bool upToDate = false;
        m_Data->tileCache->update(0.f, m_Data->navMesh, &upToDate);
        if (upToDate)
            break;
    }
}

// Queries ----------------------------------------------------------------------------------------
bool NavMeshWorld::Nearest(const Vector3& p, const Vector3& ext, dtPolyRef& ref, Vector3& onMesh) const
{
    ref = 0;
    if (!m_Query)
        return false;
    // The answer depends only on the mesh and the query, so a repeat of a recent query (every
    // ghost chasing the same player asks the same one in a frame) reuses it. Compared bit for
    // bit: -0 and +0 may give different points.
    for (const NearestMemo& m : m_NearestMemo)
        if (m.used && std::memcmp(&m.p, &p, sizeof p) == 0 && std::memcmp(&m.ext, &ext, sizeof ext) == 0) {
            ref = m.ref;
            onMesh = m.onMesh;
            // Misses are remembered too, with reference 0, so a point off the mesh isn't searched
            // for repeatedly.
            return ref != 0;
        }
    float nearest[3] = {0.f, 0.f, 0.f};
    // Detour reports success even when the box holds no polygon, so the reference must be tested
    // as well.
    const bool found = dtStatusSucceed(m_Query->findNearestPoly(&p.x, &ext.x, &m_Filter, &ref, nearest)) && ref;
    if (!found)
        ref = 0;
    // The slots form a ring: a new answer overwrites the oldest one.
    NearestMemo& slot = m_NearestMemo[m_NearestNext];
    m_NearestNext = (m_NearestNext + 1) % NearestMemoSize;
    slot = {p, ext, ref, V(nearest), true};
    if (!found)
        return false;
    onMesh = V(nearest);
    return true;
}

void NavMeshWorld::ForgetNearest() const
{
    for (NearestMemo& m : m_NearestMemo)
        m.used = false;
}

bool NavMeshWorld::Path(const Vector3& from, const Vector3& to, NavMeshPath& path) const
{
    path.Clear();
    dtPolyRef a, b;
    Vector3 pa, pb;
    if (!Nearest(from, PathExtents, a, pa) || !Nearest(to, PathExtents, b, pb))
        return false;
    dtPolyRef polys[MaxPathPolys];
    int npolys = 0;
    m_Query->findPath(a, b, &pa.x, &pb.x, &m_Filter, polys, &npolys, MaxPathPolys);
    if (npolys == 0)
        return false;
    Vector3 end = pb;
    // When the goal can't be reached, Detour returns a path to the closest polygon it found. The
    // end then moves to that polygon's point nearest the goal, so the corners don't lead off the
    // path.
    const bool complete = polys[npolys - 1] == b;
    if (!complete)
        m_Query->closestPointOnPoly(polys[npolys - 1], &pb.x, &end.x, nullptr);
    float straight[MaxPathPolys * 3];
    unsigned char flags[MaxPathPolys];
    dtPolyRef refs[MaxPathPolys];
    int n = 0;
    m_Query->findStraightPath(&pa.x, &end.x, polys, npolys, straight, flags, refs, &n, MaxPathPolys);
    for (int i = 0; i < n; ++i)
        path.corners.push_back(V(&straight[i * 3]));
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    // A partial path also returns true; callers that need to reach the goal must check the status.
    return n > 0;
}

// Frame ------------------------------------------------------------------------------------------
void NavMeshWorld::OnAfterUpdate()
{
    // Obstacles come first so that the crowd moves over the current mesh. This also empties the
    // nearest-point memory every frame.
    ApplyObstacles();
    if (!m_Crowd)
        return;
    const float dt = Time::deltaTime();
    for (NavMeshAgent* a : m_Agents) {
        if (a->m_CrowdIndex < 0) {
            JoinCrowd(a);
            continue;
        }
        // Game code moved the object: the agent goes where it was put, keeping its destination.
        if (a->m_Written && a->transform()->position() != a->m_WrittenPosition) {
            const bool had = a->m_HasDestination;
            const Vector3 dest = a->m_Destination;
            LeaveCrowd(a);
            JoinCrowd(a);
            if (had)
                AgentSetTarget(a, dest);
            // JoinCrowd has just passed the current parameters to the crowd, so the check below
            // isn't needed. If the new place is off the mesh, the agent tries again next frame.
            continue;
        }
        if (a->m_ParamsChanged) {
            const dtCrowdAgentParams p = ParamsOf(*a, a->m_Radius, a->m_Height, a->m_Speed, a->m_Acceleration);
            m_Crowd->updateAgentParameters(a->m_CrowdIndex, &p);
            a->m_ParamsChanged = false;
        }
    }
    // While game time stands still, obstacles, joins and teleports are handled but nobody walks.
    if (dt <= 0.f)
        return;
    m_Crowd->update(dt, nullptr);
    for (NavMeshAgent* a : m_Agents) {
        if (a->m_CrowdIndex < 0)
            continue;
        // Arrival is judged on the step just made, so the braking it asks for starts with the next
        // crowd update.
        UpdateAgentState(a);
        const dtCrowdAgent* ag = m_Crowd->getAgent(a->m_CrowdIndex);
        Transform* t = a->transform();
        t->setPosition(V(ag->npos));
        a->m_WrittenPosition = t->position();
        a->m_Written = true;
        const Vector3 flat(ag->vel[0], 0.f, ag->vel[2]);
        // Turns only above 0.1 m/s (squared, 0.01), because a near-zero velocity has no steady
        // direction. At 120 degrees per second and 60 frames per second, the object turns at most
        // 2 degrees a frame.
        if (glm::dot(flat, flat) > 0.01f && a->m_AngularSpeed > 0.f)
            t->setRotation(Math::RotateTowards(t->rotation(), Math::LookRotation(flat), a->m_AngularSpeed * dt));
    }
}

} // namespace Platform
