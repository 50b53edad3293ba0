#pragma once
// Copies of a list that call-backs may change while it is walked (components of an object,
// registered players, sources), kept in buffers that are reused from frame to frame so a steady
// frame allocates nothing. Each nesting level (a call-back that walks the same kind of list
// again) takes its own buffer; a buffer grows to the longest list it has held and stays so.
// Main thread only.
#include <cstddef>
#include <deque>
#include <vector>

namespace Platform {

template <class T> class SnapshotBuffers {
public:
    // One level's copy, valid until the lease ends; index it, do not keep references across a
    // call-back (the same level is never touched by nested leases, but stay plain).
    class Lease {
    public:
        explicit Lease(SnapshotBuffers& owner) : m_Owner(owner), m_Level(owner.m_Depth++)
        {
            if (m_Owner.m_Levels.size() <= m_Level)
                m_Owner.m_Levels.emplace_back(); // a deque: earlier levels stay where they are
        }
        ~Lease()
        {
            items().clear();
            --m_Owner.m_Depth;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& items() { return m_Owner.m_Levels[m_Level]; }
        std::size_t size() { return items().size(); }
        T& operator[](std::size_t i) { return items()[i]; }

    private:
        SnapshotBuffers& m_Owner;
        std::size_t m_Level;
    };

private:
    std::deque<std::vector<T>> m_Levels;
    std::size_t m_Depth = 0;
};

} // namespace Platform
