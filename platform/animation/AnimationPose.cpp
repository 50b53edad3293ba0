/*
 * Holds sampled values by property key and writes them to the scene. AnimationPose collects values
 * from clips, blends poses and adds differences between them. PoseWriter binds each key to a
 * property, gathers the channels of one transform into a group so that each transform is set once
 * per pass, and leaves component values and activation to the end. Both keep their storage between
 * frames and use curve ids to avoid comparing or copying key text.
 */
#include "platform/animation/AnimationPose.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace Platform {

AnimationPose::Entry& AnimationPose::Append(const std::string& key, uint64_t keyId)
{
    // Entries past m_Count are leftovers of earlier frames and are reused before the vector grows.
    if (m_Count == m_Entries.size())
        m_Entries.emplace_back();
    Entry& e = m_Entries[m_Count++];
    // The same nonzero id means the leftover already holds this key, so the text copy is skipped.
    // Id 0 proves nothing and always copies.
    if (keyId == 0 || e.keyId != keyId) {
        e.key.assign(key); // reuses the entry's capacity
        e.keyId = keyId;
    }
    return e;
}

const float* AnimationPose::Find(const std::string& key) const
{
    for (size_t i = 0; i < m_Count; ++i)
        if (m_Entries[i].key == key)
            return &m_Entries[i].value;
    return nullptr;
}

void AnimationPose::Set(const std::string& key, float value) { Set(key, value, 0); }

void AnimationPose::Set(const std::string& key, float value, uint64_t keyId)
{
    // A key already present keeps its place and its id; only the value changes.
    if (const float* v = Find(key))
        *const_cast<float*>(v) = value;
    else
        Append(key, keyId).value = value;
}

void AnimationPose::Sample(const AnimationClip& clip, float localTime)
{
    // A clip holds each path and property once, so an empty pose takes its curves as they come.
    const bool empty = m_Count == 0;
    const auto& curves = clip.curves();
    // Only grows, so a pose that alternates between clips does not reallocate. Cursors belong to
    // curve positions, not to a clip.
    if (m_Cursors.size() < curves.size())
        m_Cursors.resize(curves.size(), 0);
    for (size_t i = 0; i < curves.size(); ++i) {
        const ClipCurve& c = curves[i];
        const float v = c.curve.Evaluate(localTime, m_Cursors[i]);
        if (empty)
            Append(c.key, c.keyId).value = v;
        else
            Set(c.key, v);
    }
}

void AnimationPose::BlendTowards(const AnimationPose& other, float weight, const std::function<float(const std::string&)>& current)
{
    weight = Math::Clamp01(weight);
    for (const Entry& e : other) {
        const std::string& key = e.key;
        const float v = e.value;
        const float* have = Find(key);
        // A key this pose lacks starts from the current value, or without a callback from the
        // target itself, so it takes full effect at any weight.
        float from = have ? *have : (current ? current(key) : v);
        // Keys ending in "active" are on/off and cannot be part way: they switch at weight 0.5.
        // Others interpolate: from 2 to 6 at weight 0.25 gives 3.
        bool step = key.size() >= 6 && key.compare(key.size() - 6, 6, "active") == 0;
        float value = step ? (weight >= 0.5f ? v : from) : from + (v - from) * weight;
        Set(key, value, e.keyId);
    }
}

void AnimationPose::AddDifference(const AnimationPose& other, const AnimationPose& reference, float weight,
                                  const std::function<float(const std::string&)>& current)
{
    for (const Entry& e : other) {
        const float* ref = reference.Find(e.key);
        // A key missing from the reference counts as no difference. Value 5 against reference 3 at
        // weight 0.5 adds 1 to what this pose, else `current`, else 0, provides.
        const float delta = (e.value - (ref ? *ref : e.value)) * weight;
        const float* have = Find(e.key);
        Set(e.key, (have ? *have : (current ? current(e.key) : 0.f)) + delta, e.keyId);
    }
}

// Returns the cached binding while it is valid and binds again otherwise. Failed bindings are
// stored too, so the warning appears once per key while later calls keep trying, and a target that
// appears later is picked up.
const AnimatedProperty& PoseWriter::Resolve(Transform* root, const std::string& key)
{
    auto it = m_Bindings.find(key);
    if (it != m_Bindings.end() && it->second.IsValid())
        return it->second;
    // The key is the path, the separator 0x1f, then the property.
    const size_t sep = key.find('\x1f');
    AnimatedProperty p = PropertyBindings::Bind(root, std::string_view(key).substr(0, sep), std::string_view(key).substr(sep + 1));
    if (!p.IsValid() && it == m_Bindings.end())
        Log::Warningf("Animation on '{}': nothing to animate at path '{}' property '{}'", root->gameObject()->name(),
                      key.substr(0, sep), key.substr(sep + 1));
    if (it != m_Bindings.end())
        // Bound again, perhaps to another transform: every place using it looks its group up anew.
        for (Slot& slot : m_Slots)
            if (slot.property == &it->second)
                slot.group = -1;
    // Slots hold pointers to these entries, so an existing one is overwritten in place and never
    // erased here.
    return m_Bindings[key] = std::move(p);
}

float PoseWriter::Current(Transform* root, const std::string& key) { return Resolve(root, key).Get(); }

int PoseWriter::GroupOf(Transform* t)
{
    const uint64_t id = t->GetInstanceID();
    // Groups stay sorted by instance id, which gives the writes below a fixed order. With ids 10
    // and 30, a new 20 gets index 1 and slots pointing at 1 move to 2; slots at -1 are untouched.
    auto at = std::lower_bound(m_Groups.begin(), m_Groups.end(), id, [](const Group& g, uint64_t v) { return g.id < v; });
    const int index = static_cast<int>(at - m_Groups.begin());
    if (at != m_Groups.end() && at->id == id)
        return index;
    Group g;
    g.id = id;
    g.t = t;
    m_Groups.insert(at, g);
    for (Slot& slot : m_Slots) // the groups after it moved up by one
        if (slot.group >= index)
            ++slot.group;
    return index;
}

