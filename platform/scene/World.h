#pragma once
// The owner of one run of the engine: the frame loop's state (fixed-step accumulator, quit
// request, the systems' snapshot buffers), every simulation subsystem installed while it is
// current, and the table of the areas' per-run state (RunState: clock, random, app lifecycle,
// report, lifecycle, scenes, input, sticks, recorder, navigation, canvas, animation, tweens,
// sound). The static facades keep their names and forward to the current world: Engine to the
// world, the others to their area's struct in its table; Install adopts a subsystem, Uninstall
// releases it.
//
// Creation: the application (or a test) makes one World, then installs what it needs, in the
// order of `Part` (input, physics, navigation, animation, tweening); a facade used before its
// Install (the first tween, the first animator) installs itself on first use. An area's struct
// is made on its first use in this world.
//
// Destruction (~World; Engine::Shutdown runs 1-4), always in this order:
//   1. the scenes, every object in them and the scene listeners (objects first, while the
//      subsystems their components talk to still exist);
//   2. the adopted subsystems, in the reverse order of `Part` (tweening, animation, navigation,
//      physics, input), whatever order they were installed in;
//   3. routines, invocations and pending destruction (the lifecycle);
//   4. the clock, the fixed-step accumulator and the quit request;
//   5. the areas' structs, in the reverse of RunArea's order (~World only).
// Engine systems the world did not adopt (renderer, audio device, canvas presenter) belong to
// the application's services, which stop them before the world goes.
//
// One world at a time, on the main thread. Without an explicit World the facades use a process
// world (and the process table, RunState::Process()) that lives until exit; making a World drops
// whatever that one still held in its scenes and subsystems, and the new world's table starts
// empty.
#include "platform/core/RunState.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class EngineSystem;

class World {
public:
    // The subsystems a world owns, in creation order (destroyed in reverse).
    enum class Part : int { Input, Physics, Navigation, Animation, Tweening, Count };

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The live World, or the process world when none was made.
    static World& Current();

    // Called by a facade's Install: `uninstall` runs when the world is destroyed. Adopting a part
    // twice keeps the first call-back.
    void Adopt(Part part, void (*uninstall)());
    // Called by a facade's Uninstall (idempotent).
    void Release(Part part);
    bool Owns(Part part) const;

    // Frame loop (Engine's statics forward here) ------------------------------------------------
    void AddSystem(EngineSystem* system, int order);
    void RemoveSystem(EngineSystem* system);
    void Frame(float unscaledDelta);
    void Quit() { m_QuitRequested = true; }
    bool IsQuitRequested() const { return m_QuitRequested; }
    int FixedStepsLastFrame() const { return m_LastFixedSteps; }
    static size_t SystemCount() { return Systems().size(); }

    // Tears everything down in the order above; the world stays current and usable.
    void Shutdown();

    // An area's state in this world (T::kArea names its slot, platform/core/RunState.h): made
    // on first use, destroyed with the world after its teardown, last area first, so a second
    // world starts from new ones.
    template <class T> T& StateOf() { return m_State->Get<T>(); }
    RunState& State() { return *m_State; }

private:
    struct ProcessTag {};
    explicit World(ProcessTag);
    template <class F> void ForSystems(F&& f);

    struct SystemEntry {
        EngineSystem* system;
        int order;
        uint64_t seq;
    };
    // Registered systems: ascending order, then registration order. Not owned. The list is
    // shared by every world (render and audio systems outlive a test's world); only the state
    // below is per world.
    static std::vector<SystemEntry>& Systems();
    static inline uint64_t s_Seq = 0;

    // The areas' state: the process world's is RunState::Process(), an explicit world's its
    // own (m_OwnState), made current with it.
    std::unique_ptr<RunState> m_OwnState;
    RunState* m_State = nullptr;

    void (*m_Uninstall[static_cast<int>(Part::Count)])() = {};
    // Snapshot buffers for iterating systems, one per nesting depth, kept so a steady frame
    // allocates nothing.
    std::vector<std::vector<SystemEntry>> m_Snapshots;
    size_t m_SnapshotDepth = 0;
    double m_Accumulator = 0.0; // scaled seconds not yet consumed by fixed steps
    int m_LastFixedSteps = 0;
    bool m_QuitRequested = false;
    bool m_Explicit = false; // made by a caller (not the process world) and current
    bool m_ShuttingDown = false;
};

} // namespace Platform
