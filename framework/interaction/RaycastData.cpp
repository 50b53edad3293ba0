/*
 * Settles once, at construction, whether the look can start an interaction: a null object or a
 * disabled one gives false.
 */
#include "framework/interaction/RaycastData.h"

#include "framework/interaction/InteractiveObject.h"
#include "platform/physics/Collider.h"

namespace Ordvane {

RaycastData::RaycastData(Platform::Collider* collider, Ordvane::InteractiveObject* interactiveObject)
    : Collider(collider), InteractiveObject(interactiveObject),
      IsInteractive(interactiveObject && interactiveObject->InteractionEnabled())
{
}

} // namespace Ordvane
