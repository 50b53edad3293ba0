/*
 * Returns one function-local static message, so senders and listeners share the same object.
 */
#include "framework/camera/ShakeManager.h"

namespace Ordvane {

Message<ShakeEventData>& ShakeManager::ShakeEvent()
{
    static Message<ShakeEventData> s_ShakeEvent;
    return s_ShakeEvent;
}

} // namespace Ordvane
