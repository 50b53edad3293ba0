#pragma once
// A base controller's state machine with some clips replaced, matched by the original clip's
// name (the equipment rig swaps each item's clips into one arms machine).
#include "platform/animation/RuntimeAnimatorController.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> base) { setBase(std::move(base)); }

    const std::shared_ptr<RuntimeAnimatorController>& base() const { return m_Base; }
    void setBase(std::shared_ptr<RuntimeAnimatorController> base) { m_Base = std::move(base); }

    const AnimatorController* definition() const override { return m_Base ? m_Base->definition() : nullptr; }
    ClipPtr Resolve(const ClipPtr& original) const override;

    // Plays `replacement` wherever the base plays a clip named `originalName`; null removes the
    // override. Animators using this controller see the change on their next update.
    void SetOverride(std::string_view originalName, ClipPtr replacement);
    void SetOverride(const ClipPtr& original, ClipPtr replacement);
    ClipPtr GetOverride(std::string_view originalName) const;
    size_t overridesCount() const { return m_Overrides.size(); }

private:
    std::shared_ptr<RuntimeAnimatorController> m_Base;
    std::map<std::string, ClipPtr, std::less<>> m_Overrides;
};

} // namespace Platform
