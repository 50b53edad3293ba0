#include "platform/ui/CanvasGroup.h"

#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::CanvasGroup, Platform::Behaviour)
void CanvasGroup::RegisterType(TypeBuilder<CanvasGroup>& t)
{
    t.Field("m_Alpha", &CanvasGroup::m_Alpha).Range(0, 1).Unit("fraction");
    t.Field("m_Interactable", &CanvasGroup::m_Interactable);
    t.Field("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts);
    t.Field("m_IgnoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);
}

namespace {
// Whether a component is a group, answered once per dynamic type. Every selectable asks about
// every component of every ancestor each frame (its tint follows its groups), and a cast to the
// group compared type names for each one that is not. Keyed by the type's identity object; a
// type seen under two of them (shared libraries) is simply asked twice. Process-wide: types do
// not change while the program runs, and only the main thread lays out the canvas.
CanvasGroup* AsGroup(Component* c)
{
    static std::unordered_map<const std::type_info*, bool> isGroup;
    static std::array<std::pair<const std::type_info*, bool>, 64> recent{}; // in front of the map
    const std::type_info* t = &typeid(*c);
    auto& slot = recent[(reinterpret_cast<uintptr_t>(t) >> 4) % recent.size()];
    if (slot.first != t) {
        auto it = isGroup.find(t);
        if (it == isGroup.end())
            it = isGroup.emplace(t, dynamic_cast<CanvasGroup*>(c) != nullptr).first;
        slot = {t, it->second};
    }
    return slot.second ? static_cast<CanvasGroup*>(c) : nullptr;
}

template <class F> void ForGroups(const GameObject* go, F&& f)
{
    for (const GameObject* o = go; o; o = o->ParentObject()) {
        bool stop = false;
        for (const auto& c : o->components()) { // as GetComponents would list them, without the vector
            auto* g = AsGroup(c.get());
            if (!g || c->IsDestroyRequested() || !g->enabled())
                continue;
            f(*g);
            stop = stop || g->ignoreParentGroups();
        }
        if (stop)
            return;
    }
}
} // namespace

float CanvasGroup::AlphaInHierarchy(const GameObject* go)
{
    float a = 1.f;
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::InteractableInHierarchy(const GameObject* go)
{
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.interactable(); });
    return ok;
}

bool CanvasGroup::BlocksRaycastsInHierarchy(const GameObject* go)
{
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts(); });
    return ok;
}

} // namespace Platform
