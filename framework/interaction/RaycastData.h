#pragma once
// What the player's view currently rests on: the chosen collider and the interactive component
// of its object. Made once when the look moves onto a collider; IsInteractive keeps the object's
// InteractionEnabled of that moment. Both references read as null once their object is gone.
#include "platform/scene/Object.h"

namespace Platform {
class Collider;
}

namespace Ordvane {

class InteractiveObject;

class RaycastData {
public:
    RaycastData(Platform::Collider* collider, Ordvane::InteractiveObject* interactiveObject);

    Platform::Ref<Platform::Collider> Collider;
    Platform::Ref<Ordvane::InteractiveObject> InteractiveObject;
    bool IsInteractive = false;
};

} // namespace Ordvane
