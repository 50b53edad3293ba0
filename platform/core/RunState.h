#pragma once
// The per-run state of the engine's areas: one table per Platform::World (platform/scene/World.h),
// which owns it and makes it current while it lives. Each area keeps what one run changes (the
// clock, the pressed keys, the loaded scenes...) in one struct of its own and reaches it through
// RunState::Of<T>(), so two worlds made one after the other share nothing.
//
// A state struct names its slot: `static constexpr RunArea kArea = RunArea::Input;`. It is made
// (value-initialised) on first use in the current world and destroyed with that world, after the
// world's teardown, in the reverse of RunArea's order. No constructor or destructor of a state
// may reach another area's state: the order of first use is the frame's, not RunArea's.
//
// Lives in the core so that the clock and the random generator, below the scene layer, reach
// the world's state as every other area does. Main thread only.
#include <cstddef>

namespace Platform {

// Slots in creation order; destroyed in reverse (later areas go first). Add an area where its
// teardown belongs and never reorder the others: the order is documented in
// docs/architecture.md (it is stored nowhere).
enum class RunArea : int {
    Clock,        // Time
    Random,       // the shared generator
    AppLifecycle, // shown / hidden / focus, and its listeners
    Report,       // the run report's values
    Lifecycle,    // components' hooks, routines, invocations, pending destruction
    Scenes,       // build list, active and persistent scenes, scene listeners
    Input,        // keys, pointer, touches, pad, the input map, the input system
    Joysticks,    // on-screen sticks and their replayed overrides
    Recorder,     // the input recording under way
    Navigation,   // the navigation mesh, query object and crowd
    Pointer,      // the canvas: layout, selection, pointer routing
    Canvases,     // the live canvases
    Animation,    // animators and their system
    Tweening,     // tweens
    Audio,        // mixer volumes, listeners, reverb zones, voice choice
    Count
};

class RunState {
public:
    // Constant-initialised, so the process table exists before any static constructor runs.
    // Its owner empties it with DestroyAll; the process table is never emptied (static
    // destructors of other files may still reach the facades at exit).
    constexpr RunState() = default;
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    // The current world's table, or the process table when no World was made (tests that use
    // the facades alone). One load: the frame reads the clock and the input through it.
    static RunState& Current() { return *s_Current; }
    // The current world's state of T's area, made on first use.
    template <class T> static T& Of() { return Current().Get<T>(); }

    template <class T> T& Get()
    {
        Slot& slot = m_Slots[static_cast<int>(T::kArea)];
        if (!slot.state) [[unlikely]] {
            slot.state = new T();
            slot.destroy = [](void* p) { delete static_cast<T*>(p); };
        }
        return *static_cast<T*>(slot.state);
    }
    bool Has(RunArea area) const { return m_Slots[static_cast<int>(area)].state != nullptr; }

    // Destroys every slot, last area first. A destructor that reaches a state again (its own
    // or an earlier area's) gets a new one, destroyed in a further pass.
    void DestroyAll();

    // Called by World only: which table Current() answers. nullptr selects the process table.
    static void MakeCurrent(RunState* table);
    static RunState& Process();

private:
    struct Slot {
        void* state = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    Slot m_Slots[static_cast<int>(RunArea::Count)];
    static RunState* s_Current;
};

namespace detail {
inline constinit RunState g_ProcessRunState; // used when no World was made
} // namespace detail

inline constinit RunState* RunState::s_Current = &detail::g_ProcessRunState;
inline RunState& RunState::Process() { return detail::g_ProcessRunState; }
inline void RunState::MakeCurrent(RunState* table) { s_Current = table ? table : &Process(); }

} // namespace Platform
