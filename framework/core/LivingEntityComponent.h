#pragma once
// Bases of every component that belongs to an entity: they find their entity (on their own
// object or the nearest parent that has one) and cache it while it lives.
#include "platform/scene/GameObject.h"

namespace Ordvane {

class LivingEntity;
class Player;
class EquipmentHandler;

class LivingEntityComponent : public Platform::Behaviour {
    HH_COMPONENT(LivingEntityComponent)
public:
    // Null when there is no entity at or above this component; searched again after it dies.
    LivingEntity* Entity();
    // Called once by the entity before its first frame, after its hitboxes are gathered.
    virtual void OnEntityStart() {}

protected:
    Platform::Ref<LivingEntity> m_Entity;
};

class PlayerComponent : public LivingEntityComponent {
    HH_COMPONENT(PlayerComponent)
public:
    Ordvane::Player* Player();

protected:
    Platform::Ref<Ordvane::Player> m_Player;
};

// Equipment objects and their helpers: they know the handler that created them.
class FPEquipmentComponent : public PlayerComponent {
    HH_COMPONENT(FPEquipmentComponent)
public:
    // Stores the handler that created this object (called once, right after the copy is made);
    // subclasses that extend it call this first. Defined beside the handler, whose type this
    // base does not see.
    virtual void Initialize(EquipmentHandler* equipmentHandler);
    EquipmentHandler* Handler() const { return m_EHandler.get(); }

protected:
    Platform::Ref<EquipmentHandler> m_EHandler;
};

} // namespace Ordvane
