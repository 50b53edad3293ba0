#pragma once
// Keyed float curves for fades, recoil shapes, falloffs and the like, authored in JSON.
// Evaluation is cubic Hermite between neighbouring keys and clamped outside them.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Tangents are slopes (value units per time unit). An infinite tangent makes a step: the
// segment it belongs to holds the left key's value.
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (stable, so equal times keep their given order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Value at `t`: 0 with no keys; the first/last key's value before/after the keys.
    float Evaluate(float t) const;
    // The same value, starting from the segment `cursor` names (the index of its left key) and
    // leaving there the segment it used: a clip played forward asks for the segment it used last
    // frame or the next one, so most calls need no search. Any cursor value is safe.
    float Evaluate(float t, uint32_t& cursor) const;

    // Inserts keeping the time order; returns its index, or -1 when a key already sits at
    // that time (the curve is unchanged).
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.f, 0.f}); }
    // Ignores an index out of range.
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return m_Keys; }
    int length() const { return static_cast<int>(m_Keys.size()); }
    const Keyframe& operator[](int index) const { return m_Keys[static_cast<size_t>(index)]; }

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Smooth-step from (t0, v0) to (t1, v1): flat tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // `value` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    // Reads `[[t, v], [t, v, in, out], ...]` or `{"keys": [...]}`. A key given as [t, v] takes
    // the slopes to its neighbours as tangents, so such keys draw straight segments. A tangent
    // may be the text "inf" or "-inf" for a step. On bad data returns an empty curve and sets
    // `error` to what is wrong and where; on success clears `error`.
    static AnimationCurve FromJson(const nlohmann::json& json, std::string& error);

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> m_Keys; // sorted by time
};

} // namespace Platform
