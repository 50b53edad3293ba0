/*
 * Turns a handler stored as a target reference and a method name into a call. Invoke resolves both
 * at the moment of the call, so a target that is gone or lacks the method costs a warning and a
 * false result. InvokeAll runs a list of such calls in order.
 */
#include "platform/ui/PersistentCall.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace Platform {

HH_REGISTER_RECORD(Platform::PersistentCall, RegisterPersistentCallFields)
{
    r.Field("m_Target", &PersistentCall::m_Target);
    r.Field("m_MethodName", &PersistentCall::m_MethodName);
}

bool PersistentCall::Invoke() const
{
    Object* target = m_Target.get();
    if (!target) {
        Log::Warningf("UI handler '{}': its target is missing", m_MethodName);
        return false;
    }
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->CallMethod(m_MethodName))
            return true;
    } else if (auto* go = dynamic_cast<GameObject*>(target)) {
        std::vector<Ref<Component>> comps;
        for (const auto& owned : go->components())
            comps.emplace_back(owned.get());
        // A disabled component can still take the call, and the first match ends the search.
        for (auto& c : comps)
            if (c && !c->IsDestroyRequested() && c->type() && c->type()->FindMethod(m_MethodName)) {
                c->CallMethod(m_MethodName);
                return true;
            }
    }
    Log::Warningf("UI handler: '{}' has no method '{}'", target->name(), m_MethodName);
    return false;
}

void PersistentCall::InvokeAll(const std::vector<PersistentCall>& calls)
{
    const std::vector<PersistentCall> copy = calls; // a handler may rewire the list
    // Results are dropped, so a failed call does not stop those after it.
    for (const auto& c : copy)
        c.Invoke();
}

} // namespace Platform
