/*
 * Describes the obstacle's fields to the type registry and ties its enabled state to the
 * navigation world, which does the carving itself.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/navigation/NavMeshWorldInternal.h"

namespace Platform {

HH_REGISTER_COMPONENT(Platform::NavMeshObstacle, Platform::Behaviour)
void NavMeshObstacle::RegisterType(TypeBuilder<NavMeshObstacle>& t)
{
    t.Field("m_Shape", &NavMeshObstacle::m_Shape);
    t.Field("m_Size", &NavMeshObstacle::m_Size).Range(0.001, 1000).Unit("m");
    t.Field("m_Center", &NavMeshObstacle::m_Center).Range(-1000, 1000).Unit("m");
    t.Field("m_Carve", &NavMeshObstacle::m_Carve);
}

void NavMeshObstacle::OnEnable()
{
    m_Changed = true;
    if (NavMeshWorld* w = NavMeshWorld::Get())
        w->Register(this);
}

void NavMeshObstacle::OnDisable()
{
    // Unregister also drops the carved obstacle, so the hole goes with the listing.
    if (NavMeshWorld* w = NavMeshWorld::Get())
        w->Unregister(this);
}

} // namespace Platform
