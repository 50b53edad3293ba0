#pragma once
// The approval of an activity or attempt: one or more functions without arguments returning bool.
// A component that wants several approvals passes one TryerDelegate holding them all:
//   TryerDelegate(this, &Motor::TryRun).Add(this, &Motor::HasStamina)
// An empty TryerDelegate counts as "no tryer" wherever it is installed.
#include "framework/events/Delegate.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Ordvane {

class TryerDelegate {
public:
    using Function = Delegate<bool()>;

    TryerDelegate() = default;
    TryerDelegate(std::nullptr_t) {}
    // One function, in any form Delegate<bool()> accepts: (target, member), a free function,
    // a callable, a Function.
    template <class... A>
        requires(sizeof...(A) > 0) && std::is_constructible_v<Function, A&&...> &&
                (sizeof...(A) != 1 || !(std::is_same_v<std::remove_cvref_t<A>, TryerDelegate> || ...))
    TryerDelegate(A&&... a)
    {
        Add(std::forward<A>(a)...);
    }

    // Appends a function; asked after those added before.
    template <class... A>
        requires std::is_constructible_v<Function, A&&...>
    TryerDelegate& Add(A&&... a)
    {
        Function f(std::forward<A>(a)...);
        if (!f.Empty())
            m_Functions.push_back(std::move(f));
        return *this;
    }
    // Appends every function of `other`.
    TryerDelegate& Add(const TryerDelegate& other);

    bool Empty() const { return m_Functions.empty(); }
    std::size_t Count() const { return m_Functions.size(); }

    // Asks the functions in order and stops at the first refusal: true only if all approve.
    // False when empty (nobody approved).
    bool AllApprove() const;
    // Calls every function in order and answers with the last one's result (false when empty).
    bool InvokeAll() const;

private:
    std::vector<Function> m_Functions;
};

} // namespace Ordvane
