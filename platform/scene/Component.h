#pragma once
// Components attach behaviour to game objects. The engine calls their virtual hooks at fixed
// moments of the frame (see Engine.h for the order). `Behaviour` adds the enabled switch,
// resumable routines and timed invocations.
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;
struct TypeInfo;

class Component : public Object {
public:
    ~Component() override;
    static const TypeInfo* StaticTypeInfo();

    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const;
    const std::string& name() const override;
    void setName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Registered type of this component (name, fields, methods); set by the type registry.
    const TypeInfo* type() const { return m_Type; }
    // Creation order among all components: decides the order of every engine call.
    uint64_t order() const { return m_Order; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Engine hooks. Awake on creation (or first activation); OnEnable/OnDisable with the
    // active-and-enabled state; Start once before the first Update; FixedUpdate per 0.02 s step;
    // Update and LateUpdate per frame; OnDestroy before the object goes.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics contacts, delivered after the step in which they happened.
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

    // Components with an enabled switch override these.
    virtual bool enabled() const { return true; }
    bool isActiveAndEnabled() const;

    // Calls the method registered under `method` on this component; false when none exists.
    bool CallMethod(std::string_view method);

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class TypeRegistry;
    GameObject* m_GameObject = nullptr;
    const TypeInfo* m_Type = nullptr;
    uint64_t m_Order = 0;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnabledState = false; // OnEnable delivered and not yet matched by OnDisable
    bool m_StartPending = false;
};

class Behaviour : public Component {
public:
    static const TypeInfo* StaticTypeInfo();
    bool enabled() const override { return m_Enabled; }
    void setEnabled(bool value);

    // Resumable routines: run synchronously up to the first wait; stop with the owner's
    // deactivation or destruction (disabling the behaviour alone does not stop them).
    RoutineHandle StartCoroutine(Routine routine);
    RoutineHandle StartCoroutine(std::string name, Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // Timed invocations of registered methods by name, on the scaled game clock.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

protected:
    Behaviour() = default;

private:
    friend class Lifecycle;
    bool m_Enabled = true;
};

} // namespace Platform
