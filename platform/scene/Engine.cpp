#include "platform/scene/Engine.h"

#include "platform/core/Assert.h"
#include "platform/core/Time.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace Platform {

namespace {
struct SystemEntry {
    EngineSystem* system;
    int order;
    uint64_t seq;
};
std::vector<SystemEntry>& Systems()
{
    static std::vector<SystemEntry> s;
    return s;
}
uint64_t g_Seq = 0;
double g_Accumulator = 0.0;

// Iterates a snapshot, so systems may add or remove systems from their callbacks. The snapshot
// buffers are kept (one per nesting depth) so a steady frame allocates nothing here.
template <class F> void ForSystems(F&& f)
{
    static std::vector<std::vector<SystemEntry>> buffers;
    static size_t depth = 0;
    if (buffers.size() <= depth)
        buffers.resize(depth + 1);
    // Indexed, not held by reference: a nested call may grow `buffers`.
    const size_t mine = depth++;
    buffers[mine].assign(Systems().begin(), Systems().end());
    for (size_t i = 0; i < buffers[mine].size(); ++i)
        f(buffers[mine][i].system);
    --depth;
}
} // namespace

void Engine::AddSystem(EngineSystem* system, int order)
{
    auto& s = Systems();
    if (!HH_ASSERT(system, "pass AddSystem a live system (it keeps the pointer until RemoveSystem)"))
        return;
    for (const auto& e : s)
        if (!HH_ASSERT(e.system != system, "add each engine system once; RemoveSystem it before adding it again"))
            return;
    s.push_back({system, order, g_Seq++});
    std::stable_sort(s.begin(), s.end(), [](auto& a, auto& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; });
}

void Engine::RemoveSystem(EngineSystem* system)
{
    auto& s = Systems();
    s.erase(std::remove_if(s.begin(), s.end(), [system](auto& e) { return e.system == system; }), s.end());
}

void Engine::Frame(float unscaledDelta)
{
    Time::BeginFrame(unscaledDelta);
    ForSystems([](EngineSystem* s) { s->OnFrameBegin(); });
    Lifecycle::RunStarts();

    g_Accumulator += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    int steps = 0;
    // Tolerance so a frame of exactly one step (replays at --fixed-dt 0.02) runs one step.
    while (g_Accumulator + 1e-7 >= step) {
        g_Accumulator -= step;
        Time::BeginFixedStep();
        Lifecycle::RunFixedUpdate();
        ForSystems([](EngineSystem* s) { s->OnFixedStep(Time::fixedDeltaTime()); });
        Lifecycle::ResumeRoutines(WaitKind::FixedUpdate);
        Time::EndFixedStep();
        ++steps;
    }
    if (g_Accumulator < 0.0)
        g_Accumulator = 0.0;
    s_LastFixedSteps = steps;

    ForSystems([](EngineSystem* s) { s->OnBeforeUpdate(); });
    Lifecycle::RunStarts();
    Lifecycle::RunUpdate();
    Lifecycle::ResumeRoutines(WaitKind::Frames);
    Lifecycle::RunInvocations();
    ForSystems([](EngineSystem* s) { s->OnAfterUpdate(); });
    Lifecycle::RunLateUpdate();
    ForSystems([](EngineSystem* s) { s->OnRender(); });
    Lifecycle::ResumeRoutines(WaitKind::EndOfFrame);
    Lifecycle::RunDestruction();
    ForSystems([](EngineSystem* s) { s->OnFrameEnd(); });
    SceneManager::EndOfFrame();
}

void Engine::Shutdown()
{
    SceneManager::UnloadAll();
    Lifecycle::Reset();
    Time::Reset();
    g_Accumulator = 0.0;
    s_QuitRequested = false;
}

} // namespace Platform
