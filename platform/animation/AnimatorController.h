#pragma once
// An animator state machine: parameters, layers of states with clips, transitions with
// conditions, exit times and cross-fade durations, and "any state" transitions per layer.
// Built from content JSON (docs/animation-format.md) or in code.
#include "platform/animation/RuntimeAnimatorController.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
enum class AnimatorLayerBlending { Override, Additive };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.f; // Float; Int as a whole number; Bool as 0/1
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;
};

struct AnimatorTransition {
    int destination = -1; // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalised time of the source state; below 1 it recurs every loop
    float duration = 0.f;  // cross-fade seconds; 0 switches at once
    float offset = 0.f;    // normalised start time in the destination
    bool canTransitionToSelf = false; // any-state transitions only
};

struct AnimatorState {
    std::string name;
    ClipPtr clip;               // may be null: an empty state of 1 s
    float speed = 1.f;
    std::string speedParameter; // float parameter multiplying speed, or ""
    std::string tag;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    float defaultWeight = 1.f; // the first layer is always fully weighted
    AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;

    int FindState(std::string_view name) const;
};

class AnimatorController final : public RuntimeAnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    const AnimatorController* definition() const override { return this; }
    ClipPtr Resolve(const ClipPtr& original) const override { return original; }

    int FindParameter(std::string_view name) const;

    // Building in code: returns indices for chaining transitions.
    int AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.f);
    int AddLayer(std::string name, float weight = 1.f, AnimatorLayerBlending blending = AnimatorLayerBlending::Override);
    int AddState(int layer, std::string name, ClipPtr clip, float speed = 1.f);
    AnimatorTransition& AddTransition(int layer, int from, int to);
    AnimatorTransition& AddAnyStateTransition(int layer, int to);

    // Parses a machine document; null with `error` naming the place on bad data. Clips named
    // by path are loaded through AnimationClip::Load.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc, const std::string& name, std::string& error);
};

} // namespace Platform
