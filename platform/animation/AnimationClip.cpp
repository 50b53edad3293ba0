/*
 * Builds clips from JSON or from code and keeps those loaded by path in a cache shared by the
 * whole process. Load looks in the cache, else parses the document through FromJson, which adds
 * curves and events with the same SetCurve and AddEvent that code uses. Both only ever lengthen
 * the clip, and a stated length is applied after them.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/animation/AnimationPose.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>

namespace Platform {

// A negative or NaN length fails the comparison and becomes 0.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : m_Name(std::move(name)), m_Length(length > 0.f ? length : 0.f), m_Loop(loop)
{
}

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve)
{
    // Relies on the last key being the latest one. The length never shrinks, even when a longer
    // curve is replaced by a shorter one.
    if (curve.length() > 0)
        Grow(curve.keys().back().time);
    for (auto& c : m_Curves)
        if (c.path == path && c.property == property) {
            // Path and property are unchanged, so the entry keeps its key and keyId and poses that
            // know the id stay right.
            c.curve = std::move(curve);
            return;
        }
    // Starts at 1 because 0 means "no id" to poses. Relaxed order is enough: the numbers only have
    // to differ.
    static std::atomic<uint64_t> nextKeyId{1};
    // Must be made before path and property are moved from in the next statement.
    std::string key = AnimationPose::Key(path, property);
    m_Curves.push_back({std::move(path), std::move(property), std::move(curve), std::move(key),
                        nextKeyId.fetch_add(1, std::memory_order_relaxed)});
}

void AnimationClip::AddEvent(float time, std::string function)
{
    time = std::max(time, 0.f);
    Grow(time);
    AnimationEvent e{time, std::move(function)};
    // upper_bound places a new event after those of equal time, so events at the same moment fire
    // in the order they were added.
    auto at = std::upper_bound(m_Events.begin(), m_Events.end(), e, [](const auto& a, const auto& b) { return a.time < b.time; });
    m_Events.insert(at, std::move(e));
}

float AnimationClip::LocalTime(float t) const
{
    if (m_Length <= 0.f)
        return 0.f;
    if (m_Loop) {
        // fmod keeps the sign of t, hence the correction: with length 2, t = 5 gives 1 and t =
        // -0.5 gives 1.5. A t of exactly one length wraps to 0.
        float r = std::fmod(t, m_Length);
        return r < 0.f ? r + m_Length : r;
    }
    return std::clamp(t, 0.f, m_Length);
}

// Stops at the first bad entry and names its place in `error`, such as "curves[2].keys: ...". The
// clip built so far is dropped, so a caller gets a complete clip or null.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& doc, const std::string& fallbackName, std::string& error)
{
    error.clear();
    if (!doc.is_object()) {
        error = "a clip must be an object";
        return nullptr;
    }
    // value() would throw on a name of another type; the name is checked first.
    if (doc.contains("name") && !doc["name"].is_string()) {
        error = "name: expected a string";
        return nullptr;
    }
    // The length starts at 0 and grows with the curves and events read below.
    auto clip = std::make_shared<AnimationClip>(doc.value("name", fallbackName));
    if (doc.contains("loop")) {
        if (!doc["loop"].is_boolean()) { error = "loop: expected true or false"; return nullptr; }
        clip->m_Loop = doc["loop"].get<bool>();
    }
    if (doc.contains("curves")) {
        const auto& curves = doc["curves"];
        if (!curves.is_array()) { error = "curves: expected an array"; return nullptr; }
        for (size_t i = 0; i < curves.size(); ++i) {
            const auto& c = curves[i];
            const std::string where = "curves[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("property") || !c["property"].is_string() || !c.contains("keys")) {
                error = where + ": needs \"property\" and \"keys\"";
                return nullptr;
            }
            if (c.contains("path") && !c["path"].is_string()) { error = where + ".path: expected a string"; return nullptr; }
            std::string curveError;
            AnimationCurve curve = AnimationCurve::FromJson(c["keys"], curveError);
            if (!curveError.empty()) { error = where + ".keys: " + curveError; return nullptr; }
            clip->SetCurve(c.value("path", ""), c["property"].get<std::string>(), std::move(curve));
        }
    }
    if (doc.contains("events")) {
        const auto& events = doc["events"];
        if (!events.is_array()) { error = "events: expected an array"; return nullptr; }
        for (size_t i = 0; i < events.size(); ++i) {
            const auto& e = events[i];
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") || !e["function"].is_string()) {
                error = "events[" + std::to_string(i) + "]: needs a number \"time\" and a string \"function\"";
                return nullptr;
            }
            clip->AddEvent(e["time"].get<float>(), e["function"].get<std::string>());
        }
    }
    if (doc.contains("length")) {
        if (!doc["length"].is_number() || doc["length"].get<float>() < 0.f) { error = "length: expected a number >= 0"; return nullptr; }
        // The larger value wins, so a stated length can add time at the end but cannot cut keys or
        // events off: a last key at 1.2 with "length" 1 stays 1.2, with "length" 2 becomes 2.
        clip->m_Length = std::max(clip->m_Length, doc["length"].get<float>());
    }
    return clip;
}

namespace {
std::map<std::string, ClipPtr>& Cache()
{
    // Made on first use, so it is ready even for a call during static initialisation.
    static std::map<std::string, ClipPtr> c;
    return c;
}
} // namespace

// The cache key is the path text as given, so two spellings of one file load twice. Failures are
// not stored: each later call tries again and logs again.
ClipPtr AnimationClip::Load(const std::string& path)
{
    auto it = Cache().find(path);
    if (it != Cache().end())
        return it->second;
    JsonResult r = Resources::LoadJson(path);
    if (!r.ok) {
        Log::Errorf("Animation clip '{}' could not be loaded: {}", path, r.error);
        return nullptr;
    }
    std::string error;
    // A clip without a "name" is called after its file, without folder and extension.
    auto clip = FromJson(r.json, std::filesystem::path(path).stem().string(), error);
    if (!clip) {
        Log::Errorf("{}: {}", path, error);
        return nullptr;
    }
    Cache()[path] = clip;
    return clip;
}

// Clips still held by players live on through their shared pointers; a later Load of the same path
// makes a new object.
void AnimationClip::ClearCache() { Cache().clear(); }

} // namespace Platform
