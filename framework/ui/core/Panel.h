#pragma once
// An animated show/hide wrapper for a canvas group. With an animator it fires "Show", "Hide" and
// "Refresh" and feeds the float parameters "Default Speed", "Show Speed", "Hide Speed" and
// "Refresh Speed"; the canvas group blocks pointer input exactly while the panel is interactable.
// Without an animator the group's alpha follows the visibility (1 shown, 0 hidden), so a panel
// authored without animation still shows and hides.
#include "framework/events/Message.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/GameObject.h"

namespace Platform {
class Animator;
class CanvasGroup;
} // namespace Platform

namespace Ordvane {

class Panel : public Platform::Behaviour {
    HH_COMPONENT(Panel)
public:
    Message<bool> VisibilityChanged; // the new visibility, on every show or hide

    bool IsVisible() const { return m_IsVisible; }
    bool IsInteractable() const { return m_IsInteractable; }
    bool RequiresManualOpening() const { return m_RequiresManualOpening; }

    // Nothing when already in that state; else animate, switch input, send VisibilityChanged,
    // and play the show sound (2D) when showing.
    void TryShow(bool show);
    // Fires "Refresh"; false without an animator.
    bool TryRefresh();
    // Jumps to the end of the "Hide" state, stops taking input, hidden without a message.
    bool TryEnableDefaultMode();
    void SetIsInteractable(bool isInteractable);

    void Awake() override;

private:
    bool m_IsVisible = false;
    bool m_IsInteractable = false;
    bool m_ShowOnAwake = false;
    bool m_RequiresManualOpening = false;
    Platform::Ref<Platform::CanvasGroup> m_CanvasGroup;
    Platform::Ref<Platform::Animator> m_Animator;
    float m_DefaultSpeed = 1.f, m_ShowSpeed = 1.f, m_HideSpeed = 1.f, m_RefreshSpeed = 1.f; // 0..2
    Platform::AudioClipPtr m_ShowSound;
    float m_ShowSoundVolume = 0.5f; // 0..1
};

} // namespace Ordvane
