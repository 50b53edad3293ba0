/*
 * Turns a compass rose against the player's heading. Start finds the rose by name, stores its rest
 * angles and picks the north direction; LateUpdate then computes the signed angle to north each
 * frame and sets the rose from the stored rest pose. Without a rose or a player the update does
 * nothing.
 */
#include "framework/equipment/types/Compass.h"

#include "framework/core/Player.h"
#include "framework/core/WorldManager.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(Compass, EquipmentItem)
void Compass::RegisterType(Platform::TypeBuilder<Compass>& t)
{
    t.Field("m_CompassRoseBoneName", &Compass::m_CompassRoseBoneName);
    t.Field("m_CompassRoseRotationAxis", &Compass::m_CompassRoseRotationAxis).Range(-1, 1).Length(0.99, 1.01).Unit("axis");
}

namespace {
// Depth-first search by exact name that does not test the root itself. A child's whole subtree is
// searched before its next sibling, and the first match wins if names repeat. A null root gives
// null, so a missing armature falls through to the second search in Start.
Platform::Transform* FindBelow(Platform::Transform* root, const std::string& name)
{
    if (!root)
        return nullptr;
    for (Platform::Transform* child : root->children()) {
        if (child->gameObject()->name() == name)
            return child;
        if (Platform::Transform* found = FindBelow(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

void Compass::Start()
{
    // The rig's armature first; a rose modelled in the compass's own object otherwise.
    Platform::Transform* rose = nullptr;
    if (EquipmentHandler* handler = Handler())
        rose = FindBelow(handler->EquipSettings().Armature.get(), m_CompassRoseBoneName);
    if (!rose)
        rose = FindBelow(transform(), m_CompassRoseBoneName);
    if (!rose)
        Platform::Log::Warningf("[Compass] - No compass rose named '{}' below the armature or '{}'.",
                                m_CompassRoseBoneName, gameObject()->name());
    m_CompassRose = rose;
    if (rose)
        m_RoseRestEuler = rose->localEulerAngles();
    if (WorldManager* world = WorldManager::Instance())
        m_NorthDirection = world->NorthDirection();
    else
        m_NorthDirection = Platform::Math::Forward();
}

void Compass::LateUpdate()
{
    Platform::Transform* rose = m_CompassRose.get();
    Ordvane::Player* player = Player();
    if (!rose || !player)
        return;
    const Platform::Vector3 forward = player->transform()->forward();
    const Platform::Vector3 up = Platform::Math::Up();
    // Angle carries no direction, so the cross product supplies the sign. Facing +x with north at
    // +z, the cross product points down, a becomes minus a quarter turn, and the rose turns a
    // positive quarter turn about its axis.
    float a = Platform::Math::Angle(forward, m_NorthDirection);
    if (Platform::Math::Dot(up, Platform::Math::Cross(forward, m_NorthDirection)) < 0.f)
        a = -a;
    m_CurrentRoseRotation = m_CompassRoseRotationAxis * -a;
    // Nothing animates the rose here, so its rest pose stands in for the animated pose (adding
    // to last frame's result would spin it).
    rose->setLocalRotation(Platform::Math::Euler(m_RoseRestEuler + m_CurrentRoseRotation));
}

} // namespace Ordvane
