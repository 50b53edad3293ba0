#pragma once
// Records the input of a session as a replay file (docs/replay-format.md): every event the input
// layer applies, stamped with the unscaled game time since Start (0.1 ms resolution). The file
// is written by Stop(), which ends it with a "quit" event so the replay stops where the session
// did.
#include "platform/input/InputEvent.h"

#include <cstdint>
#include <string>

namespace Platform {

class InputRecorder {
public:
    // Begins recording to `path` (created or replaced on Stop). `fixedDt` and `seed` go into the
    // header so the replay runs with the same frame time and random numbers. False, with
    // `error`, when the file cannot be created.
    static bool Start(const std::string& path, float fixedDt, uint64_t seed, std::string* error = nullptr);
    // Writes the file; false (logged) when it cannot be written. Does nothing when not recording.
    static bool Stop();
    static bool Active();
    static size_t EventCount();

    // Engine side: one applied event (input frame step).
    static void Record(const InputEvent& event);
};

} // namespace Platform
