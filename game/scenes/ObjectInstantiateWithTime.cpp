/*
 * Spawns one copy of a template after a delay. Start sets the timer, and InstantiateObject places
 * the copy with this object's position and rotation, as its child.
 */
#include "game/scenes/ObjectInstantiateWithTime.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"

namespace HollowHouse {

using Platform::Log;

HH_REGISTER_COMPONENT(HollowHouse::ObjectInstantiateWithTime, Platform::Behaviour)
void ObjectInstantiateWithTime::RegisterType(Platform::TypeBuilder<ObjectInstantiateWithTime>& t)
{
    t.Field("objectToInstantiate", &ObjectInstantiateWithTime::objectToInstantiate);
    t.Field("timeToInstantiate", &ObjectInstantiateWithTime::timeToInstantiate).Range(0, 86400).Unit("s");
    // Start asks for this method by the same string, so the two spellings have to stay equal.
    t.Method("InstantiateObject", &ObjectInstantiateWithTime::InstantiateObject);
}

void ObjectInstantiateWithTime::Start() { Invoke("InstantiateObject", timeToInstantiate); }

void ObjectInstantiateWithTime::InstantiateObject()
{
    // Checked when the timer fires, so a template assigned during the delay still counts.
    if (!objectToInstantiate) {
        Log::Warningf("ObjectInstantiateWithTime: '{}' has nothing to instantiate", name());
        return;
    }
    Platform::Instantiate(objectToInstantiate.get(), transform()->position(), transform()->rotation(), transform());
}

} // namespace HollowHouse
