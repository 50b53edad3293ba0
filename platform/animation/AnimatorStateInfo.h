#pragma once
// What an Animator reports about the state playing on a layer.
#include <string>
#include <string_view>

namespace Platform {

struct AnimatorStateInfo {
    std::string name;      // "" when the layer plays nothing
    std::string layerName;
    std::string tag;
    float normalizedTime = 0.f; // time in the state / clip length; grows past 1 (loops count up)
    float length = 0.f;         // clip seconds (1 for an empty state)
    float speed = 1.f;          // the state's own speed
    float speedMultiplier = 1.f; // its speed parameter's value
    bool loop = false;

    // By state name or "<Layer>.<State>".
    bool IsName(std::string_view n) const
    {
        if (name.empty())
            return false;
        return n == name || (n.size() == layerName.size() + 1 + name.size() && n.substr(0, layerName.size()) == layerName &&
                             n[layerName.size()] == '.' && n.substr(layerName.size() + 1) == name);
    }
    bool IsTag(std::string_view t) const { return !name.empty() && t == tag; }
};

} // namespace Platform
