/*
 * Collects input events in memory and writes them out as one JSON replay file when the session
 * ends. Start resets the recording and notes the clock, Record adds one stamped line per event
 * while it is active, and Stop closes the list and writes the file. The state is a single
 * Recording fetched through RunState, so nothing reaches the final file before Stop.
 */
#include "platform/input/InputRecorder.h"

#include "platform/core/Log.h"
#include "platform/core/RunState.h"
#include "platform/core/Time.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Platform {

namespace {
// One world's recording.
struct Recording {
    static constexpr RunArea kArea = RunArea::Recorder;
    bool active = false;
    std::string path;
    float fixedDt = 0.f;
    uint64_t seed = 0;
    float startTime = 0.f;
    std::vector<nlohmann::json> lines;
};
Recording& R() { return RunState::Of<Recording>(); }

// Rounded to four decimals: started at 2.5, an event at 2.51234 gets 0.0123. The clamp matters
// because ReplayFile::Parse refuses a negative "t".
double Stamp()
{
    const double t = static_cast<double>(Time::unscaledTime()) - static_cast<double>(R().startTime);
    return std::max(0.0, std::round(t * 10000.0) / 10000.0);
}
} // namespace

bool InputRecorder::Start(const std::string& path, float fixedDt, uint64_t seed, std::string* error)
{
    // Create the file now so a bad path is reported before the session, not after it.
    std::ofstream probe(path, std::ios::binary | std::ios::app);
    // Append mode creates a missing file but does not truncate an existing one, which keeps its
    // content until Stop() renames over it.
    if (!probe) {
        if (error)
            *error = path + ": cannot be created";
        return false;
    }
    auto& r = R();
    // Starting again while active discards the events gathered so far.
    r = Recording{};
    r.active = true;
    r.path = path;
    r.fixedDt = fixedDt;
    r.seed = seed;
    r.startTime = Time::unscaledTime();
    return true;
}

bool InputRecorder::Active() { return R().active; }
size_t InputRecorder::EventCount() { return R().lines.size(); }

void InputRecorder::Record(const InputEvent& event)
{
    auto& r = R();
    // Stop() adds the quit event itself, so a recorded one would end the replay twice.
    if (!r.active || event.kind == InputEvent::Kind::Quit)
        return;
    nlohmann::json j = {{"t", Stamp()}};
    j.update(event.ToJson());
    r.lines.push_back(std::move(j));
}

bool InputRecorder::Stop()
{
    auto& r = R();
    if (!r.active)
        return true;
    r.active = false;
    r.lines.push_back({{"t", Stamp()}, {"quit", true}});

    nlohmann::json header = {{"version", 1}, {"seed", r.seed}};
    // Goes through six-decimal text, so 1/60 is written as 0.016667. Zero or less is left out,
    // which the parser reads as not given.
    if (r.fixedDt > 0.f)
        header["fixed_dt"] = std::strtod(std::to_string(r.fixedDt).c_str(), nullptr);
    std::string text = header.dump();
    // {"seed":7,"version":1} loses its last brace here and continues with the events array.
    text.pop_back(); // reopen the object to append the events, one per line
    text += ",\"events\":[\n";
    for (size_t i = 0; i < r.lines.size(); ++i)
        text += "  " + r.lines[i].dump() + (i + 1 < r.lines.size() ? ",\n" : "\n");
    text += "]}\n";

    // Written beside the target and renamed over it, so a failed write keeps no half file.
    const std::string tmp = r.path + ".tmp";
    {
        // The inner block closes the stream before the rename, which can fail on Windows while the
        // file is open. A failed open also shows at the flush check.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            Log::Errorf("[Input] Recording not written: {} cannot be written", tmp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, r.path, ec);
    if (ec) {
        Log::Errorf("[Input] Recording not written: {}: {}", r.path, ec.message());
        return false;
    }
    return true;
}

} // namespace Platform
