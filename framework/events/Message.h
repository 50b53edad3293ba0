#pragma once
// A broadcast: Message<> (Death, Respawn), Message<T> (FallImpact with a speed), up to
// Message<T,V,K>. Send calls every listener in order of addition with the arguments.
// Message<> stamps LastCallTime with the game clock when it is sent to at least one listener;
// with no listener nothing happens, not even the stamp. The generic forms keep no time.
//
// The argument-less form is spelled Message<> in C++ (the family is one variadic template).
#include "framework/events/CallbackList.h"

#include <utility>

namespace Ordvane {

template <class... Args>
class Message {
    static_assert(sizeof...(Args) <= 3, "Message takes at most three arguments");

public:
    Message() = default;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    template <class... A> ListenerId AddListener(A&&... a) { return m_Callbacks.Add(std::forward<A>(a)...); }
    template <auto Fn, class Target> ListenerId AddListener(Target* target) { return m_Callbacks.template Add<Fn>(target); }
    template <class... A> bool RemoveListener(A&&... a) { return m_Callbacks.Remove(std::forward<A>(a)...); }
    template <auto Fn, class Target> bool RemoveListener(Target* target) { return m_Callbacks.template Remove<Fn>(target); }
    std::size_t ListenerCount() const { return m_Callbacks.Count(); }

    void Send(const Args&... args) { m_Callbacks.Invoke(args...); }

private:
    CallbackList<const Args&...> m_Callbacks;
};

template <>
class Message<> {
public:
    Message() = default;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    // Game-clock seconds of the last Send that reached a listener; 0 until then.
    float LastCallTime() const { return m_CallTime; }

    template <class... A> ListenerId AddListener(A&&... a) { return m_Callbacks.Add(std::forward<A>(a)...); }
    template <auto Fn, class Target> ListenerId AddListener(Target* target) { return m_Callbacks.template Add<Fn>(target); }
    template <class... A> bool RemoveListener(A&&... a) { return m_Callbacks.Remove(std::forward<A>(a)...); }
    template <auto Fn, class Target> bool RemoveListener(Target* target) { return m_Callbacks.template Remove<Fn>(target); }
    std::size_t ListenerCount() const { return m_Callbacks.Count(); }

    void Send();

private:
    CallbackList<> m_Callbacks;
    float m_CallTime = 0.f;
};

} // namespace Ordvane
