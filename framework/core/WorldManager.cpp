/*
 * Turns one registered angle into the world's north direction.
 */
#include "framework/core/WorldManager.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(WorldManager, Platform::Behaviour)
void WorldManager::RegisterType(Platform::TypeBuilder<WorldManager>& t)
{
    t.Field("m_NorthAngleDirection", &WorldManager::m_NorthAngleDirection).Range(-360, 360).Unit("degrees");
}

Platform::Vector3 WorldManager::NorthDirection() const
{
    // 0 gives Forward() itself and 180 its opposite; the rotation leaves the length unchanged.
    return Platform::Math::AngleAxis(m_NorthAngleDirection, Platform::Math::Up()) * Platform::Math::Forward();
}

} // namespace Ordvane
