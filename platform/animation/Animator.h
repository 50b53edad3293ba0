#pragma once
// Plays a state machine (RuntimeAnimatorController) on its object and the hierarchy below it.
// Advanced once per frame after Update (AnimationSystem), on the scaled clock or, with
// m_UpdateMode UnscaledTime, on real time (menus while paused). Parameter setters take effect on
// the next advance; triggers stay set until a transition that tests them is taken or
// ResetTrigger clears them. Unknown parameter or state names log a warning once and do nothing.
#include "platform/animation/AnimationPose.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/scene/GameObject.h"

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class AnimatorController;
struct AnimatorTransition;

enum class AnimatorUpdateMode { Normal, UnscaledTime };
// AlwaysAnimate: the pose is written every frame. ReducedWhenUnseen: while no view may see the
// culling sphere, the machine still runs every frame (states, transitions, events) but the pose
// is written only once every CulledPoseInterval frames; the views are asked on those frames, so
// a figure that comes into sight is written every frame again within that many frames.
enum class AnimatorCullingMode { AlwaysAnimate, ReducedWhenUnseen };
} // namespace Platform
namespace Platform {
HH_ENUM_NAMES(Platform::AnimatorUpdateMode, "Normal", "UnscaledTime");
HH_ENUM_NAMES(Platform::AnimatorCullingMode, "AlwaysAnimate", "ReducedWhenUnseen");
}
namespace Platform {

class Animator final : public Behaviour {
    HH_COMPONENT(Animator)
public:
    // Controller -------------------------------------------------------------------------
    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return m_Runtime; }
    // Restarts the machine: parameters to their defaults, every layer in its default state.
    void setRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);
    bool hasController() const { return definition() != nullptr; }

    // Parameters ---------------------------------------------------------------------------
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const { return GetBool(name); }
    bool HasParameter(std::string_view name) const;

    // States ---------------------------------------------------------------------------------
    // Jumps to `state` ("State" or "Layer.State") on `layer` (-1: the first layer that has it)
    // at `normalizedTime`; with the default (negative infinity) a state already playing keeps
    // its time and any other starts from 0. Cancels a running transition on that layer.
    void Play(std::string_view state, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
    // Cross-fades to `state` over `seconds` from the current one.
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0.f);
    // During a transition the current state is its source.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int layerCount() const { return static_cast<int>(m_Layers.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight); // layer 0 is always 1

    float speed() const { return m_Speed; }
    void setSpeed(float s) { m_Speed = s; }
    AnimatorUpdateMode updateMode() const { return m_UpdateMode; }
    void setUpdateMode(AnimatorUpdateMode m) { m_UpdateMode = m; }
    AnimatorCullingMode cullingMode() const { return m_CullingMode; }
    void setCullingMode(AnimatorCullingMode m) { m_CullingMode = m; }
    // The sphere that holds the animated figure: centre in the object's local frame, radius in
    // metres (world).
    void setCullingSphere(const Vector3& centre, float radius) { m_CullingCenter = centre; m_CullingRadius = radius; }
    // Frames between poses written while unseen (ReducedWhenUnseen), spread over the animators.
    static constexpr int CulledPoseInterval = 4;
    // Whether the last Advance wrote the pose.
    bool poseWritten() const { return m_PoseWritten; }

    // Advances the machine by `dt` seconds (before speed), samples and fires clip events.
    // Called by AnimationSystem; tools may call it to evaluate a pose.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerRun {
        int current = -1;
        float time = 0.f;  // seconds in the current state (speed applied), unbounded
        bool fresh = true; // events at the start time fire on the first advance
        int next = -1;     // destination while in transition
        float nextTime = 0.f;
        bool nextFresh = true;
        float transElapsed = 0.f;
        float transDuration = 0.f;
        float weight = 1.f;
    };
    const AnimatorController* definition() const { return m_Runtime ? m_Runtime->definition() : nullptr; }
    void Rebuild();
    int ParamIndex(std::string_view name, int typeMask, const char* op) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, float prevNorm, float curNorm) const;
    void StartTransition(LayerRun& run, const AnimatorTransition& t, int layerIndex);
    void ConsumeTriggers(const AnimatorTransition& t);
    float StateSpeed(int layer, int state) const;
    float StateLength(int layer, int state) const;
    ClipPtr StateClip(int layer, int state) const;
    void CollectEvents(const ClipPtr& clip, float prev, float cur, bool inclusive, std::vector<std::string>& out) const;
    void SampleLayer(int layerIndex, const LayerRun& run, AnimationPose& pose) const;
    void FireEvents(const std::vector<std::string>& functions);
    bool FindState(std::string_view state, int& layer, int& index) const;
    // Whether this frame's Advance writes the pose (see AnimatorCullingMode).
    bool PoseWanted() const;
    void WarnOnce(const std::string& what) const;

    // Data fields
    std::string m_Controller; // content path of a controller file; "" = set in code
    AnimatorUpdateMode m_UpdateMode = AnimatorUpdateMode::Normal;
    bool m_KeepAnimatorStateOnDisable = false; // otherwise re-enabling restarts the machine
    AnimatorCullingMode m_CullingMode = AnimatorCullingMode::AlwaysAnimate;
    Vector3 m_CullingCenter{0.f}; // local frame, metres
    float m_CullingRadius = 1.f;  // metres

    // Run-time state
    std::shared_ptr<RuntimeAnimatorController> m_Runtime;
    const AnimatorController* m_BuiltFor = nullptr;
    std::vector<float> m_Params; // per controller parameter; bools and triggers as 0/1
    std::vector<LayerRun> m_Layers;
    float m_Speed = 1.f;
    bool m_WasDisabled = false;
    bool m_PoseWritten = false;
    mutable bool m_Seen = true; // the views' answer, asked once every CulledPoseInterval frames
    PoseWriter m_Writer;
    // Poses of one Advance, kept so their storage is reused frame after frame.
    AnimationPose m_Pose, m_LayerPose, m_ReferencePose;
    mutable AnimationPose m_NextPose; // filled by the const SampleLayer
    mutable std::set<std::string> m_Warned;
};

} // namespace Platform
