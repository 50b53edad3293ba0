/*
 * Fills the record of a shot from its position and the entity that fired.
 */
#include "framework/equipment/types/Gunshot.h"

#include "framework/core/LivingEntity.h"

namespace Ordvane {

Gunshot::Gunshot(const Platform::Vector3& position, LivingEntity* entityThatShot)
    : m_Position(position), m_EntityThatShot(entityThatShot)
{
}

} // namespace Ordvane
