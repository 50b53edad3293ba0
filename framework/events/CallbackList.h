#pragma once
// The ordered listener list behind every value, activity, attempt and message.
//
// Rules:
//   - Add appends; the same callable may be added several times and is then called once per
//     addition. Every Add returns a ListenerId that removes exactly that entry.
//   - Remove by (target, member function), free function, key or Delegate removes the last
//     live occurrence; removing something that is not there does nothing.
//   - Invoke calls the entries in order of addition on a snapshot taken when it begins: entries
//     added or removed by a listener take effect from the next dispatch on, including a nested
//     dispatch started by a listener.
//
// Cost: a dispatch nobody edits allocates nothing and copies nothing. The snapshot is implicit:
// the dispatch walks by index up to the count it saw at its start (additions land past it), and
// a removal during dispatch only stamps the entry with the serial of the newest running
// dispatch, so dispatches already running still call it and later ones skip it. Stamped entries
// are compacted when the outermost dispatch ends.
//
// Main thread only. The list must outlive its dispatches (do not destroy the owner of a list from
// one of its own listeners; the engine defers destruction to the end of the frame).
#include "framework/events/Delegate.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace Ordvane {

template <class... Args>
class CallbackList {
public:
    using Callback = Delegate<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    // Member function on a target: Add(this, &Hud::OnChanged_Health).
    template <class T, class M>
        requires BindableMember<T, M, void, Args...>
    ListenerId Add(T* target, M fn)
    {
        return Append(Callback(target, fn));
    }
    // Member function fixed at compile time, the cheapest form to dispatch:
    // Add<&Hud::OnChanged_Health>(this). Same identity as Add(this, &Hud::OnChanged_Health).
    template <auto Fn, class T>
        requires BindableMember<T, decltype(Fn), void, Args...>
    ListenerId Add(T* target)
    {
        return Append(Callback::template Bind<Fn>(target));
    }
    // Free function.
    template <class FR, class... P>
        requires std::is_invocable_v<FR (*)(P...), Args...>
    ListenerId Add(FR (*fn)(P...))
    {
        return Append(Callback(fn));
    }
    // Callable without identity: remove it with the returned id.
    template <class F>
        requires std::is_constructible_v<Callback, F&&> && (!std::is_pointer_v<std::remove_cvref_t<F>>)
    ListenerId Add(F&& f)
    {
        return Append(Callback(std::forward<F>(f)));
    }
    // Callable under a key (usually the owning object): Remove(key) removes it.
    template <class F>
        requires(!std::is_member_pointer_v<std::remove_cvref_t<F>>) &&
                std::is_constructible_v<Callback, const void*, F&&>
    ListenerId Add(const void* key, F&& f)
    {
        return Append(Callback(key, std::forward<F>(f)));
    }
    ListenerId Add(Callback callback) { return Append(std::move(callback)); }

    template <class T, class M>
        requires BindableMember<T, M, void, Args...>
    bool Remove(T* target, M fn)
    {
        return Remove(Callback(target, fn));
    }
    template <auto Fn, class T>
        requires BindableMember<T, decltype(Fn), void, Args...>
    bool Remove(T* target)
    {
        return Remove(Callback::template Bind<Fn>(target));
    }
    template <class FR, class... P>
        requires std::is_invocable_v<FR (*)(P...), Args...>
    bool Remove(FR (*fn)(P...))
    {
        return Remove(Callback(fn));
    }
    // Last live entry added under `key`.
    bool Remove(const void* key)
    {
        if (!key)
            return false;
        return RemoveLastWhere([key](const Entry& e) { return e.Key() == key; });
    }
    bool Remove(ListenerId id)
    {
        if (!id)
            return false;
        return RemoveLastWhere([id](const Entry& e) { return e.id == id.value; });
    }
    bool Remove(const Callback& callback)
    {
        return RemoveLastWhere([&callback](const Entry& e) { return e.SameAs(callback); });
    }

    // Live entries (removed ones awaiting compaction are not counted).
    std::size_t Count() const { return m_Entries.size() - m_Removed; }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args)
    {
        const std::size_t count = m_Entries.size();
        if (count == 0)
            return;
        const uint32_t serial = ++m_Serial;
        DispatchScope scope{*this};
        for (std::size_t i = 0; i < count; ++i) {
            // Re-read each time: a listener's Add may have moved the storage.
            const Entry& entry = m_Entries[i];
            if (entry.removedAt >= serial)
                entry(args...);
        }
    }

private:
    static constexpr uint32_t kLive = std::numeric_limits<uint32_t>::max();

    // Deriving (rather than holding a Callback member) lets the stamp and id sit in the
    // delegate's tail padding: 48 bytes an entry, which keeps the dispatch loop dense.
    struct Entry : Callback {
        Entry(Callback&& c, uint64_t i) : Callback(std::move(c)), removedAt(kLive), id(i) {}
        // Serial of the newest dispatch running when the entry was removed; kLive while listed.
        // A dispatch with serial s calls the entry when removedAt >= s.
        uint32_t removedAt;
        uint64_t id;
    };
    static_assert(sizeof(void*) != 8 || sizeof(Entry) <= 48, "listener entry grew past 48 bytes");

    struct DispatchScope {
        CallbackList& list;
        explicit DispatchScope(CallbackList& l) : list(l) { ++list.m_Depth; }
        ~DispatchScope()
        {
            if (--list.m_Depth == 0)
                list.EndOutermostDispatch();
        }
    };

    ListenerId Append(Callback callback)
    {
        if (callback.Empty())
            return ListenerId{};
        const uint64_t id = ++m_NextId;
        m_Entries.emplace_back(std::move(callback), id);
        return ListenerId{id};
    }

    template <class Pred> bool RemoveLastWhere(Pred pred)
    {
        for (std::size_t i = m_Entries.size(); i-- > 0;) {
            Entry& entry = m_Entries[i];
            if (entry.removedAt != kLive || !pred(entry))
                continue;
            if (m_Depth == 0) {
                m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                entry.removedAt = m_Serial;
                ++m_Removed;
            }
            return true;
        }
        return false;
    }

    void EndOutermostDispatch()
    {
        if (m_Removed != 0) {
            std::erase_if(m_Entries, [](const Entry& e) { return e.removedAt != kLive; });
            m_Removed = 0;
        }
        m_Serial = 0; // every entry is live again, so serials can restart
    }

    std::vector<Entry> m_Entries;
    uint64_t m_NextId = 0;
    uint32_t m_Serial = 0;  // serial of the newest dispatch begun since the list was last idle
    uint32_t m_Depth = 0;   // dispatches running (nested ones included)
    uint32_t m_Removed = 0; // entries stamped as removed, waiting for the outermost dispatch to end
};

} // namespace Ordvane
