/*
 * Drives components through Awake, OnEnable, Start, the update calls, OnDisable and OnDestroy, and
 * runs their routines and timed calls, all on one State fetched through S(). Attaching or
 * activating leads to AwakeAndEnable, which queues the component for RunStarts; only after its
 * Start does RunList call it. Destroy flags and queues, RunDestruction hands the queue to
 * DestroyImmediate, and dead objects stay allocated in the graveyards until the lists are
 * compacted. Callbacks may add, disable or destroy objects in the middle of a pass, so flags are
 * set before a call and entries are marked first and erased later.
 */
#include "platform/scene/Lifecycle.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <memory>

namespace Platform {

namespace {

// Owns one coroutine frame through handle. State holds entries by unique_ptr, so a reference to
// one stays good when a running routine starts another and the vector grows.
struct RoutineEntry {
    uint64_t id = 0;
    Behaviour* owner = nullptr; // valid while ownerRef reads non-null
    Ref<Behaviour> ownerRef;
    std::string name;
    Routine::Handle handle;
    bool stopped = false;
    bool running = false;
};

struct Invocation {
    Ref<Behaviour> owner;
    // Compared as an address and never followed, so a const owner can be matched without building
    // a Ref.
    const Behaviour* raw = nullptr;
    std::string method;
    float due = 0.f;
    // Above zero, the interval between calls; zero or below makes the call one-shot.
    float repeat = -1.f;
    uint64_t seq = 0;
    bool cancelled = false;
};

struct DelayedDestroy {
    Ref<Object> object;
    float due;
};

struct State {
    static constexpr RunArea kArea = RunArea::Lifecycle;
    uint64_t nextOrder = 1;
    uint64_t nextRoutineId = 1;
    uint64_t nextInvokeSeq = 1;
    std::vector<Component*> updaters, fixedUpdaters, lateUpdaters; // creation order; null = gone
    // Enabled components that have not started, with their attachment order (kept sorted by it,
    // so Start runs in attachment order); a started or dead entry is null until compacted.
    std::vector<std::pair<uint64_t, Component*>> pendingStart;
    size_t liveComponents = 0;
    int batchDepth = 0;
    std::vector<Ref<GameObject>> batchObjects;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    std::vector<Invocation> invocations;
    std::vector<DelayedDestroy> delayed;
    std::vector<Ref<Object>> pendingDestroy;
    // Destroyed but still allocated: callers up the stack and the lists above may hold raw
    // pointers until RunDestruction has compacted the lists.
    std::vector<std::unique_ptr<GameObject>> graveyardObjects;
    std::vector<std::unique_ptr<Component>> graveyardComponents;
    bool listsDirty = false;
};

// The current world's: a new world starts with empty lists and counters from 1.
State& S() { return RunState::Of<State>(); }

// Reads the control block through `o`, so its memory must still be allocated, as it is for
// anything in the graveyards.
bool Dead(const Object* o) { return !o || !o->Control()->object; }

// Makes every Ref to `o` read null at once; memory is released at the end of the frame.
void Kill(Object* o) { o->Control()->object = nullptr; }

// Visits an object before its children, depth first. The child list is copied after f has run on
// the parent, so children that f added are visited too.
template <class F> void ForSubtree(GameObject* go, F&& f)
{
    f(go);
    auto kids = go->transform()->children(); // callbacks may re-parent
    for (Transform* c : kids)
        ForSubtree(c->gameObject(), f);
}

// If A waits on B and B waits on C, C is the one whose wait is tested and which gets resumed.
Routine::Handle Innermost(Routine::Handle h)
{
    while (h.promise().child && !h.promise().child.done())
        h = h.promise().child;
    return h;
}

// The coroutine must be suspended or done, as destroying one that is executing is undefined. A
// second call finds a null handle and only sets the flag again.
void FinishRoutine(RoutineEntry& e)
{
    if (e.handle) {
        e.handle.destroy();
        e.handle = nullptr;
    }
    e.stopped = true;
}

// While running is set, the Stop methods only mark the entry; its frame is destroyed here, after
// resume has returned.
void ResumeEntry(RoutineEntry& e)
{
    e.running = true;
    Innermost(e.handle).resume();
    e.running = false;
    if (e.stopped || e.handle.done())
        FinishRoutine(e);
}

// End-of-frame and fixed-update waits answer to their own phase alone. A routine waiting on a
// sub-routine is not ready in any phase, and the remaining kinds are tested only in the Frames
// phase.
bool Ready(const WaitState& w, WaitKind phase)
{
    switch (w.kind) {
    case WaitKind::EndOfFrame: return phase == WaitKind::EndOfFrame;
    case WaitKind::FixedUpdate: return phase == WaitKind::FixedUpdate;
    case WaitKind::Routine: return false;
    default: break;
    }
    if (phase != WaitKind::Frames)
        return false;
    switch (w.kind) {
    case WaitKind::None: return true;
    // A wait of 1 frame begun in frame 10 is over in frame 11.
    case WaitKind::Frames: return Time::frameCount() >= w.startFrame + w.frames;
    // The frame test makes a wait of zero seconds last until a later frame.
    case WaitKind::Seconds: return Time::frameCount() > w.startFrame && Time::time() >= w.until;
    case WaitKind::RealSeconds: return Time::frameCount() > w.startFrame && Time::unscaledTime() >= w.until;
    // An empty condition counts as met.
    case WaitKind::Until: return Time::frameCount() > w.startFrame && (!w.condition || w.condition());
    default: return false;
    }
}

void RemoveDeadRoutines()
{
    auto& r = S().routines;
    // A running entry is kept even when stopped, because ResumeEntry still reads it once resume
    // returns.
    r.erase(std::remove_if(r.begin(), r.end(), [](const auto& e) { return e->stopped && !e->running; }), r.end());
}

} // namespace

// Only enabled components wait for Start: the pools keep hundreds of sleeping copies that would
// otherwise be walked twice a frame.
void Lifecycle::QueueStart(Component* c)
{
    // A component disabled before its Start keeps both its queue entry and this flag, so enabling
    // it again does not queue it twice.
    if (c->m_Started || c->m_StartPending)
        return;
    c->m_StartPending = true;
    auto& pending = S().pendingStart;
    const std::pair<uint64_t, Component*> entry{c->m_Order, c};
    // The newest component has the highest order and goes to the end. One enabled late is
    // inserted: with orders 3, 7 and 9 waiting, 5 lands between 3 and 7.
    if (pending.empty() || pending.back().first < c->m_Order)
        pending.push_back(entry);
    else
        pending.insert(std::upper_bound(pending.begin(), pending.end(), entry,
                                        [](const auto& a, const auto& b) { return a.first < b.first; }),
                       entry);
}

// May be called repeatedly for one component: m_Awoken and m_EnabledState keep a repeat from
// running Awake or OnEnable again.
void Lifecycle::AwakeAndEnable(Component* c)
{
    if (Dead(c) || c->IsDestroyRequested())
        return;
    if (!c->gameObject()->activeInHierarchy())
        return;
    if (!c->m_Awoken) {
        c->m_Awoken = true;
        c->Awake();
        // Awake may have destroyed the component or switched its object off. enabled() is also
        // read after this point, because Awake can change it.
        if (Dead(c) || !c->gameObject()->activeInHierarchy())
            return;
    }
    if (c->enabled() && !c->m_EnabledState) {
        c->m_EnabledState = true;
        QueueStart(c);
        c->OnEnable();
    }
}

// Goes by index because a callback that attaches components can reallocate the list. Erasing is
// left to RunDestruction, and the m_Started test holds back every update call until Start has run.
template <class Fn> void Lifecycle::RunList(std::vector<Component*>& list, Fn&& call)
{
    const size_t n = list.size(); // components added during the pass wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->m_Started && c->m_EnabledState && c->Control()->object)
            call(c);
    }
}

