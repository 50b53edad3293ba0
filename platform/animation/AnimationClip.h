#pragma once
// A keyframed clip: curves on properties of objects under the animated root (by path) and
// events at times that call methods by name. Clips are shared, immutable once playing, and
// loaded from content JSON (docs/animation-format.md) or built in code. Times in seconds.
#include "platform/math/AnimationCurve.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct ClipCurve {
    std::string path;     // "" = the animated object, "Door/Hinge" = a descendant
    std::string property; // see PropertyBindings.h
    AnimationCurve curve;
    std::string key; // AnimationPose::Key(path, property), made once when the curve is set
    // Names `key` among every curve of the process (never 0, never reused): a pose entry that
    // carries it is known to hold this key without comparing the text.
    uint64_t keyId = 0;
};

struct AnimationEvent {
    float time = 0.f;     // seconds into the clip, 0..length
    std::string function; // method registered by that name on the animated object's components
};

class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name, float length = 0.f, bool loop = false);

    const std::string& name() const { return m_Name; }
    void setName(std::string name) { m_Name = std::move(name); }
    // Seconds; at least the last key or event unless set larger.
    float length() const { return m_Length; }
    void setLength(float seconds) { m_Length = seconds > 0.f ? seconds : 0.f; }
    bool isLooping() const { return m_Loop; }
    void setLooping(bool loop) { m_Loop = loop; }

    void SetCurve(std::string path, std::string property, AnimationCurve curve);
    void AddEvent(float time, std::string function);
    const std::vector<ClipCurve>& curves() const { return m_Curves; }
    const std::vector<AnimationEvent>& events() const { return m_Events; } // sorted by time

    // Clip time for a state time `t` (unbounded): wrapped when looping, else clamped.
    float LocalTime(float t) const;

    // Parses a clip document; null with `error` set on bad data. `fallbackName` is used when
    // the document has no "name".
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& doc, const std::string& fallbackName, std::string& error);
    // Loads (once, cached) a clip file by content path; null and an error in the log on failure.
    static std::shared_ptr<const AnimationClip> Load(const std::string& path);
    static void ClearCache();

private:
    void Grow(float t) { if (t > m_Length) m_Length = t; }
    std::string m_Name;
    float m_Length = 0.f;
    bool m_Loop = false;
    std::vector<ClipCurve> m_Curves;
    std::vector<AnimationEvent> m_Events;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

} // namespace Platform
