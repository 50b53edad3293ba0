/*
 * Connects an agent component to the navigation world, which does the actual steering. The agent
 * registers while enabled and forwards targets, stops, resets and warps to that world. Each call
 * tolerates there being no world; the destination and stop flag are then only recorded here.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/navigation/NavMeshWorldInternal.h"
#include "platform/physics/Collider.h"

namespace Platform {

HH_REGISTER_COMPONENT(Platform::NavMeshAgent, Platform::Behaviour)
void NavMeshAgent::RegisterType(TypeBuilder<NavMeshAgent>& t)
{
    t.Field("m_Speed", &NavMeshAgent::m_Speed).Range(0, 1000).Unit("m/s");
    t.Field("m_Acceleration", &NavMeshAgent::m_Acceleration).Range(0, 10000).Unit("m/s²");
    t.Field("m_AngularSpeed", &NavMeshAgent::m_AngularSpeed).Range(0, 100000).Unit("degrees/s");
    t.Field("m_StoppingDistance", &NavMeshAgent::m_StoppingDistance).Range(0, 1000).Unit("m");
    t.Field("m_Radius", &NavMeshAgent::m_Radius).Range(0, 100).Unit("m");
    t.Field("m_Height", &NavMeshAgent::m_Height).Range(0, 100).Unit("m");
    t.Field("m_RepathDistance", &NavMeshAgent::m_RepathDistance).Range(0, 1000).Unit("m");
    t.Field("m_RepathInterval", &NavMeshAgent::m_RepathInterval).Range(0, 3600).Unit("s");
}

void NavMeshAgent::OnEnable()
{
    MarkBodyColliders();
    if (NavMeshWorld* w = NavMeshWorld::Get())
        w->Register(this);
}

void NavMeshAgent::Start() { MarkBodyColliders(); }

void NavMeshAgent::MarkBodyColliders()
{
    // Colliders added below the agent later (a template's children wake after it) are caught by
    // the second call, before the first frame.
    for (Collider* c : GetComponentsInChildren<Collider>(true))
        c->setIsMovingAgent(true);
}

void NavMeshAgent::OnDisable()
{
    if (NavMeshWorld* w = NavMeshWorld::Get())
        w->Unregister(this);
}

// Without a world the target is still remembered but the result is false, since nothing has
// accepted it. A later resume through setIsStopped can send it.
bool NavMeshAgent::SetDestination(const Vector3& target)
{
    NavMeshWorld* w = NavMeshWorld::Get();
    if (!w) {
        m_Destination = target;
        m_HasDestination = true;
        return false;
    }
    return w->AgentSetTarget(this, target);
}

void NavMeshAgent::setIsStopped(bool stopped)
{
    // Repeating the current state does nothing, so calling this each frame doesn't request the
    // same target again.
    if (m_IsStopped == stopped)
        return;
    m_IsStopped = stopped;
    NavMeshWorld* w = NavMeshWorld::Get();
    if (!w)
        return;
    // Stopping leaves the destination flag alone here, so resuming can request the same target
    // again. An agent with no destination just has its flag cleared.
    if (stopped)
        w->AgentStop(this);
    else if (m_HasDestination)
        w->AgentSetTarget(this, m_Destination);
}

void NavMeshAgent::ResetPath()
{
    if (NavMeshWorld* w = NavMeshWorld::Get())
        w->AgentReset(this);
    // Cleared even without a world; otherwise a later resume would set off for the abandoned
    // target.
    m_HasDestination = false;
}

bool NavMeshAgent::Warp(const Vector3& position)
{
    NavMeshWorld* w = NavMeshWorld::Get();
    return w && w->AgentWarp(this, position);
}

} // namespace Platform
