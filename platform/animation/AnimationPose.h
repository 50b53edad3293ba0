#pragma once
// Sampled values of clips, blended, then written to the animated hierarchy. A pose maps
// "<path>\x1f<property>" to a value; the writer keeps the resolved targets of one animated root
// and writes every transform once per frame with all its animated channels.
#include "platform/animation/AnimationClip.h"
#include "platform/animation/PropertyBindings.h"
#include "platform/core/Math.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class Transform;

struct AnimationPose {
    struct Entry {
        std::string key;
        float value = 0.f;
    };
    // Live values in first-set order. Clear keeps the entries' storage, so a pose reused frame
    // after frame stops allocating once it has held its largest set of keys.
    const Entry* begin() const { return m_Entries.data(); }
    const Entry* end() const { return m_Entries.data() + m_Count; }
    size_t size() const { return m_Count; }
    void Clear() { m_Count = 0; }
    const float* Find(const std::string& key) const;
    void Set(const std::string& key, float value);

    static std::string Key(const std::string& path, const std::string& property) { return path + '\x1f' + property; }
    // Values of every curve of `clip` at clip time `localTime`.
    void Sample(const AnimationClip& clip, float localTime);
    // Blends towards `other` by `weight` (0..1). Keys only in `other` start from `current` when
    // given, else from the other value.
    void BlendTowards(const AnimationPose& other, float weight, const std::function<float(const std::string&)>& current);
    // Adds `(other - reference) * weight` per key of `other` (additive layers).
    void AddDifference(const AnimationPose& other, const AnimationPose& reference, float weight, const std::function<float(const std::string&)>& current);

private:
    Entry& Append(const std::string& key);
    std::vector<Entry> m_Entries;
    size_t m_Count = 0;
};

class PoseWriter {
public:
    // Writes `pose` under `root`. Unresolvable keys are skipped (logged once each).
    void Write(Transform* root, const AnimationPose& pose);
    // Current value of a key (for blends that start from the live value).
    float Current(Transform* root, const std::string& key);
    // Forget resolved targets (controller or hierarchy changed).
    void Clear() { m_Bindings.clear(); m_Euler.clear(); m_Slots.clear(); }

private:
    const AnimatedProperty& Resolve(Transform* root, const std::string& key);
    std::unordered_map<std::string, AnimatedProperty> m_Bindings;
    // The binding used for each place of the last pose written (pointing into m_Bindings, whose
    // nodes stay put until Clear).
    struct Slot {
        std::string key;
        const AnimatedProperty* property = nullptr;
    };
    std::vector<Slot> m_Slots;
    struct EulerCache {
        Quaternion written{1.f, 0.f, 0.f, 0.f};
        Vector3 euler{0.f};
    };
    // Euler angles last written per transform, so unanimated axes keep their authored values
    // instead of a re-derived equivalent rotation.
    std::unordered_map<uint64_t, EulerCache> m_Euler;
    // Scratch of Write, kept between calls so a steady frame allocates nothing.
    struct Group {
        uint64_t id = 0;
        Transform* t = nullptr;
        Vector3 pos{0.f}, euler{0.f}, scale{1.f};
        Quaternion rot{1.f, 0.f, 0.f, 0.f};
        bool hasPos = false, hasEuler = false, hasRot = false, hasScale = false;
    };
    std::vector<Group> m_Groups;
    std::vector<std::pair<const AnimatedProperty*, float>> m_Direct;
};

} // namespace Platform
