#pragma once
// The first-person player's hub: everything movement, input, interaction, equipment and the
// camera share. Members in this order; see LivingEntity for the inherited ones.
#include "framework/core/LivingEntity.h"

#include <memory>

namespace Ordvane {

class RaycastData;
class SaveableItem;
class EquipmentItem;
class FirstPersonCamera;

class Player : public LivingEntity {
    HH_COMPONENT(Player)
public:
    Value<float> MovementSpeedFactor{1.f};
    Value<float> MoveCycle;
    Message<> MoveCycleEnded;
    Value<std::shared_ptr<Ordvane::RaycastData>> RaycastData;
    Value<bool> WantsToInteract;
    Value<bool> ObjectInProximity;
    Activity Pause;
    Value<bool> ViewLocked;
    Value<float> Stamina{100.f};
    Value<Platform::Vector2> MoveInput;   // x sideways, y forward, each -1..1
    Value<Platform::Vector2> LookInput;
    Value<float> ScrollValue;
    Value<std::shared_ptr<SaveableItem>> EquippedItem;
    Value<Platform::Ref<EquipmentItem>> ActiveEquipmentItem;
    Attempt<std::shared_ptr<SaveableItem>, bool> EquipItem; // bool: instant switch
    Attempt<float> DestroyEquippedItem;                      // delay in seconds
    Attempt<std::shared_ptr<SaveableItem>> SwapItems;
    Attempt<std::shared_ptr<SaveableItem>> ItemIsSwappable;
    Attempt<> UseOnce;
    Attempt<> UseContinuously;
    Attempt<> ChangeFireMode;
    Attempt<> ChangeArms;
    Activity Walk, Run, Crouch, Jump, Aim, Reload, Healing;
    Activity Swimming, OnLadder; // kept on the hub; nothing starts or tries them

    FirstPersonCamera* Camera() const { return m_Camera.get(); }

protected:
    Platform::Ref<FirstPersonCamera> m_Camera;
};

} // namespace Ordvane
