#pragma once
// A start/stop state with approval: Run, Crouch, Aim, Reload. The component that implements the
// behaviour installs the start (and, if it may be ended by asking, the stop) tryer once; input and
// other components call TryStart/TryStop; anyone listens.
//
//   TryStart   refused if already active (tryer not asked) or without a start tryer (logged);
//              otherwise every start function is asked in order until one refuses.
//   TryStop    refused if not active or without a stop tryer (silently): such an activity ends
//              only by ForceStop.
//   ForceStart / ForceStop  change the state without asking; nothing happens if already there.
// Each transition stamps its time from the game clock first, then calls its listeners, so a start
// listener sees Active() true and StartTime() equal to now.
#include "framework/events/CallbackList.h"
#include "framework/events/TryerDelegate.h"

#include <memory>
#include <utility>

namespace Ordvane {

class Activity {
public:
    Activity() = default;
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

    bool Active() const { return m_Active; }
    // Game-clock seconds of the last start / stop; 0 until the first one.
    float StartTime() const { return m_StartTime; }
    float EndTime() const { return m_EndTime; }

    // Install the start (stop) approval, replacing the previous one entirely; an empty tryer or
    // nullptr removes it. Accepts a TryerDelegate or anything that makes one:
    // AddStartTryer(this, &PlayerMovement::TryRun).
    template <class... A>
        requires std::is_constructible_v<TryerDelegate, A&&...>
    void AddStartTryer(A&&... a)
    {
        Install(m_StartTryers, TryerDelegate(std::forward<A>(a)...));
    }
    template <class... A>
        requires std::is_constructible_v<TryerDelegate, A&&...>
    void AddStopTryer(A&&... a)
    {
        Install(m_StopTryers, TryerDelegate(std::forward<A>(a)...));
    }
    bool HasStartTryer() const { return m_StartTryers != nullptr; }
    bool HasStopTryer() const { return m_StopTryers != nullptr; }

    template <class... A> ListenerId AddStartListener(A&&... a) { return m_OnStart.Add(std::forward<A>(a)...); }
    template <auto Fn, class Target> ListenerId AddStartListener(Target* target) { return m_OnStart.template Add<Fn>(target); }
    template <class... A> ListenerId AddStopListener(A&&... a) { return m_OnStop.Add(std::forward<A>(a)...); }
    template <auto Fn, class Target> ListenerId AddStopListener(Target* target) { return m_OnStop.template Add<Fn>(target); }
    template <class... A> bool RemoveStartListener(A&&... a) { return m_OnStart.Remove(std::forward<A>(a)...); }
    template <auto Fn, class Target> bool RemoveStartListener(Target* target) { return m_OnStart.template Remove<Fn>(target); }
    template <class... A> bool RemoveStopListener(A&&... a) { return m_OnStop.Remove(std::forward<A>(a)...); }
    template <auto Fn, class Target> bool RemoveStopListener(Target* target) { return m_OnStop.template Remove<Fn>(target); }

    bool TryStart();
    bool TryStop();
    void ForceStart();
    void ForceStop();

    // Ask every function of the installed tryer in order, stopping at the first refusal.
    // False when no tryer is installed.
    bool CallStartApprovers() const;
    bool CallStopApprovers() const;

private:
    // Shared and immutable, so a tryer that installs another tryer while it is being asked does
    // not pull the functions out from under the ongoing ask.
    using TryerRef = std::shared_ptr<const TryerDelegate>;

    static void Install(TryerRef& slot, TryerDelegate tryer);
    static bool Ask(const TryerRef& slot);
    void Start();
    void Stop();

    TryerRef m_StartTryers;
    TryerRef m_StopTryers;
    CallbackList<> m_OnStart;
    CallbackList<> m_OnStop;
    bool m_Active = false;
    float m_StartTime = 0.f;
    float m_EndTime = 0.f;
};

} // namespace Ordvane
