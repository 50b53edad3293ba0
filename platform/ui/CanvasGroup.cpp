#include "platform/ui/CanvasGroup.h"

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
template <class F> void ForGroups(const GameObject* go, F&& f)
{
    for (const GameObject* o = go; o; o = o->ParentObject()) {
        bool stop = false;
        for (const auto& c : o->components()) { // as GetComponents would list them, without the vector
            // Every selectable asks this of every component of every ancestor each frame (its
            // tint follows its groups): the remembered cast keeps a miss to one table probe.
            auto* g = detail::CastComponent<CanvasGroup>(c.get());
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
