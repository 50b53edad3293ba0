#pragma once
// Sampled values of clips, blended, then written to the animated hierarchy. A pose maps
// "<path>\x1f<property>" to a value; the writer keeps the resolved targets of one animated root
// and writes every transform once per frame with all its animated channels.
#include "platform/animation/AnimationClip.h"
#include "platform/animation/PropertyBindings.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class Transform;

struct AnimationPose {
    struct Entry {
        std::string key;
        float value = 0.f;
        uint64_t keyId = 0; // ClipCurve::keyId when the key came from a clip's curve, else 0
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
    // Values of every curve of `clip` at clip time `localTime`. The pose remembers, per curve
    // place, the key segment it last used, so sampling one clip frame after frame rarely searches.
    void Sample(const AnimationClip& clip, float localTime);
    // Blends towards `other` by `weight` (0..1). Keys only in `other` start from `current` when
    // given, else from the other value.
    void BlendTowards(const AnimationPose& other, float weight, const std::function<float(const std::string&)>& current);
    // Adds `(other - reference) * weight` per key of `other` (additive layers).
    void AddDifference(const AnimationPose& other, const AnimationPose& reference, float weight, const std::function<float(const std::string&)>& current);

private:
    // An entry that held the same clip key last time keeps its text: no copy.
    Entry& Append(const std::string& key, uint64_t keyId = 0);
    void Set(const std::string& key, float value, uint64_t keyId);
    std::vector<Entry> m_Entries;
    size_t m_Count = 0;
    std::vector<uint32_t> m_Cursors; // per curve place of the last Sample: its key segment (a hint)
};

class PoseWriter {
public:
    // Writes `pose` under `root`. Unresolvable keys are skipped (logged once each).
    void Write(Transform* root, const AnimationPose& pose);
    // Current value of a key (for blends that start from the live value).
    float Current(Transform* root, const std::string& key);
    // Forget resolved targets (controller or hierarchy changed).
    void Clear() { m_Bindings.clear(); m_Slots.clear(); m_Groups.clear(); }

private:
    const AnimatedProperty& Resolve(Transform* root, const std::string& key);
    // The group of `t`, made on first use (m_Groups stays in instance-id order).
    int GroupOf(Transform* t);
    std::unordered_map<std::string, AnimatedProperty> m_Bindings;
    // The binding used for each place of the last pose written (pointing into m_Bindings, whose
    // nodes stay put until Clear). A steady animator sets the same keys in the same order every
    // frame, so a place is checked by its key's id (or text) instead of a hash lookup.
    struct Slot {
        std::string key;
        uint64_t keyId = 0; // the pose entry's keyId when it was resolved (0: compare the text)
        const AnimatedProperty* property = nullptr;
        int group = -1; // transform channels: index into m_Groups, -1 until looked up
    };
    std::vector<Slot> m_Slots;
    // One per animated transform, kept between writes; every transform is written once per
    // write with all its animated channels, in instance-id order (deterministic).
    struct Group {
        uint64_t id = 0;
        Transform* t = nullptr; // alive whenever a valid binding names this group
        // Euler angles last written, so unanimated axes keep their authored values instead of
        // a re-derived equivalent rotation.
        bool hasWritten = false;
        Quaternion written{1.f, 0.f, 0.f, 0.f};
        Vector3 writtenEuler{0.f};
        // This write's values (valid when stamp is the writer's current stamp).
        uint32_t stamp = 0;
        Vector3 pos{0.f}, euler{0.f}, scale{1.f};
        Quaternion rot{1.f, 0.f, 0.f, 0.f};
        bool hasPos = false, hasEuler = false, hasRot = false, hasScale = false;
    };
    std::vector<Group> m_Groups;
    uint32_t m_Stamp = 0;
    // Scratch of Write, kept between calls so a steady frame allocates nothing.
    std::vector<std::pair<const AnimatedProperty*, float>> m_Direct;
};

} // namespace Platform
