#pragma once
// A delayed spawn: timeToInstantiate seconds (game clock) after the scene starts, a copy of the
// template appears at this object's place, parented to it.
#include "platform/scene/GameObject.h"

namespace HollowHouse {

class ObjectInstantiateWithTime : public Platform::Behaviour {
    HH_COMPONENT(ObjectInstantiateWithTime)
public:
    void Start() override;
    // Timed.
    void InstantiateObject();

    Platform::Ref<Platform::GameObject> objectToInstantiate; // template
    float timeToInstantiate = 0.f;                           // seconds
};

} // namespace HollowHouse
