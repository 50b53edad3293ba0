#pragma once
// A named object in a scene: tag, layer, active switch, its transform and its components.
// Scenes own their game objects; game objects own their components.
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Platform {

class Scene;

namespace detail {
// dynamic_cast<T*> of a component, with the answer for the component's class remembered: a
// miss costs one table probe instead of a walk over the class's bases comparing type names, and
// GetComponent asks every component of an object until one matches. Whether the cast succeeds
// depends on the class alone. One small table per T and per thread; a slot shared by two classes
// is simply asked again.
template <class T> T* CastComponent(Component* c)
{
    struct Slot {
        const std::type_info* type;
        bool is;
    };
    thread_local std::array<Slot, 16> slots{};
    const std::type_info* type = &typeid(*c);
    Slot& slot = slots[(reinterpret_cast<uintptr_t>(type) >> 4) % slots.size()];
    if (slot.type != type) {
        T* t = dynamic_cast<T*>(c);
        slot = {type, t != nullptr};
        return t;
    }
    if (!slot.is)
        return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c); // an interface beside Component: the cast finds its address
}
} // namespace detail

class GameObject final : public Object {
public:
    // Creates an active object in the active scene (or `scene`), at the origin.
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);

    Transform* transform() const { return m_Transform; }
    Scene* scene() const { return m_Scene; }

    const std::string& tag() const { return m_Tag; }
    void setTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    // 0..31; physics masks test 1 << layer.
    int layer() const { return m_Layer; }
    void setLayer(int layer);

    bool activeSelf() const { return m_ActiveSelf; }
    // Active itself and every parent active; cached, updated on SetActive and SetParent.
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    // Activation and deactivation deliver Awake/OnEnable/OnDisable to the whole subtree at once.
    void SetActive(bool active);

    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned), TypeOf<T>(), CallbackMaskOf<T>());
        return raw;
    }
    // By registered type name; null (and an error in the log) when the name is unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T> T* GetComponent() const
    {
        for (const auto& c : m_Components)
            if (auto* t = detail::CastComponent<T>(c.get()); t && !c->IsDestroyRequested())
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (Transform* child : m_Transform->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    // Hierarchy order: this object first, then children depth first.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent(bool includeInactive = false) const
    {
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (includeInactive || go->activeInHierarchy())
                if (auto* t = go->GetComponent<T>())
                    return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (includeInactive || go->activeInHierarchy())
                go->AppendComponents(out);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

    // Looks-up in every loaded scene; inactive objects are not found (as on the device).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    GameObject* ParentObject() const { return m_Transform->parent() ? m_Transform->parent()->gameObject() : nullptr; }
    // Called by Transform::SetParent: refreshes the cached activity and delivers the calls.
    void OnParentChanged(bool wasActiveInHierarchy);

private:
    friend class Lifecycle;
    friend class Scene;
    GameObject() = default;
    template <class T> static const TypeInfo* TypeOf();
    template <class T> void AppendComponents(std::vector<T*>& out) const
    {
        for (const auto& c : m_Components)
            if (auto* t = detail::CastComponent<T>(c.get()); t && !c->IsDestroyRequested())
                out.push_back(t);
    }
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy())
            return;
        AppendComponents(out);
        for (Transform* child : m_Transform->children())
            child->gameObject()->CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component, const TypeInfo* type, uint32_t callbacks);
    void RefreshActive(); // recompute the cached flag for this subtree

    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    size_t m_SceneIndex = 0; // slot in the owning scene's object list
    Transform* m_Transform = nullptr;
    Scene* m_Scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;
};

// Component forwarders -------------------------------------------------------------------------
template <class T> T* Component::GetComponent() const { return m_GameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool i) const { return m_GameObject->GetComponentInParent<T>(i); }
template <class T> T* Component::GetComponentInChildren(bool i) const { return m_GameObject->GetComponentInChildren<T>(i); }
template <class T> std::vector<T*> Component::GetComponents() const { return m_GameObject->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool i) const { return m_GameObject->GetComponentsInChildren<T>(i); }
template <class T> std::vector<T*> Component::GetComponentsInParent(bool i) const { return m_GameObject->GetComponentsInParent<T>(i); }

} // namespace Platform

namespace Platform {
template <class T> const TypeInfo* GameObject::TypeOf() { return TypeRegistry::Find<T>(); }
} // namespace Platform

namespace Platform {
template <class T> Component* TypeRegistry::CreateOn(GameObject& go) { return go.AddComponent<T>(); }
} // namespace Platform
