#pragma once
// Alpha and input switches for a whole subtree. Nested groups multiply their alpha and combine
// their switches (all must allow), up to a group with m_IgnoreParentGroups.
//  - not interactable: elements below still catch pointer hits (so nothing behind them gets
//    them) but buttons, toggles and sliders ignore them;
//  - not blocking raycasts: elements below are invisible to the pointer, which reaches
//    whatever lies behind.
#include "platform/scene/GameObject.h"

namespace Platform {

class CanvasGroup final : public Behaviour {
    HH_COMPONENT(CanvasGroup)
public:
    float alpha() const { return m_Alpha; }
    void setAlpha(float a) { m_Alpha = a < 0.f ? 0.f : (a > 1.f ? 1.f : a); }
    bool interactable() const { return m_Interactable; }
    void setInteractable(bool v) { m_Interactable = v; }
    bool blocksRaycasts() const { return m_BlocksRaycasts; }
    void setBlocksRaycasts(bool v) { m_BlocksRaycasts = v; }
    bool ignoreParentGroups() const { return m_IgnoreParentGroups; }
    void setIgnoreParentGroups(bool v) { m_IgnoreParentGroups = v; }

    // Combined state of every enabled group at or above `go`.
    static float AlphaInHierarchy(const GameObject* go);
    static bool InteractableInHierarchy(const GameObject* go);
    static bool BlocksRaycastsInHierarchy(const GameObject* go);

private:
    float m_Alpha = 1.f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

} // namespace Platform
