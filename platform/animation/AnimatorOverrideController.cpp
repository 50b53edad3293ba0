/*
 * Swaps clips by the original clip's name and otherwise passes on the base controller's answer, so
 * override controllers can be stacked.
 */
#include "platform/animation/AnimatorOverrideController.h"

namespace Platform {

ClipPtr AnimatorOverrideController::Resolve(const ClipPtr& original) const
{
    ClipPtr clip = m_Base ? m_Base->Resolve(original) : original;
    // The key is the original's name, not that of the base's answer: if the base turns Fire into
    // FireB, an override for Fire still wins here.
    if (original) {
        auto it = m_Overrides.find(original->name());
        if (it != m_Overrides.end())
            return it->second;
    }
    return clip;
}

void AnimatorOverrideController::SetOverride(std::string_view originalName, ClipPtr replacement)
{
    if (replacement)
        m_Overrides[std::string(originalName)] = std::move(replacement);
    else if (auto it = m_Overrides.find(originalName); it != m_Overrides.end())
        m_Overrides.erase(it);
}

void AnimatorOverrideController::SetOverride(const ClipPtr& original, ClipPtr replacement)
{
    if (original)
        SetOverride(original->name(), std::move(replacement));
}

ClipPtr AnimatorOverrideController::GetOverride(std::string_view originalName) const
{
    auto it = m_Overrides.find(originalName);
    return it == m_Overrides.end() ? nullptr : it->second;
}

} // namespace Platform
