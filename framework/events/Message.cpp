/*
 * Sends the argument-less message, skipping everything when nobody listens.
 */
#include "framework/events/Message.h"

#include "platform/core/Time.h"

namespace Ordvane {

void Message<>::Send()
{
    if (m_Callbacks.Empty())
        return;
    // Stamped before the dispatch, so listeners already read this send's time.
    m_CallTime = Platform::Time::time();
    m_Callbacks.Invoke();
}

} // namespace Ordvane