namespace {
void Compact(std::vector<Component*>& list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return !c || Dead(c); }), list.end());
}
// Entries of living but disabled components are kept, as they are still owed their Start.
void DropEmptyStarts(std::vector<std::pair<uint64_t, Component*>>& list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return !e.second || Dead(e.second); }),
               list.end());
}
} // namespace

// Registration --------------------------------------------------------------------------------
void Lifecycle::OnAttached(Component* c, uint32_t callbacks)
{
    State& s = S();
    c->m_Order = s.nextOrder++;
    ++s.liveComponents;
    if (callbacks & CallsUpdate) s.updaters.push_back(c);
    if (callbacks & CallsFixedUpdate) s.fixedUpdaters.push_back(c);
    if (callbacks & CallsLateUpdate) s.lateUpdaters.push_back(c);
    // A transform has still taken an order number and been counted as live, which matches the
    // decrement when its object is destroyed.
    if (dynamic_cast<Transform*>(c))
        return; // transforms have no lifecycle of their own
    if (s.batchDepth > 0) {
        // Components attached in a row to one object record it once. A duplicate that is not
        // adjacent costs only another walk, since AwakeAndEnable checks its flags.
        if (s.batchObjects.empty() || s.batchObjects.back().get() != c->gameObject())
            s.batchObjects.push_back(c->gameObject());
        return;
    }
    AwakeAndEnable(c);
}

