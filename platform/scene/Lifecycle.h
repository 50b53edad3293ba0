#pragma once
// The runtime behind the components: who gets which engine call and when, the routines, timed
// invocations and deferred destruction. One state per World (the current one), driven by Engine::Frame.
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

#include <string>
#include <vector>

namespace Platform {

class GameObject;

class Lifecycle {
public:
    // Component registration ----------------------------------------------------------------
    static void OnAttached(Component* c, uint32_t callbacks);
    // Awake/OnEnable for every component under `go` that is now active (in hierarchy order).
    static void Activate(GameObject* go);
    // OnDisable for every component under `go` that was enabled; stops their routines.
    static void Deactivate(GameObject* go);
    static void SetEnabled(Behaviour* b, bool enabled);

    // While a batch is open (scene load, Instantiate), Awake/OnEnable wait until it closes so
    // every field and reference of the batch is set first. Batches nest.
    static void BeginBatch();
    static void EndBatch();

    // Destruction ----------------------------------------------------------------------------
    // At the end of this frame, or `delay` scaled seconds later.
    static void Destroy(Object* o, float delay = 0.f);
    static void DestroyImmediate(Object* o);

    // Frame phases (called by Engine) --------------------------------------------------------
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void ResumeRoutines(WaitKind phase); // Frames/Seconds/Until after Update; EndOfFrame; FixedUpdate
    static void RunInvocations();
    static void RunDestruction(); // end of frame: due delayed destroys, then pending ones

    // Routines -------------------------------------------------------------------------------
    static RoutineHandle Start(Behaviour* owner, std::string name, Routine routine);
    static void Stop(Behaviour* owner, RoutineHandle h);
    static void Stop(Behaviour* owner, std::string_view name);
    static void StopAll(const Behaviour* owner);
    static int RunningRoutines(const Behaviour* owner);

    // Invocations ----------------------------------------------------------------------------
    static void Invoke(Behaviour* owner, std::string_view method, float delay, float repeat);
    static void CancelInvoke(const Behaviour* owner, std::string_view method); // empty = all
    static bool IsInvoking(const Behaviour* owner, std::string_view method);

    // Counts for reports and benchmarks.
    static size_t ComponentCount();
    // Drops everything (tests and shutdown): every object must already be gone.
    static void Reset();

private:
    static void AwakeAndEnable(Component* c);
    static void QueueStart(Component* c);
    template <class Fn> static void RunList(std::vector<Component*>& list, Fn&& call);
};

inline void Destroy(Object* o, float delay = 0.f) { Lifecycle::Destroy(o, delay); }
inline void DestroyImmediate(Object* o) { Lifecycle::DestroyImmediate(o); }

} // namespace Platform
