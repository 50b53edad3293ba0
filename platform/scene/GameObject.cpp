/*
 * Creates game objects, attaches their components, keeps the cached activity flag and searches the
 * loaded scenes. A change of the object's own switch or of its parent first refreshes the flag
 * down the subtree, then tells Lifecycle only if this object's effective state flipped. The
 * searches read that same flag, so they depend on it being current.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"

namespace Platform {

GameObject* GameObject::Create(std::string name, Scene* scene)
{
    if (!scene)
        scene = SceneManager::GetActiveScene();
    std::unique_ptr<GameObject> go(new GameObject());
    go->m_Name = std::move(name);
    // The scene takes ownership before the transform exists; m_Transform is then set before Attach
    // because ParentObject and RefreshActive dereference it without a check.
    GameObject* raw = scene->Add(std::move(go));
    auto t = std::make_unique<Transform>();
    raw->m_Transform = t.get();
    raw->Attach(std::move(t), Transform::StaticTypeInfo(), 0);
    return raw;
}

void GameObject::setLayer(int layer)
{
    // Keeps 1 << layer within 32 bits: 40 becomes 31 and -3 becomes 0.
    const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (clamped == m_Layer)
        return;
    m_Layer = clamped;
    if (m_Transform)
        m_Transform->NoticeChange(); // colliders refilter on their layer
}

// Works from the top down: each child reads its parent's flag, which must already be recomputed.
void GameObject::RefreshActive()
{
    GameObject* parent = ParentObject();
    m_ActiveInHierarchy = m_ActiveSelf && (!parent || parent->m_ActiveInHierarchy);
    for (Transform* c : m_Transform->children())
        c->gameObject()->RefreshActive();
}

void GameObject::SetActive(bool active)
{
    if (active == m_ActiveSelf)
        return;
    // Saved before RefreshActive overwrites it. Switching on an object under an inactive parent
    // leaves the flag false before and after, so no activation is delivered until the parent
    // becomes active.
    bool was = m_ActiveInHierarchy;
    m_ActiveSelf = active;
    RefreshActive();
    if (!was && m_ActiveInHierarchy)
        Lifecycle::Activate(this);
    else if (was && !m_ActiveInHierarchy)
        Lifecycle::Deactivate(this);
}

// Moving between two active parents changes nothing here, so no enable or disable calls result.
void GameObject::OnParentChanged(bool was)
{
    RefreshActive();
    if (!was && m_ActiveInHierarchy)
        Lifecycle::Activate(this);
    else if (was && !m_ActiveInHierarchy)
        Lifecycle::Deactivate(this);
}

void GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type, uint32_t callbacks)
{
    Component* c = component.get();
    c->m_GameObject = this;
    c->m_Type = type;
    m_Components.push_back(std::move(component));
    // Comes last because hooks may use gameObject() or look up components, which needs the fields
    // set and the component in the list. A type with a create function supplies its own callback
    // mask; otherwise the caller's mask is used.
    Lifecycle::OnAttached(c, type && type->create ? type->callbacks : callbacks);
}

Component* GameObject::AddComponent(std::string_view typeName)
{
    const TypeInfo* t = TypeRegistry::Find(typeName);
    if (!t || !t->create) {
        Log::Errorf("Cannot add component '{}' to '{}': no such component type{}", typeName, m_Name, TypeRegistry::MissingLayerHint());
        return nullptr;
    }
    return t->create(*this);
}

namespace {
template <class Pred> GameObject* FindFirst(Pred pred)
{
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* go : s->AllObjects())
            if (go->activeInHierarchy() && !go->IsDestroyRequested() && pred(go))
                return go;
    return nullptr;
}
} // namespace

GameObject* GameObject::Find(std::string_view name)
{
    // A path "a/b" finds b under a root object named a.
    size_t slash = name.find('/');
    // For "Door/Hinge/Pin" the head is "Door" and "Hinge/Pin" goes to Transform::Find. Only the
    // first active root named Door is tried, so a second one holding the path is not reached.
    if (slash != std::string_view::npos) {
        std::string_view head = name.substr(0, slash);
        GameObject* root = FindFirst([&](GameObject* g) { return !g->ParentObject() && g->name() == head; });
        Transform* t = root ? root->transform()->Find(name.substr(slash + 1)) : nullptr;
        // FindFirst checked the root's activity only; the object found below it may be switched
        // off.
        return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
    }
    return FindFirst([&](GameObject* g) { return g->name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag)
{
    return FindFirst([&](GameObject* g) { return g->m_Tag == tag; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag)
{
    std::vector<GameObject*> out;
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* go : s->AllObjects())
            if (go->activeInHierarchy() && !go->IsDestroyRequested() && go->m_Tag == tag)
                out.push_back(go);
    return out;
}

} // namespace Platform
