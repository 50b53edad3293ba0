/*
 * Runs the handlers wired in data for a pointer event and then the code listeners for the same
 * event, while AddEntry extends the data side at run time.
 */
#include "platform/ui/EventTrigger.h"

namespace Platform {

HH_REGISTER_RECORD(Platform::EventTriggerEntry, RegisterEventTriggerEntryFields)
{
    r.Field("m_EventID", &EventTriggerEntry::m_EventID);
    r.Field("m_Callbacks", &EventTriggerEntry::m_Callbacks);
}

HH_REGISTER_COMPONENT(Platform::EventTrigger, Platform::Behaviour)
void EventTrigger::RegisterType(TypeBuilder<EventTrigger>& t) { t.Field("m_Delegates", &EventTrigger::m_Delegates); }

void EventTrigger::AddEntry(EventTriggerType type, PersistentCall call)
{
    // The first entry of the same type takes the call, so AddEntry makes no duplicates; Run still
    // serves duplicates that come from data.
    for (auto& e : m_Delegates)
        if (e.m_EventID == type) {
            e.m_Callbacks.push_back(std::move(call));
            return;
        }
    m_Delegates.push_back({type, {std::move(call)}});
}

void EventTrigger::Run(EventTriggerType type, const PointerEventData& e)
{
    const auto entries = m_Delegates; // a handler may rewire the trigger
    for (const auto& entry : entries)
        if (entry.m_EventID == type)
            PersistentCall::InvokeAll(entry.m_Callbacks);
    // The enum value is the array index, so a new event type needs a larger m_Code as well.
    m_Code[static_cast<size_t>(type)].Invoke(e);
}

} // namespace Platform