void PoseWriter::Write(Transform* root, const AnimationPose& pose)
{
    if (!IsAlive(root))
        return;
    if (++m_Stamp == 0) { // wrapped: no group may look written this time
        for (Group& g : m_Groups)
            g.stamp = 0;
        m_Stamp = 1;
    }
    auto& direct = m_Direct;
    direct.clear();
    size_t index = 0;
    for (const AnimationPose::Entry& entry : pose) {
        const float value = entry.value;
        if (index == m_Slots.size())
            m_Slots.emplace_back();
        // Slots go by position in the pose. While the order of entries stays the same from frame
        // to frame, each finds its binding and group without a search.
        Slot& slot = m_Slots[index++];
        // The same clip key as last time is known by its id; anything else compares the text.
        const bool sameKey = slot.property && ((entry.keyId != 0 && entry.keyId == slot.keyId) || slot.key == entry.key);
        if (!sameKey || !slot.property->IsValid()) {
            slot.property = &Resolve(root, entry.key);
            slot.key.assign(entry.key);
            slot.group = -1;
        }
        // Stored after a match by text as well, so the next pass can match by id alone.
        slot.keyId = entry.keyId;
        const AnimatedProperty& p = *slot.property;
        if (!p.IsValid())
            continue;
        // Held back until the transforms are written.
        if (p.channel == AnimatedChannel::Component || p.channel == AnimatedChannel::Active) {
            direct.emplace_back(&p, value);
            continue;
        }
        if (slot.group < 0)
            slot.group = GroupOf(p.transform.get());
        // Taken only after GroupOf, which may insert into m_Groups and invalidate earlier
        // references.
        Group& g = m_Groups[static_cast<size_t>(slot.group)];
        // The first channel of a transform in this pass reads all its current values, so axes
        // without a curve keep theirs when the whole vector is set.
        if (g.stamp != m_Stamp) {
            Transform* t = g.t;
            g.stamp = m_Stamp;
            g.hasPos = g.hasEuler = g.hasRot = g.hasScale = false;
            g.pos = t->localPosition();
            g.scale = t->localScale();
            g.rot = t->localRotation();
            // One rotation has many Euler forms, and reading it back may give another one than was
            // written. If the rotation is still the one written last, those angles are used again,
            // so an axis without a curve does not jump.
            g.euler = g.hasWritten && g.written == g.rot ? g.writtenEuler : t->localEulerAngles();
        }
        switch (p.channel) {
        case AnimatedChannel::PositionX: g.pos.x = value; g.hasPos = true; break;
        case AnimatedChannel::PositionY: g.pos.y = value; g.hasPos = true; break;
        case AnimatedChannel::PositionZ: g.pos.z = value; g.hasPos = true; break;
        case AnimatedChannel::EulerX: g.euler.x = value; g.hasEuler = true; break;
        case AnimatedChannel::EulerY: g.euler.y = value; g.hasEuler = true; break;
        case AnimatedChannel::EulerZ: g.euler.z = value; g.hasEuler = true; break;
        case AnimatedChannel::RotationX: g.rot.x = value; g.hasRot = true; break;
        case AnimatedChannel::RotationY: g.rot.y = value; g.hasRot = true; break;
        case AnimatedChannel::RotationZ: g.rot.z = value; g.hasRot = true; break;
        case AnimatedChannel::RotationW: g.rot.w = value; g.hasRot = true; break;
        case AnimatedChannel::ScaleX: g.scale.x = value; g.hasScale = true; break;
        case AnimatedChannel::ScaleY: g.scale.y = value; g.hasScale = true; break;
        case AnimatedChannel::ScaleZ: g.scale.z = value; g.hasScale = true; break;
        default: break;
        }
    }
    for (Group& g : m_Groups) { // instance-id order
        if (g.stamp != m_Stamp)
            continue;
        if (g.hasPos) g.t->setLocalPosition(g.pos);
        if (g.hasScale) g.t->setLocalScale(g.scale);
        // Quaternion channels win over Euler channels on the same transform.
        if (g.hasRot) {
            // Components set one by one need not have unit length: (0, 0, 0, 2) is divided to (0,
            // 0, 0, 1). A length near zero has no direction, and the rotation is left as it was.
            const float len = glm::length(glm::vec4(g.rot.x, g.rot.y, g.rot.z, g.rot.w));
            if (len > Math::Epsilon) g.t->setLocalRotation(g.rot / len);
        } else if (g.hasEuler) {
            g.t->setLocalEulerAngles(g.euler);
            g.hasWritten = true;
            // Read back from the transform, so the next pass compares with what it really stores.
            g.written = g.t->localRotation();
            g.writtenEuler = g.euler;
        }
    }
    // Component values, then activation last: switching objects runs their OnEnable/OnDisable.
    // Taken out of the scratch while those run, in case one of them writes a pose through here.
    std::vector<std::pair<const AnimatedProperty*, float>> writing;
    writing.swap(direct);
    for (auto& [p, v] : writing)
        if (p->channel == AnimatedChannel::Component) p->SetDirect(v);
    for (auto& [p, v] : writing)
        if (p->channel == AnimatedChannel::Active) p->SetDirect(v);
    writing.clear();
    // Hands the larger buffer back for the next pass; a nested write may have left m_Direct with
    // one of its own.
    if (m_Direct.capacity() < writing.capacity())
        m_Direct.swap(writing);
}

} // namespace Platform
