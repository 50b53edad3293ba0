#pragma once
// GPU time of whole frames from the driver's timer queries (GLES 3: EXT_disjoint_timer_query;
// a desktop GL context: ARB_timer_query). A small ring of queries: the frame being drawn
// is timed while the results of older ones are read without waiting, so the figure lags the
// frame by one to three frames. Needs a current GL context for its whole life (owned by the
// render system); without the extension every call does nothing and lastMs() stays < 0.
#include <array>
#include <cstdint>

namespace Platform {

class GpuTimer {
public:
    // Looks the extension up on the current context; false (and n/a ever after) without it.
    bool Init();
    ~GpuTimer();
    GpuTimer() = default;
    GpuTimer(const GpuTimer&) = delete;
    GpuTimer& operator=(const GpuTimer&) = delete;

    bool available() const { return m_Available; }
    // Around everything the frame draws; pairs must not nest. Begin also collects finished
    // results of earlier frames.
    void Begin();
    void End();
    // Milliseconds of the last frame whose result arrived; < 0 when none has (or n/a).
    double lastMs() const { return m_LastMs; }

private:
    void Collect();

    static constexpr int kRing = 4;
    bool m_Available = false;
    bool m_Desktop = false; // ARB names: same enums, core entry points
    uint64_t m_Generation = 0;
    std::array<unsigned, kRing> m_Queries{};
    std::array<bool, kRing> m_Pending{};
    int m_Next = 0;        // slot the next Begin uses
    int m_Open = -1;       // slot between Begin and End, -1 none
    double m_LastMs = -1.0;
    // Entry points from the context (extension functions are not exported by the library).
    void (*m_Gen)(int, unsigned*) = nullptr;
    void (*m_Delete)(int, const unsigned*) = nullptr;
    void (*m_BeginQuery)(unsigned, unsigned) = nullptr;
    void (*m_EndQuery)(unsigned) = nullptr;
    void (*m_GetUiv)(unsigned, unsigned, unsigned*) = nullptr;
    void (*m_GetUi64v)(unsigned, unsigned, uint64_t*) = nullptr;
};

} // namespace Platform
