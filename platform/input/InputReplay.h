#pragma once
// Plays a replay file (docs/replay-format.md) back through the input layer: each event is queued
// in the first frame whose unscaled game time, counted from the load, reaches its "t". Live
// input is ignored meanwhile. With the file's fixed frame time the run repeats exactly.
#include "platform/input/InputEvent.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct ReplayResult {
    bool ok = false;
    std::string error; // names the file, and the event index and field when an event is bad
};

struct ReplayFile {
    int version = 1;
    float fixedDt = 0.f; // seconds per frame the file was made with; 0 when not given
    uint64_t seed = 0;
    bool hasSeed = false;
    std::vector<std::pair<float, InputEvent>> events; // (t, event), t non-decreasing

    // Parses the text of a replay; nothing is played.
    static ReplayResult Parse(std::string_view text, std::string_view name, ReplayFile& out);
};

class InputReplay {
public:
    static constexpr size_t MaxFileBytes = 64u << 20;

    // Reads and checks the file, then starts playing it with the next frame. A refused file
    // leaves any running replay untouched.
    static ReplayResult Load(const std::string& path);
    static ReplayResult LoadFromString(std::string_view text, std::string_view name = "replay");
    static void Stop();

    static bool Active();
    // Every event has been queued.
    static bool Finished();
    static const ReplayFile& File();

    // Engine side: queues the events due at unscaled time `now` (input frame step).
    static void Feed(float now);
};

} // namespace Platform
