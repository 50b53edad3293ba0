#pragma once
// A list of code call-backs on a control (clicked, value changed). Listeners added while the
// event runs are called from the next invocation on.
#include <functional>
#include <utility>
#include <vector>

namespace Platform {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    // Returns a handle for RemoveListener.
    int AddListener(Listener fn)
    {
        m_Listeners.push_back({++m_Next, std::move(fn)});
        return m_Next;
    }
    void RemoveListener(int handle)
    {
        std::erase_if(m_Listeners, [handle](const auto& l) { return l.first == handle; });
    }
    void RemoveAllListeners() { m_Listeners.clear(); }
    size_t listenerCount() const { return m_Listeners.size(); }
    void Invoke(Args... args) const
    {
        const auto copy = m_Listeners;
        for (const auto& l : copy)
            l.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_Next = 0;
};

} // namespace Platform