void Lifecycle::Activate(GameObject* go)
{
    if (S().batchDepth > 0) {
        // EndBatch calls back here for each recorded object once the depth is zero.
        S().batchObjects.push_back(go);
        return;
    }
    ForSubtree(go, [](GameObject* g) {
        if (!g->activeInHierarchy())
            return;
        auto comps = g->components().size();
        // Components added by a callback are left out, as OnAttached sees to them itself; the
        // second bound covers components removed meanwhile.
        for (size_t i = 0; i < comps && i < g->components().size(); ++i)
            AwakeAndEnable(g->components()[i].get());
    });
}

// Leaves the component's own enabled setting alone, so a later Activate switches the same ones
// back on. Routines are stopped even for behaviours that were disabled.
void Lifecycle::Deactivate(GameObject* go)
{
    ForSubtree(go, [](GameObject* g) {
        for (size_t i = 0; i < g->components().size(); ++i) {
            Component* c = g->components()[i].get();
            if (c->m_EnabledState) {
                c->m_EnabledState = false;
                c->OnDisable();
            }
            if (auto* b = dynamic_cast<Behaviour*>(c))
                StopAll(b);
        }
    });
}

// On an inactive object or before Awake only the setting changes, and AwakeAndEnable applies it
// later. Unlike Deactivate, disabling a behaviour does not stop its routines.
void Lifecycle::SetEnabled(Behaviour* b, bool enabled)
{
    if (b->m_Enabled == enabled)
        return;
    b->m_Enabled = enabled;
    if (!b->gameObject()->activeInHierarchy() || !b->m_Awoken || S().batchDepth > 0)
        return;
    if (enabled && !b->m_EnabledState) {
        b->m_EnabledState = true;
        QueueStart(b);
        b->OnEnable();
    } else if (!enabled && b->m_EnabledState) {
        b->m_EnabledState = false;
        b->OnDisable();
    }
}

void Lifecycle::BeginBatch() { ++S().batchDepth; }

void Lifecycle::EndBatch()
{
    State& s = S();
    if (--s.batchDepth > 0)
        return;
    // Moved out first, so a batch opened by one of the callbacks gathers into an empty list.
    auto objects = std::move(s.batchObjects);
    s.batchObjects.clear();
    for (auto& ref : objects)
        if (GameObject* go = ref.get())
            Activate(go);
}

// Destruction ---------------------------------------------------------------------------------
void Lifecycle::Destroy(Object* o, float delay)
{
    if (Dead(o))
        return;
    if (delay > 0.f) {
        // The destroy flag stays clear until RunDestruction finds the request due and calls
        // Destroy again without a delay.
        S().delayed.push_back({Ref<Object>(o), Time::time() + delay});
        return;
    }
    // Stops repeated requests, and those for a child or component of an object already flagged,
    // from being queued.
    if (o->m_DestroyRequested)
        return;
    o->m_DestroyRequested = true;
    // The whole subtree is flagged, which also keeps AwakeAndEnable from waking any part of it,
    // but only the root is queued.
    if (auto* go = dynamic_cast<GameObject*>(o))
        ForSubtree(go, [](GameObject* g) {
            g->m_DestroyRequested = true;
            for (auto& c : g->components())
                c->m_DestroyRequested = true;
        });
    S().pendingDestroy.push_back(Ref<Object>(o));
}

