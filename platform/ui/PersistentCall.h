#pragma once
// A handler wired in data: a method registered by name on a target component, or on the first
// component of a target object that has it. Buttons, toggles, sliders and event triggers keep
// lists of these so scene files can connect controls to game handlers.
#include "platform/scene/TypeRegistry.h"

#include <string>
#include <vector>

namespace Platform {

struct PersistentCall {
    HH_RECORD_TYPE(PersistentCall);
    Ref<Object> m_Target;     // a component or a game object
    std::string m_MethodName; // as registered with TypeBuilder::Method

    // False (and a warning) when the target is gone or has no such method.
    bool Invoke() const;
    static void InvokeAll(const std::vector<PersistentCall>& calls);
};

} // namespace Platform
