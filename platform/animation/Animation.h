#pragma once
// The single-clip player: a list of clips by content path, one of them playing at a time, on the
// scaled clock after Update. A clip that does not loop stops after its last frame (its end pose
// stays and its end events fire). Used by scripted scares and simple props.
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPose.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Animation final : public Behaviour {
    HH_COMPONENT(Animation)
public:
    // Plays the default clip (m_Clip, else the first of m_Clips) from its start; false without one.
    bool Play();
    // Plays the clip of that name from its start; false (and a warning) when there is none.
    bool Play(std::string_view clipName);
    void Stop();
    bool isPlaying() const { return m_Playing != nullptr; }
    bool IsPlaying(std::string_view clipName) const { return m_Playing && m_Playing->name() == clipName; }
    // Adds a clip built in code (tools, tests); it can then be played by name.
    void AddClip(ClipPtr clip);
    ClipPtr GetClip(std::string_view name) const;
    float time() const { return m_Time; }

    // Called by AnimationSystem each frame.
    void Advance(float dt);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LoadClips();

    std::string m_Clip;              // default clip, content path
    std::vector<std::string> m_Clips; // further clips, content paths
    bool m_PlayAutomatically = true;

    std::vector<ClipPtr> m_Loaded;
    ClipPtr m_Default;
    ClipPtr m_Playing;
    float m_Time = 0.f;
    bool m_Fresh = true;
    bool m_Loaded_ = false;
    PoseWriter m_Writer;
    AnimationPose m_Pose; // this frame's sample, kept so its storage is reused
};

} // namespace Platform