void Lifecycle::DestroyImmediate(Object* o)
{
    if (Dead(o))
        return;
    State& s = S();
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (!HH_ASSERT(!dynamic_cast<Transform*>(c), "destroy the transform's game object, not the transform"))
            return;
        if (c->m_EnabledState) {
            c->m_EnabledState = false;
            c->OnDisable();
        }
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            StopAll(b);
            CancelInvoke(b, {});
        }
        // OnDestroy is owed only to a component that had its Awake.
        if (c->m_Awoken)
            c->OnDestroy();
        // Comes after OnDestroy, so refs to the component still resolve inside the handler.
        Kill(c);
        --s.liveComponents;
        s.listsDirty = true;
        GameObject* go = c->gameObject();
        auto& list = go->m_Components;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == c) {
                // The graveyard takes ownership because `c` may be the very component whose method
                // is calling.
                s.graveyardComponents.push_back(std::move(*it));
                list.erase(it);
                break;
            }
        return;
    }
    auto* go = dynamic_cast<GameObject*>(o);
    if (!go)
        return;
    // OnDisable for the active part, then OnDestroy, then the memory at the end of the frame.
    if (go->activeInHierarchy())
        Deactivate(go);
    // Gathered after Deactivate, so hierarchy changes made by OnDisable are included.
    std::vector<GameObject*> subtree;
    ForSubtree(go, [&](GameObject* g) { subtree.push_back(g); });
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components().size(); ++i) {
            Component* c = g->components()[i].get();
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                StopAll(b);
                CancelInvoke(b, {});
            }
            if (c->m_Awoken && !Dead(c)) {
                // Cleared before the call, so a nested destroy from the handler does not run
                // OnDestroy a second time.
                c->m_Awoken = false;
                c->OnDestroy();
            }
        }
    if (go->transform()->parent()) {
        auto& sib = go->transform()->parent()->m_Children;
        sib.erase(std::remove(sib.begin(), sib.end(), go->transform()), sib.end());
        go->transform()->m_Parent = nullptr;
        go->transform()->MarkDirty();
    }
    // The handlers above run before this pass kills anything, so they can still reach other
    // members of the subtree through refs.
    for (GameObject* g : subtree) {
        for (auto& c : g->components()) {
            // A component that is already dead has been taken off the count before.
            if (!Dead(c.get())) {
                Kill(c.get());
                --s.liveComponents;
            }
        }
        Kill(g);
        s.listsDirty = true;
        if (g->scene())
            s.graveyardObjects.push_back(g->scene()->Remove(g));
    }
}

// Frame phases --------------------------------------------------------------------------------
void Lifecycle::RunStarts()
{
    State& s = S();
    bool any = false;
    // The size is read anew each time because Start may enable others. If the Start of order 4
    // enables order 6, that one starts in this same pass; if it enables order 2, the insertion
    // shifts the list, the next index lands on the emptied entry of 4, and 2 waits for the next
    // pass.
    for (size_t i = 0; i < s.pendingStart.size(); ++i) {
        Component* c = s.pendingStart[i].second;
        if (!c)
            continue;
        if (Dead(c)) {
            s.pendingStart[i].second = nullptr;
            any = true;
            continue;
        }
        if (c->m_EnabledState && !c->m_Started) {
            c->m_Started = true;
            c->m_StartPending = false;
            s.pendingStart[i].second = nullptr;
            any = true;
            c->Start();
        }
    }
    if (any)
        DropEmptyStarts(s.pendingStart);
}

void Lifecycle::RunFixedUpdate() { RunList(S().fixedUpdaters, [](Component* c) { c->FixedUpdate(); }); }
void Lifecycle::RunUpdate() { RunList(S().updaters, [](Component* c) { c->Update(); }); }
void Lifecycle::RunLateUpdate() { RunList(S().lateUpdaters, [](Component* c) { c->LateUpdate(); }); }

