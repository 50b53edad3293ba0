/*
 * Builds keyed curves and evaluates them. Both Evaluate overloads answer times outside the keys
 * directly, then find the pair of keys around the time and pass it to Hermite, so they differ only
 * in how they find the segment. That search relies on the keys being sorted by time, which the
 * constructor, AddKey and FromJson each ensure in their own way. FromJson also rejects duplicate
 * times, while the constructor accepts them.
 */
#include "platform/math/AnimationCurve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Platform {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float Hermite(const Keyframe& k0, const Keyframe& k1, float t)
{
    float dt = k1.time - k0.time;
    // The blend below would turn an infinite tangent into infinity or NaN, and a zero-length
    // segment would divide by zero; both hold the left value instead.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent) || dt <= 0.f)
        return k0.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    float h10 = s3 - 2.f * s2 + s;
    float h01 = -2.f * s3 + 3.f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per time unit while s runs over 0..1, hence the factor dt. For flat keys
    // (0, 0) and (2, 4) at t = 0.5, s is 0.25, h01 is 0.15625 and the result is 0.625.
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

std::optional<float> ReadTangent(const nlohmann::json& j)
{
    if (j.is_number())
        return j.get<float>();
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "inf")
            return std::numeric_limits<float>::infinity();
        if (s == "-inf")
            return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

// The two times must differ; FromJson rejects duplicates before it calls this.
float Slope(const Keyframe& a, const Keyframe& b) { return (b.value - a.value) / (b.time - a.time); }

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys))
{
    std::stable_sort(m_Keys.begin(), m_Keys.end(), ByTime);
}

float AnimationCurve::Evaluate(float t) const
{
    if (m_Keys.empty())
        return 0.f;
    // NaN fails every comparison, so the search would run to the end and dereference a key that
    // isn't there. Past this check and the next, t lies strictly between the first and last times,
    // so both neighbours exist.
    if (std::isnan(t) || t <= m_Keys.front().time)
        return m_Keys.front().value;
    if (t >= m_Keys.back().time)
        return m_Keys.back().value;
    // First key strictly after t; the segment is [it - 1, it].
    auto it = std::upper_bound(m_Keys.begin(), m_Keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    return Hermite(*(it - 1), *it, t);
}

float AnimationCurve::Evaluate(float t, uint32_t& cursor) const
{
    if (m_Keys.empty())
        return 0.f;
    if (std::isnan(t) || t <= m_Keys.front().time)
        return m_Keys.front().value;
    if (t >= m_Keys.back().time)
        return m_Keys.back().value;
    // The segment [k, k + 1] with keys[k].time <= t < keys[k + 1].time is the one the search
    // below finds (its right key is the first after t), so the value is the same bit for bit.
    const size_t n = m_Keys.size(), from = cursor;
    // Tries the remembered segment and the one after it. The bound on k + 1 makes a stale cursor,
    // left from a longer curve, fall through to the search.
    for (size_t k = from; k < from + 2 && k + 1 < n; ++k)
        if (m_Keys[k].time <= t && t < m_Keys[k + 1].time) {
            cursor = static_cast<uint32_t>(k);
            return Hermite(m_Keys[k], m_Keys[k + 1], t);
        }
    // Reached after a backward seek or a longer jump. With keys at 0, 1, 2, 3, cursor 2 and t =
    // 0.5, the search finds key 1 and the cursor becomes 0.
    auto it = std::upper_bound(m_Keys.begin(), m_Keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    cursor = static_cast<uint32_t>(it - 1 - m_Keys.begin());
    return Hermite(*(it - 1), *it, t);
}

int AnimationCurve::AddKey(const Keyframe& key)
{
    // Finds the first key not earlier than the new one, which is either a key at the same time or
    // the insertion point: adding time 2 to 0, 1, 3 gives index 2.
    auto it = std::lower_bound(m_Keys.begin(), m_Keys.end(), key, ByTime);
    if (it != m_Keys.end() && it->time == key.time)
        return -1;
    auto index = it - m_Keys.begin(); // before the insert, which may reallocate
    m_Keys.insert(it, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index)
{
    if (index >= 0 && index < length())
        m_Keys.erase(m_Keys.begin() + index);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1)
{
    // Equal times would divide by zero. With slope 0 the curve simply steps from v0 to v1 just
    // after t0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1)
{
    return AnimationCurve({{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value)
{
    return AnimationCurve({{t0, value, 0.f, 0.f}, {t1, value, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json, std::string& error)
{
    error.clear();
    const nlohmann::json* list = &json;
    if (json.is_object()) {
        auto found = json.find("keys");
        if (found == json.end()) {
            error = "curve object has no \"keys\" array";
            return {};
        }
        list = &*found;
    }
    if (!list->is_array()) {
        error = "curve must be an array of keys or an object with a \"keys\" array";
        return {};
    }

    struct Entry {
        Keyframe key;
        // Zero is a valid tangent, so absence needs its own flag. Slopes can't be filled in yet
        // because the neighbours are known only after sorting.
        bool tangentsGiven;
    };
    std::vector<Entry> entries;
    entries.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& k = (*list)[i];
        std::string where = "key " + std::to_string(i) + ": ";
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            error = where + "expected [time, value] or [time, value, inTangent, outTangent]";
            return {};
        }
        if (!k[0].is_number() || !k[1].is_number()) {
            error = where + "time and value must be numbers";
            return {};
        }
        Entry e{{k[0].get<float>(), k[1].get<float>(), 0.f, 0.f}, k.size() == 4};
        if (!std::isfinite(e.key.time) || !std::isfinite(e.key.value)) {
            error = where + "time and value must be finite";
            return {};
        }
        if (e.tangentsGiven) {
            auto in = ReadTangent(k[2]), out = ReadTangent(k[3]);
            if (!in || !out || std::isnan(*in) || std::isnan(*out)) {
                error = where + "tangents must be numbers, \"inf\" or \"-inf\"";
                return {};
            }
            e.key.inTangent = *in;
            e.key.outTangent = *out;
        }
        entries.push_back(e);
    }

    // Neighbours must be adjacent in time, not in file order, before slopes are taken. Sorting
    // also puts equal times side by side, so one pass finds any duplicate.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key.time < b.key.time; });
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].key.time == entries[i - 1].key.time) {
            error = "two keys share time " + std::to_string(entries[i].key.time);
            return {};
        }
    }

    std::vector<Keyframe> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        Keyframe k = entries[i].key;
        // A lone [time, value] key has no neighbour and keeps its zero tangents.
        if (!entries[i].tangentsGiven && entries.size() > 1) {
            // Ends have one neighbour: both tangents take that segment's slope.
            float in = i > 0 ? Slope(entries[i - 1].key, k) : Slope(k, entries[i + 1].key);
            // A middle key can have two different slopes, which makes a corner: for [0, 0], [1,
            // 2], [3, 3] the middle one gets in 2 and out 0.5.
            float out = i + 1 < entries.size() ? Slope(k, entries[i + 1].key) : in;
            k.inTangent = in;
            k.outTangent = out;
        }
        keys.push_back(k);
    }
    AnimationCurve curve;
    // Already sorted, so this bypasses the sorting constructor.
    curve.m_Keys = std::move(keys);
    return curve;
}

} // namespace Platform
