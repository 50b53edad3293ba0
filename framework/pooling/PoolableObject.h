#pragma once
// The component every pooled copy carries: which pool it belongs to and the scene call-backs
// run when the pool hands it out (OnUseEvent) and takes it back (OnReleasedEvent). Added by the
// pool to copies whose template has none. The pool id is run-time state and is not copied by
// Instantiate, so a copy of a pooled object starts uninitialised.
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <string>
#include <vector>

namespace Ordvane {

// A call set in scene data: the method registered under m_MethodName on the component
// m_Target, or on the first component of the object m_Target that has it.
struct PoolableCallback {
    HH_RECORD_TYPE(PoolableCallback);
    Platform::Ref<Platform::Object> m_Target;
    std::string m_MethodName;
};

class PoolableObject : public Platform::Behaviour {
    HH_COMPONENT(PoolableObject)

public:
    // Once per copy; a second call logs an error and changes nothing.
    void Init(const std::string& poolId);
    // Run by the pool after the copy is activated for a use / before it is deactivated.
    void OnUse();
    void OnReleased();

    const std::string& PoolId() const { return m_PoolId; }
    bool IsInitialized() const { return m_Initialized; }

    // In order of the list; a dead target is skipped, a missing method logged.
    std::vector<PoolableCallback> OnUseEvent;
    std::vector<PoolableCallback> OnReleasedEvent;

private:
    void Run(const std::vector<PoolableCallback>& calls);

    bool m_Initialized = false;
    std::string m_PoolId;
};

} // namespace Ordvane
