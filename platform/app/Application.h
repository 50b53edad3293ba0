#pragma once
// Runs the game in a World of its own: opens the services the launch options ask for, loads the
// first scene and drives Engine::Frame until the player quits, --frames is reached or a replay
// ends; then writes the report and the screenshot and shuts everything down.
#include "platform/app/CommandLine.h"

#include <functional>
#include <vector>

namespace Platform {

class Application {
public:
    // Returns the process exit code.
    static int Run(const LaunchOptions& options);
    static const LaunchOptions& Options() { return s_Options; }

    // Services outside the scene runtime (window, renderer, audio, input...) plug in here; each
    // start hook returns false to abort the run with a message it has logged. Stop hooks run in
    // reverse order.
    struct Service {
        const char* name;
        std::function<bool(const LaunchOptions&)> start;
        std::function<void()> stop;
        // Called once per frame before Engine::Frame (window events, replay input); returns
        // false when the application should stop (window closed).
        std::function<bool()> beforeFrame;
        // Called after Engine::Frame (present the frame).
        std::function<void()> afterFrame;
    };
    static void AddService(Service service);

private:
    static inline LaunchOptions s_Options;
};

} // namespace Platform
