#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/SnapshotBuffers.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {
// Before tweening (20), so a tween on an animated transform has the last word.
constexpr int kSystemOrder = 10;

struct System final : EngineSystem {
    void OnAfterUpdate() override { AnimationSystem::UpdateAll(); }
};

// One world's animators and their system.
struct State {
    static constexpr RunArea kArea = RunArea::Animation;
    ~State()
    {
        if (installed) // normally uninstalled by the world's teardown first
            Engine::RemoveSystem(&system);
    }
    System system;
    bool installed = false;
    std::vector<Ref<Component>> players; // Animators and Animations, in creation order
    SnapshotBuffers<Ref<Component>> snapshots; // UpdateAll's copy, kept between frames
};
State& S() { return RunState::Of<State>(); }

void Insert(Component* c)
{
    AnimationSystem::Install();
    auto& v = S().players;
    for (auto& r : v)
        if (r.get() == c)
            return;
    auto at = std::upper_bound(v.begin(), v.end(), c->order(), [](uint64_t o, const Ref<Component>& r) {
        return r && o < r->order();
    });
    v.insert(at, Ref<Component>(c));
}

void Erase(Component* c)
{
    std::erase_if(S().players, [c](const Ref<Component>& r) { return !r || r.get() == c; });
}
} // namespace

void AnimationSystem::Install()
{
    if (S().installed)
        return;
    Engine::AddSystem(&S().system, kSystemOrder);
    S().installed = true;
    World::Current().Adopt(World::Part::Animation, &AnimationSystem::Uninstall);
}

void AnimationSystem::Uninstall()
{
    if (!S().installed)
        return;
    Engine::RemoveSystem(&S().system);
    S().installed = false;
    World::Current().Release(World::Part::Animation);
}

namespace {
// Installed once per process (the cameras' layer); read on the main thread only.
AnimationSystem::ViewTest g_ViewTest = nullptr;
} // namespace

void AnimationSystem::SetViewTest(ViewTest test) { g_ViewTest = test; }
bool AnimationSystem::MaySee(const Vector3& centre, float radius) { return !g_ViewTest || g_ViewTest(centre, radius); }

void AnimationSystem::Add(Animator* a) { Insert(a); }
void AnimationSystem::Remove(Animator* a) { Erase(a); }
void AnimationSystem::Add(Animation* a) { Insert(a); }
void AnimationSystem::Remove(Animation* a) { Erase(a); }

void AnimationSystem::UpdateAll()
{
    std::erase_if(S().players, [](const Ref<Component>& r) { return !r; });
    // Events may enable or disable players: walk a copy, kept between frames.
    SnapshotBuffers<Ref<Component>>::Lease snapshot(S().snapshots);
    snapshot.items().assign(S().players.begin(), S().players.end());
    for (size_t i = 0; i < snapshot.size(); ++i) {
        Component* c = snapshot[i].get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        if (auto* a = dynamic_cast<Animator*>(c))
            a->Advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
        else if (auto* an = dynamic_cast<Animation*>(c))
            an->Advance(Time::deltaTime());
    }
}

} // namespace Platform
