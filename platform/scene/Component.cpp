/*
 * Implements the parts of components that need the game object, the lifecycle or the type records.
 * Name, tag, transform and activity are read through the owning game object, so they work only
 * once GameObject::Attach has set m_GameObject, not in a component's constructor. Enabling,
 * routines and timed calls are handed to Lifecycle with the behaviour itself as owner.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

namespace {
TypeInfo& RootType(const char* name, const TypeInfo* (*base)())
{
    // Elements of an unordered_map keep their address when it grows, so the references handed out
    // here stay valid as later types are added.
    static std::unordered_map<std::string, TypeInfo> roots;
    TypeInfo& t = roots[name];
    t.name = name;
    t.baseFn = base;
    t.callbacks = 0;
    return t;
}
} // namespace

const TypeInfo* Component::StaticTypeInfo()
{
    // The static reference makes RootType run once, on first use; the null base ends the chain
    // that Behaviour and Transform link to.
    static TypeInfo& t = RootType("Component", nullptr);
    return &t;
}
const TypeInfo* Behaviour::StaticTypeInfo()
{
    static TypeInfo& t = RootType("Behaviour", &Component::StaticTypeInfo);
    return &t;
}
const TypeInfo* Transform::StaticTypeInfo()
{
    static TypeInfo& t = RootType("Transform", &Component::StaticTypeInfo);
    return &t;
}

Component::~Component() = default;

Transform* Component::transform() const { return m_GameObject->transform(); }
const std::string& Component::name() const { return m_GameObject->name(); }
void Component::setName(std::string name) { m_GameObject->setName(std::move(name)); }
const std::string& Component::tag() const { return m_GameObject->tag(); }
bool Component::CompareTag(std::string_view tag) const { return m_GameObject->CompareTag(tag); }
// A component without an enabled switch inherits enabled() as true, so only its object's activity
// counts.
bool Component::isActiveAndEnabled() const { return enabled() && m_GameObject->activeInHierarchy(); }

bool Component::CallMethod(std::string_view method)
{
    // m_Type is null until Attach stores a type, and stays so if Attach is given none.
    if (!m_Type)
        return false;
    if (const MethodInfo* m = m_Type->FindMethod(method)) {
        m->call(*this);
        return true;
    }
    return false;
}

void Behaviour::setEnabled(bool value) { Lifecycle::SetEnabled(this, value); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return Lifecycle::Start(this, {}, std::move(routine)); }
RoutineHandle Behaviour::StartCoroutine(std::string name, Routine routine)
{
    return Lifecycle::Start(this, std::move(name), std::move(routine));
}
void Behaviour::StopCoroutine(RoutineHandle handle) { Lifecycle::Stop(this, handle); }
void Behaviour::StopCoroutine(std::string_view name) { Lifecycle::Stop(this, name); }
void Behaviour::StopAllCoroutines() { Lifecycle::StopAll(this); }

// The repeat rate of -1 takes the place of the interval that InvokeRepeating passes through the
// same Lifecycle call.
void Behaviour::Invoke(std::string_view method, float delay) { Lifecycle::Invoke(this, method, delay, -1.f); }
void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate)
{
    Lifecycle::Invoke(this, method, delay, repeatRate);
}
void Behaviour::CancelInvoke() { Lifecycle::CancelInvoke(this, {}); }
void Behaviour::CancelInvoke(std::string_view method) { Lifecycle::CancelInvoke(this, method); }
bool Behaviour::IsInvoking() const { return Lifecycle::IsInvoking(this, {}); }
bool Behaviour::IsInvoking(std::string_view method) const { return Lifecycle::IsInvoking(this, method); }

} // namespace Platform
