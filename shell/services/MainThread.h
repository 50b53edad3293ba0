#pragma once
// The services' main-thread executor. Service stand-ins (and real SDKs) raise their call-backs
// on worker threads; every reaction that touches the game is posted here and runs on the main
// thread when Pump() drains the queue (AdsManager and RemoteServicesManager pump it in their
// Update, so a posted reaction runs in the frame after it was posted at the latest).
// Post() is safe from any thread; Pump() is main thread only. A reaction holds weak references
// to the components it touches and does nothing once they are gone.
#include <functional>

namespace Shell {

class MainThread {
public:
    static void Post(std::function<void()> reaction);
    // Runs every reaction posted so far, in posting order; returns how many ran. Reactions
    // posted while pumping wait for the next Pump.
    static int Pump();
    // Runs `work` on a worker thread and waits for it: the stand-ins raise their events there so
    // the cross-thread path is the real one while the frame it lands in stays deterministic.
    static void RunOnWorker(const std::function<void()>& work);
    // Drops every queued reaction (tests, shutdown).
    static void Clear();
};

} // namespace Shell
