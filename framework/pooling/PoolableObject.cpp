/*
 * Stamps a copy with its pool's id and runs the call-backs set in the scene when the pool hands
 * the copy out or takes it back. Both events go through Run, which resolves each target at the
 * moment of its call and lets CallOn find the method by name.
 */
#include "framework/pooling/PoolableObject.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::PoolableCallback, RegisterPoolableCallbackFields)
{
    r.Field("m_Target", &PoolableCallback::m_Target);
    r.Field("m_MethodName", &PoolableCallback::m_MethodName);
}

HH_REGISTER_COMPONENT(PoolableObject, Platform::Behaviour)
void PoolableObject::RegisterType(Platform::TypeBuilder<PoolableObject>& t)
{
    t.Field("OnUseEvent", &PoolableObject::OnUseEvent);
    t.Field("OnReleasedEvent", &PoolableObject::OnReleasedEvent);
}

void PoolableObject::Init(const std::string& poolId)
{
    // The id must not change once set: TryPoolObject compares it with its own, so a copy given
    // another id could no longer return to its pool.
    if (m_Initialized) {
        Platform::Log::Error("You are attempting to initialize a poolable object, but it's already initialized!!");
        return;
    }
    m_PoolId = poolId;
    m_Initialized = true;
}

void PoolableObject::OnUse() { Run(OnUseEvent); }

void PoolableObject::OnReleased() { Run(OnReleasedEvent); }

namespace {

bool CallOn(Platform::Object* target, std::string_view method)
{
    // A component target is asked alone; its sibling components are not tried when it lacks the
    // method.
    if (auto* c = dynamic_cast<Platform::Component*>(target))
        return c->CallMethod(method);
    if (auto* go = dynamic_cast<Platform::GameObject*>(target))
        for (size_t i = 0; i < go->components().size(); ++i)
            if (go->components()[i]->CallMethod(method))
                return true;
    return false;
}

} // namespace

void PoolableObject::Run(const std::vector<PoolableCallback>& calls)
{
    // By index: a call-back that edits the list only affects the entries after it.
    for (size_t i = 0; i < calls.size(); ++i) {
        Platform::Object* target = calls[i].m_Target.get();
        // A target destroyed since the scene was set up reads as null here, and the remaining
        // entries still run.
        if (!target)
            continue;
        if (!CallOn(target, calls[i].m_MethodName)) // no call made: the list is unchanged
            Platform::Log::Warningf("[PoolableObject] - '{}' has no method '{}' to call.", target->name(),
                                    calls[i].m_MethodName);
    }
}

} // namespace Ordvane
