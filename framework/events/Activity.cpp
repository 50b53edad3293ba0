/*
 * Separates permission from change: the Try methods ask the installed functions, the Force methods
 * skip them, and both end in the private Start or Stop. Those two do not check the current state,
 * so every caller tests m_Active first.
 */
#include "framework/events/Activity.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Ordvane {

void Activity::Install(TryerRef& slot, TryerDelegate tryer)
{
    // An empty tryer is stored as null, so a null slot is the one sign that nothing is installed.
    if (tryer.Empty())
        slot.reset();
    else
        slot = std::make_shared<const TryerDelegate>(std::move(tryer));
}

bool Activity::Ask(const TryerRef& slot)
{
    const TryerRef tryer = slot; // keeps the functions alive if one of them replaces the tryer
    return tryer && tryer->AllApprove();
}

bool Activity::CallStartApprovers() const { return Ask(m_StartTryers); }
bool Activity::CallStopApprovers() const { return Ask(m_StopTryers); }

bool Activity::TryStart()
{
    if (m_Active)
        return false;
    if (!m_StartTryers) {
        Platform::Log::Warning("[Activity] - You tried to start an activity which has no tryer (if no one checks if "
                               "the activity can start, it won't start).");
        return false;
    }
    if (!CallStartApprovers())
        return false;
    Start();
    return true;
}

bool Activity::TryStop()
{
    if (!m_Active || !m_StopTryers)
        return false;
    if (!CallStopApprovers())
        return false;
    Stop();
    return true;
}

void Activity::ForceStart()
{
    if (!m_Active)
        Start();
}

void Activity::ForceStop()
{
    if (m_Active)
        Stop();
}

void Activity::Start()
{
    // Set before the listeners run, so a listener that calls ForceStart or TryStart does not start
    // it again.
    m_Active = true;
    m_StartTime = Platform::Time::time();
    m_OnStart.Invoke();
}

void Activity::Stop()
{
    m_Active = false;
    m_EndTime = Platform::Time::time();
    m_OnStop.Invoke();
}

} // namespace Ordvane
