#pragma once
// A request that one owner approves or refuses: Attempt<> (UseOnce, Jump-like one-shots),
// Attempt<T> (ChangeHealth with a HealthEventData), Attempt<T,V> (an item and a flag).
//
//   Attempt<>::Try()       refused only if a tryer is installed and refuses. Without a tryer it
//                          succeeds. Listeners are called, then LastExecutionTime is stamped
//                          (only when there are listeners).
//   Attempt<T...>::Try(a)  refused without a tryer or when the tryer refuses; otherwise the
//                          listeners are called with the same arguments. No time stamp.
// Note the asymmetry: the argument-less attempt succeeds without a tryer, the generic ones fail.
//
// The argument-less form is spelled Attempt<> in C++ (the family is one variadic template).
#include "framework/events/CallbackList.h"
#include "framework/events/Delegate.h"
#include "framework/events/TryerDelegate.h"

#include <memory>
#include <utility>

namespace Ordvane {

template <class... Args>
class Attempt {
    static_assert(sizeof...(Args) <= 2, "Attempt takes at most two arguments");

public:
    // The single approval function of a generic attempt.
    using GenericTryerDelegate = Delegate<bool(const Args&...)>;

    Attempt() = default;
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    // Installs the approval, replacing the previous one (nullptr removes it):
    // SetTryer(this, &PlayerVitals::Try_ChangeHealth).
    template <class... A>
        requires std::is_constructible_v<GenericTryerDelegate, A&&...>
    void SetTryer(A&&... a)
    {
        m_Tryer = GenericTryerDelegate(std::forward<A>(a)...);
    }
    bool HasTryer() const { return !m_Tryer.Empty(); }

    template <class... A> ListenerId AddListener(A&&... a) { return m_Listeners.Add(std::forward<A>(a)...); }
    template <auto Fn, class Target> ListenerId AddListener(Target* target) { return m_Listeners.template Add<Fn>(target); }
    template <class... A> bool RemoveListener(A&&... a) { return m_Listeners.Remove(std::forward<A>(a)...); }
    template <auto Fn, class Target> bool RemoveListener(Target* target) { return m_Listeners.template Remove<Fn>(target); }

    bool Try(const Args&... args)
    {
        if (m_Tryer.Empty())
            return false;
        // A delegate stays callable even if the tryer replaces itself during the call.
        if (!m_Tryer(args...))
            return false;
        m_Listeners.Invoke(args...);
        return true;
    }

private:
    GenericTryerDelegate m_Tryer;
    CallbackList<const Args&...> m_Listeners;
};

template <>
class Attempt<> {
public:
    Attempt() = default;
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    // Game-clock seconds of the last successful Try that had listeners; 0 until then.
    float LastExecutionTime() const { return m_LastExecutionTime; }

    // Installs the approval, replacing the previous one (an empty tryer or nullptr removes it).
    // A tryer of several functions calls them all and answers with the last one's result.
    template <class... A>
        requires std::is_constructible_v<TryerDelegate, A&&...>
    void SetTryer(A&&... a)
    {
        Install(TryerDelegate(std::forward<A>(a)...));
    }
    bool HasTryer() const { return m_Tryer != nullptr; }

    template <class... A> ListenerId AddListener(A&&... a) { return m_Listeners.Add(std::forward<A>(a)...); }
    template <auto Fn, class Target> ListenerId AddListener(Target* target) { return m_Listeners.template Add<Fn>(target); }
    template <class... A> bool RemoveListener(A&&... a) { return m_Listeners.Remove(std::forward<A>(a)...); }
    template <auto Fn, class Target> bool RemoveListener(Target* target) { return m_Listeners.template Remove<Fn>(target); }

    bool Try();

private:
    void Install(TryerDelegate tryer);

    std::shared_ptr<const TryerDelegate> m_Tryer; // shared: survives being replaced by itself
    CallbackList<> m_Listeners;
    float m_LastExecutionTime = 0.f;
};

} // namespace Ordvane
