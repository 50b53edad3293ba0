#pragma once
// What an Animator plays: a state machine definition and the clip each state uses. A plain
// AnimatorController answers its own clips; an AnimatorOverrideController answers its base's
// machine with some clips replaced. Shared, read-only while animators use it.
#include "platform/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AnimatorController;

class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;
    const std::string& name() const { return m_Name; }
    void setName(std::string name) { m_Name = std::move(name); }
    // The state machine; null for an override controller without a base.
    virtual const AnimatorController* definition() const = 0;
    // The clip to play where the machine names `original` (may be null for an empty state).
    virtual ClipPtr Resolve(const ClipPtr& original) const = 0;
    // Every clip the machine plays, after overrides, without repeats.
    std::vector<ClipPtr> animationClips() const;

    // Loads a controller file by content path: a machine, or an override of one when the file
    // has "baseController" (docs/animation-format.md). Cached per path; null and an error in
    // the log on failure.
    static std::shared_ptr<RuntimeAnimatorController> Load(const std::string& path);
    static void ClearCache();

protected:
    std::string m_Name;
};

} // namespace Platform
