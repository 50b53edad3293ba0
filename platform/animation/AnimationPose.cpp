#include "platform/animation/AnimationPose.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace Platform {

AnimationPose::Entry& AnimationPose::Append(const std::string& key)
{
    if (m_Count == m_Entries.size())
        m_Entries.emplace_back();
    Entry& e = m_Entries[m_Count++];
    e.key.assign(key); // reuses the entry's capacity
    return e;
}

const float* AnimationPose::Find(const std::string& key) const
{
    for (size_t i = 0; i < m_Count; ++i)
        if (m_Entries[i].key == key)
            return &m_Entries[i].value;
    return nullptr;
}

void AnimationPose::Set(const std::string& key, float value)
{
    if (const float* v = Find(key))
        *const_cast<float*>(v) = value;
    else
        Append(key).value = value;
}

void AnimationPose::Sample(const AnimationClip& clip, float localTime)
{
    // A clip holds each path and property once, so an empty pose takes its curves as they come.
    const bool empty = m_Count == 0;
    for (const ClipCurve& c : clip.curves()) {
        if (empty)
            Append(c.key).value = c.curve.Evaluate(localTime);
        else
            Set(c.key, c.curve.Evaluate(localTime));
    }
}

void AnimationPose::BlendTowards(const AnimationPose& other, float weight, const std::function<float(const std::string&)>& current)
{
    weight = Math::Clamp01(weight);
    for (const Entry& e : other) {
        const std::string& key = e.key;
        const float v = e.value;
        const float* have = Find(key);
        float from = have ? *have : (current ? current(key) : v);
        bool step = key.size() >= 6 && key.compare(key.size() - 6, 6, "active") == 0;
        float value = step ? (weight >= 0.5f ? v : from) : from + (v - from) * weight;
        Set(key, value);
    }
}

void AnimationPose::AddDifference(const AnimationPose& other, const AnimationPose& reference, float weight,
                                  const std::function<float(const std::string&)>& current)
{
    for (const Entry& e : other) {
        const float* ref = reference.Find(e.key);
        const float delta = (e.value - (ref ? *ref : e.value)) * weight;
        const float* have = Find(e.key);
        Set(e.key, (have ? *have : (current ? current(e.key) : 0.f)) + delta);
    }
}

const AnimatedProperty& PoseWriter::Resolve(Transform* root, const std::string& key)
{
    auto it = m_Bindings.find(key);
    if (it != m_Bindings.end() && it->second.IsValid())
        return it->second;
    const size_t sep = key.find('\x1f');
    AnimatedProperty p = PropertyBindings::Bind(root, std::string_view(key).substr(0, sep), std::string_view(key).substr(sep + 1));
    if (!p.IsValid() && it == m_Bindings.end())
        Log::Warningf("Animation on '{}': nothing to animate at path '{}' property '{}'", root->gameObject()->name(),
                      key.substr(0, sep), key.substr(sep + 1));
    return m_Bindings[key] = std::move(p);
}

float PoseWriter::Current(Transform* root, const std::string& key) { return Resolve(root, key).Get(); }

void PoseWriter::Write(Transform* root, const AnimationPose& pose)
{
    if (!IsAlive(root))
        return;
    auto& groups = m_Groups; // written in instance-id order: deterministic
    auto& direct = m_Direct;
    groups.clear();
    direct.clear();
    size_t index = 0;
    for (const AnimationPose::Entry& entry : pose) {
        const float value = entry.value;
        // A steady animator sets the same keys in the same order every frame: the target found
        // for this place last time is checked with a string compare instead of a hash lookup.
        if (index == m_Slots.size())
            m_Slots.emplace_back();
        Slot& slot = m_Slots[index++];
        if (!slot.property || slot.key != entry.key || !slot.property->IsValid()) {
            slot.property = &Resolve(root, entry.key);
            slot.key.assign(entry.key);
        }
        const AnimatedProperty& p = *slot.property;
        if (!p.IsValid())
            continue;
        if (p.channel == AnimatedChannel::Component || p.channel == AnimatedChannel::Active) {
            direct.emplace_back(&p, value);
            continue;
        }
        Transform* t = p.transform.get();
        const uint64_t id = t->GetInstanceID();
        auto found = std::find_if(groups.begin(), groups.end(), [id](const Group& k) { return k.id == id; });
        Group& g = found != groups.end() ? *found : groups.emplace_back();
        if (!g.t) {
            g.id = id;
            g.t = t;
            g.pos = t->localPosition();
            g.scale = t->localScale();
            g.rot = t->localRotation();
            auto ec = m_Euler.find(t->GetInstanceID());
            g.euler = ec != m_Euler.end() && ec->second.written == g.rot ? ec->second.euler : t->localEulerAngles();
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
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.id < b.id; });
    for (Group& g : groups) {
        const uint64_t id = g.id;
        if (g.hasPos) g.t->setLocalPosition(g.pos);
        if (g.hasScale) g.t->setLocalScale(g.scale);
        if (g.hasRot) {
            const float len = glm::length(glm::vec4(g.rot.x, g.rot.y, g.rot.z, g.rot.w));
            if (len > Math::Epsilon) g.t->setLocalRotation(g.rot / len);
        } else if (g.hasEuler) {
            g.t->setLocalEulerAngles(g.euler);
            m_Euler[id] = {g.t->localRotation(), g.euler};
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
    if (m_Direct.capacity() < writing.capacity())
        m_Direct.swap(writing);
}

} // namespace Platform
