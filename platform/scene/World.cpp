#include "platform/scene/World.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace Platform {

namespace {
World* g_Explicit = nullptr; // the World a caller made, while it lives
} // namespace

World::World(ProcessTag) : m_State(&RunState::Process()) {}

World::World() : m_State(&RunState::Process())
{
    if (g_Explicit) {
        Log::Error("A World is already running: destroy it before making another (one world at a time)");
        return;
    }
    // Whatever the process world still holds (a test that used the facades first) is dropped,
    // so this world starts empty.
    Current().Shutdown();
    m_OwnState = std::make_unique<RunState>();
    m_State = m_OwnState.get();
    RunState::MakeCurrent(m_State);
    g_Explicit = this;
    m_Explicit = true;
}

World::~World()
{
    if (!m_Explicit)
        return;
    Shutdown();
    m_State->DestroyAll();
    RunState::MakeCurrent(nullptr);
    m_OwnState.reset();
    g_Explicit = nullptr;
}

World& World::Current()
{
    if (g_Explicit)
        return *g_Explicit;
    // Never destroyed: static destructors of other files may still reach the facades at exit.
    static World* process = new World(ProcessTag{});
    return *process;
}

void World::Adopt(Part part, void (*uninstall)())
{
    auto& slot = m_Uninstall[static_cast<int>(part)];
    if (!slot)
        slot = uninstall;
}

void World::Release(Part part) { m_Uninstall[static_cast<int>(part)] = nullptr; }

bool World::Owns(Part part) const { return m_Uninstall[static_cast<int>(part)] != nullptr; }

std::vector<World::SystemEntry>& World::Systems()
{
    static std::vector<SystemEntry> s;
    return s;
}

void World::AddSystem(EngineSystem* system, int order)
{
    auto& s = Systems();
    if (!HH_ASSERT(system, "pass AddSystem a live system (it keeps the pointer until RemoveSystem)"))
        return;
    for (const auto& e : s)
        if (!HH_ASSERT(e.system != system, "add each engine system once; RemoveSystem it before adding it again"))
            return;
    s.push_back({system, order, s_Seq++});
    std::stable_sort(s.begin(), s.end(), [](auto& a, auto& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; });
}

void World::RemoveSystem(EngineSystem* system)
{
    auto& s = Systems();
    s.erase(std::remove_if(s.begin(), s.end(), [system](auto& e) { return e.system == system; }), s.end());
}

// Iterates a snapshot, so systems may add or remove systems from their callbacks.
template <class F> void World::ForSystems(F&& f)
{
    if (m_Snapshots.size() <= m_SnapshotDepth)
        m_Snapshots.resize(m_SnapshotDepth + 1);
    // Indexed, not held by reference: a nested call may grow the buffers.
    const size_t mine = m_SnapshotDepth++;
    m_Snapshots[mine].assign(Systems().begin(), Systems().end());
    for (size_t i = 0; i < m_Snapshots[mine].size(); ++i)
        f(m_Snapshots[mine][i].system);
    --m_SnapshotDepth;
}

void World::Frame(float unscaledDelta)
{
    Time::BeginFrame(unscaledDelta);
    ForSystems([](EngineSystem* s) { s->OnFrameBegin(); });
    Lifecycle::RunStarts();

    m_Accumulator += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    int steps = 0;
    // Tolerance so a frame of exactly one step (replays at --fixed-dt 0.02) runs one step.
    while (m_Accumulator + 1e-7 >= step) {
        m_Accumulator -= step;
        Time::BeginFixedStep();
        Lifecycle::RunFixedUpdate();
        ForSystems([](EngineSystem* s) { s->OnFixedStep(Time::fixedDeltaTime()); });
        Lifecycle::ResumeRoutines(WaitKind::FixedUpdate);
        Time::EndFixedStep();
        ++steps;
    }
    if (m_Accumulator < 0.0)
        m_Accumulator = 0.0;
    m_LastFixedSteps = steps;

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

void World::Shutdown()
{
    if (m_ShuttingDown)
        return; // an uninstall call-back reaching Engine::Shutdown again
    m_ShuttingDown = true;
    SceneManager::UnloadAll();
    for (int i = static_cast<int>(Part::Count) - 1; i >= 0; --i)
        if (void (*uninstall)() = m_Uninstall[i]) {
            m_Uninstall[i] = nullptr;
            uninstall();
        }
    Lifecycle::Reset();
    Time::Reset();
    m_Accumulator = 0.0;
    m_LastFixedSteps = 0;
    m_QuitRequested = false;
    m_ShuttingDown = false;
}

} // namespace Platform
