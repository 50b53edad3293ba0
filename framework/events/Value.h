#pragma once
// An observable value: the current and the previous value of T, change listeners and an optional
// filter. Components publish their state through these (IsGrounded, Velocity, Health) and others
// listen. Main thread only; not copyable (listeners point at it through their owners).
//
//   Set(v)                previous = current; current = filter ? filter(previous, v) : v;
//                         listeners are called with current only if it differs from previous
//                         (ValueEquals<T>).
//   SetAndForceUpdate(v)  same assignment, listeners always called.
//   SetAndDontUpdate(v)   same assignment, no listener called.
// All three overwrite the previous value, so after a Set with an unchanged value PrevVal() equals
// Val().
//
// Listeners: AddChangeListener(this, &Hud::OnChanged_Health) or, cheaper to dispatch for values
// set every frame, AddChangeListener<&Hud::OnChanged_Health>(this); AddChangeListener(&FreeFn),
// AddChangeListener(key, lambda) or AddChangeListener(lambda); the matching RemoveChangeListener
// takes the same pair, the function, the key, or the returned ListenerId. A listener receives the
// value by const reference to a copy made for that dispatch, so a listener that sets the value
// again does not change what later listeners of the same dispatch see.
#include "framework/events/CallbackList.h"
#include "framework/events/Delegate.h"
#include "framework/events/ValueEquals.h"

#include <cstddef>
#include <utility>

namespace Ordvane {

template <class T>
class Value {
public:
    // (previousValue, newValue) -> the value actually stored.
    using Filter = Delegate<T(const T&, const T&)>;

    // Both current and previous value are T's default (0, false, zero vector, null).
    Value() : m_CurrentValue{}, m_PreviousValue{} {}
    // Both current and previous value are `initial`.
    explicit Value(const T& initial) : m_CurrentValue(initial), m_PreviousValue(initial) {}
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    const T& Get() const { return m_CurrentValue; }
    const T& Val() const { return m_CurrentValue; }
    const T& GetPreviousValue() const { return m_PreviousValue; }
    const T& PrevVal() const { return m_PreviousValue; }

    template <class... A> ListenerId AddChangeListener(A&&... a) { return m_Set.Add(std::forward<A>(a)...); }
    template <auto Fn, class Target> ListenerId AddChangeListener(Target* target) { return m_Set.template Add<Fn>(target); }
    template <class... A> bool RemoveChangeListener(A&&... a) { return m_Set.Remove(std::forward<A>(a)...); }
    template <auto Fn, class Target> bool RemoveChangeListener(Target* target) { return m_Set.template Remove<Fn>(target); }
    std::size_t ChangeListenerCount() const { return m_Set.Count(); }

    // Installs the filter, replacing an earlier one: SetFilter(this, &Motor::ClampSpeed),
    // SetFilter(lambda), SetFilter(nullptr) to remove it.
    template <class... A>
        requires std::is_constructible_v<Filter, A&&...>
    void SetFilter(A&&... a)
    {
        m_Filter = Filter(std::forward<A>(a)...);
    }
    bool HasFilter() const { return !m_Filter.Empty(); }

    void Set(T value)
    {
        Assign(std::move(value));
        if (!m_Set.Empty() && !ValueEquals<T>::Equals(m_PreviousValue, m_CurrentValue))
            Notify();
    }
    void SetAndForceUpdate(T value)
    {
        Assign(std::move(value));
        Notify();
    }
    void SetAndDontUpdate(T value) { Assign(std::move(value)); }

    // Current value equals `value` under ValueEquals<T>.
    bool Is(const T& value) const { return ValueEquals<T>::Equals(m_CurrentValue, value); }
    // For pointers and handles: nothing is held (a destroyed scene object counts as nothing).
    bool Is(std::nullptr_t) const
        requires NullTestable<T>
    {
        return IsNullValue(m_CurrentValue);
    }

private:
    // `value` is taken by value so Set(PrevVal()) or Set(Val()) cannot alias the fields.
    void Assign(T value)
    {
        m_PreviousValue = m_CurrentValue;
        if (m_Filter)
            m_CurrentValue = m_Filter(m_PreviousValue, value);
        else
            m_CurrentValue = std::move(value);
    }
    void Notify()
    {
        if (m_Set.Empty())
            return;
        const T current = m_CurrentValue;
        m_Set.Invoke(current);
    }

    CallbackList<const T&> m_Set;
    Filter m_Filter;
    T m_CurrentValue;
    T m_PreviousValue;
};

} // namespace Ordvane
