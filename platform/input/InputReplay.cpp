/*
 * Checks a replay file and feeds its events back into the input layer at their recorded times.
 * Load reads the bytes and passes them to LoadFromString, which parses them and only then replaces
 * the playback and restarts its clock. After that, Feed has to be called with the current unscaled
 * time; it hands each event that has come due to Input::Inject and moves `next` forward. The
 * playback is one static object, shared by all these calls.
 */
#include "platform/input/InputReplay.h"

#include "platform/resources/Resources.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/resources/JsonReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace Platform {

namespace {
using Json = nlohmann::json;

// The replay the command line named: loaded before the run's world is made (main checks it
// and takes its step and seed), so it is the process's, like the options.
struct Playback {
    ReplayFile file;
    size_t next = 0;
    float startTime = 0.f;
    bool active = false;
};
Playback& P()
{
    static Playback p;
    return p;
}

// Recorded times are rounded to 0.1 ms; anything within that of the frame time is due.
constexpr float kTimeTolerance = 1e-4f;

ReplayResult Fail(std::string_view name, std::string what) { return {false, std::string(name) + ": " + what}; }
} // namespace

// Everything is collected in a local ReplayFile, and `out` is assigned only when the whole text
// has passed. The first problem ends the parse.
ReplayResult ReplayFile::Parse(std::string_view text, std::string_view name, ReplayFile& out)
{
    JsonResult read = ReadJson(text, name);
    if (!read.ok)
        return {false, read.error};
    const Json& j = read.json;
    if (!j.is_object())
        return Fail(name, "expected an object with \"version\" and \"events\"");
    ReplayFile f;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "version" && it.key() != "fixed_dt" && it.key() != "seed" && it.key() != "events")
            return Fail(name, "field '" + it.key() + "': unknown field");
    if (!j.contains("version") || j["version"] != 1)
        return Fail(name, "field 'version': expected 1");
    if (j.contains("fixed_dt")) {
        const Json& d = j["fixed_dt"];
        if (!d.is_number() || !(d.get<double>() > 0.0) || d.get<double>() > 1.0)
            return Fail(name, "field 'fixed_dt': expected a number of seconds in (0, 1]");
        f.fixedDt = d.get<float>();
    }
    if (j.contains("seed")) {
        // Negative and fractional numbers are refused. The unsigned test comes first so that seeds
        // above the int64_t range are not read as signed.
        if (!j["seed"].is_number_integer() || (!j["seed"].is_number_unsigned() && j["seed"].get<int64_t>() < 0))
            return Fail(name, "field 'seed': expected a non-negative integer");
        f.seed = j["seed"].get<uint64_t>();
        f.hasSeed = true;
    }
    if (!j.contains("events") || !j["events"].is_array())
        return Fail(name, "field 'events': expected an array");
    const Json& events = j["events"];
    float last = 0.f;
    for (size_t i = 0; i < events.size(); ++i) {
        const Json& e = events[i];
        const std::string at = "event " + std::to_string(i);
        if (!e.is_object())
            return Fail(name, at + ": expected an object");
        if (!e.contains("t") || !e["t"].is_number() || !std::isfinite(e["t"].get<double>()) || e["t"].get<double>() < 0.0)
            return Fail(name, at + ", field 't': expected a non-negative number of seconds");
        const float t = e["t"].get<float>();
        // Equal times are allowed, since several events can fall in one frame. Feed depends on
        // this order: it stops at the first event that is not yet due.
        if (t < last)
            return Fail(name, at + ", field 't': earlier than the event before it");
        last = t;
        InputEvent ev;
        std::string field, error;
        if (!InputEvent::FromJson(e, ev, field, error))
            return Fail(name, at + (field.empty() ? "" : ", field '" + field + "'") + ": " + error);
        f.events.emplace_back(t, std::move(ev));
    }
    out = std::move(f);
    return {true, {}};
}

ReplayResult InputReplay::Load(const std::string& path)
{
    const BytesResult file = Resources::ReadFile(path, MaxFileBytes);
    // Only the size limit is told apart, by the wording of the read error; other failures are
    // reported as "cannot be opened".
    if (!file.ok)
        return Fail(path, file.error.find("is larger than") != std::string::npos ? "larger than 64 MiB" : "cannot be opened");
    return LoadFromString(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()), path);
}

ReplayResult InputReplay::LoadFromString(std::string_view text, std::string_view name)
{
    ReplayFile f;
    ReplayResult r = ReplayFile::Parse(text, name, f);
    if (!r.ok)
        return r;
    auto& p = P();
    p.file = std::move(f);
    p.next = 0;
    // Event times count from this moment, so Feed must be given the same unscaled clock.
    p.startTime = Time::unscaledTime();
    p.active = true;
    return r;
}

// Keeps the file and position, so File() still works, while Finished() turns true at once.
void InputReplay::Stop() { P().active = false; }
bool InputReplay::Active() { return P().active; }
// Also true when nothing was loaded. Active() does not follow it: that stays true after the last
// event until Stop().
bool InputReplay::Finished() { return !P().active || P().next >= P().file.events.size(); }
const ReplayFile& InputReplay::File() { return P().file; }

void InputReplay::Feed(float now)
{
    auto& p = P();
    if (!p.active)
        return;
    const float elapsed = now - p.startTime;
    // Queues all due events in file order, however many frames were skipped. An event recorded at
    // 0.016667 s is stored as 0.0167; the tolerance lets it play at 0.016667 again instead of one
    // frame later.
    while (p.next < p.file.events.size() && p.file.events[p.next].first <= elapsed + kTimeTolerance)
        Input::Inject(p.file.events[p.next++].second);
}

} // namespace Platform