void Lifecycle::ResumeRoutines(WaitKind phase)
{
    State& s = S();
    // Routines started during the pass have already run to their first wait and are left for the
    // next call.
    const size_t n = s.routines.size();
    for (size_t i = 0; i < n && i < s.routines.size(); ++i) {
        RoutineEntry& e = *s.routines[i];
        if (e.stopped || !e.handle)
            continue;
        // ownerRef is tested first because owner may point at freed memory. Inactivity ends a
        // routine for good; it does not pause it.
        if (!e.ownerRef || !e.owner->gameObject()->activeInHierarchy()) {
            FinishRoutine(e);
            continue;
        }
        if (Ready(Innermost(e.handle).promise().wait, phase))
            ResumeEntry(e);
    }
    RemoveDeadRoutines();
}

void Lifecycle::RunInvocations()
{
    State& s = S();
    const float now = Time::time();
    // Due calls in order of due time, then of request.
    std::vector<size_t> due;
    for (size_t i = 0; i < s.invocations.size(); ++i)
        if (!s.invocations[i].cancelled && s.invocations[i].due <= now)
            due.push_back(i);
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        const auto &x = s.invocations[a], &y = s.invocations[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    // Owners and names are copied out before the first call, because an invoked method may call
    // Invoke and reallocate the vector.
    std::vector<std::pair<Ref<Behaviour>, std::string>> calls;
    for (size_t i : due) {
        Invocation& inv = s.invocations[i];
        calls.emplace_back(inv.owner, inv.method);
        if (inv.repeat > 0.f) {
            // With due 1.0, repeat 0.5 and now 1.7, the sum 1.5 is already past, so the next call
            // is set to 2.2.
            inv.due += inv.repeat;
            if (inv.due <= now)
                inv.due = now + inv.repeat; // at most one call per frame
        } else {
            // Marked before the call is made, so the method can Invoke itself again and gets a
            // separate entry.
            inv.cancelled = true;
        }
    }
    for (auto& [owner, method] : calls)
        if (Behaviour* b = owner.get())
            b->CallMethod(method);
    auto& v = s.invocations;
    v.erase(std::remove_if(v.begin(), v.end(), [](const Invocation& i) { return i.cancelled || !i.owner; }), v.end());
}

void Lifecycle::RunDestruction()
{
    State& s = S();
    const float now = Time::time();
    for (auto& d : s.delayed)
        if (d.object && d.due <= now) {
            // Without a delay Destroy only flags and queues, so s.delayed does not change under
            // this loop, and the object is destroyed further down in this same call.
            Destroy(d.object.get());
            d.object = nullptr;
        }
    s.delayed.erase(std::remove_if(s.delayed.begin(), s.delayed.end(), [](const DelayedDestroy& d) { return !d.object; }),
                    s.delayed.end());
    // Destroying may request more destruction (OnDestroy handlers): run until quiet.
    while (!s.pendingDestroy.empty()) {
        // Moved out so that new requests gather for the next round. An entry already destroyed
        // along with its parent reads null and is skipped.
        auto pending = std::move(s.pendingDestroy);
        s.pendingDestroy.clear();
        for (auto& r : pending)
            if (Object* o = r.get())
                DestroyImmediate(o);
    }
    if (s.listsDirty) {
        // Has to come before the graveyards are cleared, since Dead reads the memory of the
        // components listed.
        Compact(s.updaters);
        Compact(s.fixedUpdaters);
        Compact(s.lateUpdaters);
        DropEmptyStarts(s.pendingStart);
        for (Scene* scene : SceneManager::LoadedScenes())
            scene->Compact();
        s.listsDirty = false;
    }
    s.graveyardComponents.clear();
    s.graveyardObjects.clear();
}

// Routines ------------------------------------------------------------------------------------
RoutineHandle Lifecycle::Start(Behaviour* owner, std::string name, Routine routine)
{
    if (!routine.valid())
        return {};
    if (Dead(owner) || !owner->gameObject()->activeInHierarchy()) {
        Log::Errorf("Coroutine couldn't be started because the game object '{}' is inactive!", owner ? owner->name() : "");
        return {};
    }
    State& s = S();
    auto e = std::make_unique<RoutineEntry>();
    e->id = s.nextRoutineId++;
    e->owner = owner;
    e->ownerRef = owner;
    e->name = std::move(name);
    e->handle = routine.Release();
    RoutineEntry* raw = e.get();
    s.routines.push_back(std::move(e));
    RoutineHandle h{raw->id};
    // A routine without any wait is finished before Start returns, and Stop then finds nothing to
    // act on for its handle.
    ResumeEntry(*raw); // synchronously up to the first wait
    return h;
}

// Ids start at 1, so 0 matches no entry, and the owner must match too. Entries are marked or
// finished here but erased only in ResumeRoutines, which lets a routine stop itself or others.
void Lifecycle::Stop(Behaviour* owner, RoutineHandle h)
{
    for (auto& e : S().routines)
        if (e->id == h.id && e->owner == owner && !e->stopped) {
            if (e->running)
                e->stopped = true; // ends at its next wait
            else
                FinishRoutine(*e);
        }
}

// Stops all of the owner's routines that carry this name, not just the first.
void Lifecycle::Stop(Behaviour* owner, std::string_view name)
{
    for (auto& e : S().routines)
        if (e->owner == owner && !e->stopped && e->name == name) {
            if (e->running)
                e->stopped = true;
            else
                FinishRoutine(*e);
        }
}

void Lifecycle::StopAll(const Behaviour* owner)
{
    for (auto& e : S().routines)
        if (e->owner == owner && !e->stopped) {
            if (e->running)
                e->stopped = true;
            else
                FinishRoutine(*e);
        }
}

// Waiting routines count as well; one that has been stopped from within is no longer counted, even
// while it still executes.
int Lifecycle::RunningRoutines(const Behaviour* owner)
{
    int n = 0;
    for (auto& e : S().routines)
        if (e->owner == owner && !e->stopped)
            ++n;
    return n;
}

// Invocations ---------------------------------------------------------------------------------
void Lifecycle::Invoke(Behaviour* owner, std::string_view method, float delay, float repeat)
{
    if (Dead(owner))
        return;
    // Checked at the request, so a wrong name is reported here and not when the call falls due.
    if (!owner->type() || !owner->type()->FindMethod(method)) {
        Log::Errorf("Trying to Invoke method: {}.{} couldn't be called.", owner->type() ? owner->type()->name : "Behaviour",
                    method);
        return;
    }
    // A negative delay counts as zero, and the sequence number keeps calls with equal due times in
    // request order.
    S().invocations.push_back({Ref<Behaviour>(owner), owner, std::string(method), Time::time() + std::max(0.f, delay),
                               repeat, S().nextInvokeSeq++, false});
}

void Lifecycle::CancelInvoke(const Behaviour* owner, std::string_view method)
{
    // Only marks; RunInvocations erases the marked entries at the end of its pass.
    for (auto& i : S().invocations)
        if (i.raw == owner && (method.empty() || i.method == method))
            i.cancelled = true;
}

bool Lifecycle::IsInvoking(const Behaviour* owner, std::string_view method)
{
    // The i.owner test rules out a new behaviour allocated at the address of a destroyed one.
    for (auto& i : S().invocations)
        if (i.raw == owner && !i.cancelled && i.owner && (method.empty() || i.method == method))
            return true;
    return false;
}

size_t Lifecycle::ComponentCount() { return S().liveComponents; }

void Lifecycle::Reset()
{
    State& s = S();
    // Needed before the clear, because a coroutine handle does not free its frame when it is
    // dropped. The counters keep their values, so routine ids are not reused.
    for (auto& e : s.routines)
        FinishRoutine(*e);
    s.routines.clear();
    s.invocations.clear();
    s.delayed.clear();
    s.pendingDestroy.clear();
    s.updaters.clear();
    s.fixedUpdaters.clear();
    s.lateUpdaters.clear();
    s.pendingStart.clear();
    s.graveyardComponents.clear();
    s.graveyardObjects.clear();
    s.batchObjects.clear();
    s.batchDepth = 0;
    s.liveComponents = 0;
}

} // namespace Platform
