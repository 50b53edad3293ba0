#include "platform/animation/AnimationPose.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

#include <map>
#include <set>

namespace Platform {

void AnimationPose::Sample(const AnimationClip& clip, float localTime)
{
    for (const ClipCurve& c : clip.curves())
        values[Key(c.path, c.property)] = c.curve.Evaluate(localTime);
}

void AnimationPose::BlendTowards(const AnimationPose& other, float weight, const std::function<float(const std::string&)>& current)
{
    weight = Math::Clamp01(weight);
    for (const auto& [key, v] : other.values) {
        auto it = values.find(key);
        float from = it != values.end() ? it->second : (current ? current(key) : v);
        bool step = key.size() >= 6 && key.compare(key.size() - 6, 6, "active") == 0;
        float value = step ? (weight >= 0.5f ? v : from) : from + (v - from) * weight;
        values[key] = value;
    }
}

void AnimationPose::AddDifference(const AnimationPose& other, const AnimationPose& reference, float weight,
                                  const std::function<float(const std::string&)>& current)
{
    for (const auto& [key, v] : other.values) {
        auto ref = reference.values.find(key);
        const float delta = (v - (ref != reference.values.end() ? ref->second : v)) * weight;
        auto it = values.find(key);
        values[key] = (it != values.end() ? it->second : (current ? current(key) : 0.f)) + delta;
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
    struct Group {
        Transform* t = nullptr;
        Vector3 pos{0.f}, euler{0.f}, scale{1.f};
        Quaternion rot{1.f, 0.f, 0.f, 0.f};
        bool hasPos = false, hasEuler = false, hasRot = false, hasScale = false;
    };
    std::map<uint64_t, Group> groups; // by instance id: deterministic write order
    std::vector<std::pair<const AnimatedProperty*, float>> direct;
    for (const auto& [key, value] : pose.values) {
        const AnimatedProperty& p = Resolve(root, key);
        if (!p.IsValid())
            continue;
        if (p.channel == AnimatedChannel::Component || p.channel == AnimatedChannel::Active) {
            direct.emplace_back(&p, value);
            continue;
        }
        Transform* t = p.transform.get();
        Group& g = groups[t->GetInstanceID()];
        if (!g.t) {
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
    for (auto& [id, g] : groups) {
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
    for (auto& [p, v] : direct)
        if (p->channel == AnimatedChannel::Component) p->SetDirect(v);
    for (auto& [p, v] : direct)
        if (p->channel == AnimatedChannel::Active) p->SetDirect(v);
}

} // namespace Platform
