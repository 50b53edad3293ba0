/*
 * Runs the argument-less attempt: approval first, then listeners, then the time stamp.
 */
#include "framework/events/Attempt.h"

#include "platform/core/Time.h"

namespace Ordvane {

void Attempt<>::Install(TryerDelegate tryer)
{
    // Stored as null because an empty tryer's InvokeAll answers false and would refuse every Try.
    if (tryer.Empty())
        m_Tryer.reset();
    else
        m_Tryer = std::make_shared<const TryerDelegate>(std::move(tryer));
}

bool Attempt<>::Try()
{
    if (m_Tryer) {
        // Keeps the function list alive if a tryer function calls SetTryer while InvokeAll
        // iterates it.
        const std::shared_ptr<const TryerDelegate> tryer = m_Tryer;
        if (!tryer->InvokeAll())
            return false;
    }
    if (!m_Listeners.Empty()) {
        m_Listeners.Invoke();
        // Stamped after the dispatch, so listeners still read the previous time.
        m_LastExecutionTime = Platform::Time::time();
    }
    return true;
}

} // namespace Ordvane
