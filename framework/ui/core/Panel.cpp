/*
 * Moves a panel between shown and hidden, keeping the visuals, the input flags of the canvas group
 * and the stored state in step. Awake sets the starting state; later changes go through TryShow,
 * which drives the animator if there is one and the group's alpha otherwise. Listeners hear of a
 * change once the state is stored, and the show sound comes last.
 */
#include "framework/ui/core/Panel.h"

#include "framework/audio/AudioUtils.h"
#include "platform/animation/Animator.h"
#include "platform/ui/CanvasGroup.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(Panel, Platform::Behaviour)
void Panel::RegisterType(Platform::TypeBuilder<Panel>& t)
{
    t.Field("m_ShowOnAwake", &Panel::m_ShowOnAwake);
    t.Field("m_RequiresManualOpening", &Panel::m_RequiresManualOpening);
    t.Field("m_CanvasGroup", &Panel::m_CanvasGroup);
    t.Field("m_Animator", &Panel::m_Animator);
    t.Field("m_DefaultSpeed", &Panel::m_DefaultSpeed).Range(0, 2).Unit("factor");
    t.Field("m_ShowSpeed", &Panel::m_ShowSpeed).Range(0, 2).Unit("factor");
    t.Field("m_HideSpeed", &Panel::m_HideSpeed).Range(0, 2).Unit("factor");
    t.Field("m_RefreshSpeed", &Panel::m_RefreshSpeed).Range(0, 2).Unit("factor");
    t.Field("m_ShowSound", &Panel::m_ShowSound);
    t.Field("m_ShowSoundVolume", &Panel::m_ShowSoundVolume).Range(0, 1).Unit("fraction");
    t.Method("Show", [](Panel& p) { p.TryShow(true); });
    t.Method("Hide", [](Panel& p) { p.TryShow(false); });
    t.Method("Toggle", [](Panel& p) { p.TryShow(!p.IsVisible()); });
}

void Panel::Awake()
{
    if (m_Animator) {
        m_Animator->SetFloat("Default Speed", m_DefaultSpeed);
        m_Animator->SetFloat("Show Speed", m_ShowSpeed);
        m_Animator->SetFloat("Hide Speed", m_HideSpeed);
        m_Animator->SetFloat("Refresh Speed", m_RefreshSpeed);
    }
    // TryShow(false) could not set up the hidden start: m_IsVisible begins false, so it would
    // return before touching the visuals or the input flags.
    if (m_ShowOnAwake)
        TryShow(true);
    else
        TryEnableDefaultMode();
}

void Panel::TryShow(bool show)
{
    if (m_IsVisible == show)
        return;
    if (m_Animator)
        m_Animator->SetTrigger(show ? "Show" : "Hide");
    else if (m_CanvasGroup)
        m_CanvasGroup->setAlpha(show ? 1.f : 0.f);
    SetIsInteractable(show);
    // Stored before the message goes out, so a listener that asks IsVisible, or calls TryShow with
    // the same value, meets the new state.
    m_IsVisible = show;
    VisibilityChanged.Send(show);
    if (show && m_ShowSound)
        if (AudioUtils* audio = AudioUtils::Instance())
            audio->Play2D(m_ShowSound, m_ShowSoundVolume);
}

bool Panel::TryRefresh()
{
    if (!m_Animator)
        return false;
    m_Animator->SetTrigger("Refresh");
    return true;
}

bool Panel::TryEnableDefaultMode()
{
    // Normalized time 1 on layer 0 enters the state at its end, so the hiding motion is not seen.
    if (m_Animator)
        m_Animator->Play("Hide", 0, 1.f);
    else if (m_CanvasGroup)
        m_CanvasGroup->setAlpha(0.f);
    SetIsInteractable(false);
    m_IsVisible = false;
    return true;
}

void Panel::SetIsInteractable(bool isInteractable)
{
    m_IsInteractable = isInteractable;
    if (m_CanvasGroup) {
        m_CanvasGroup->setBlocksRaycasts(isInteractable);
        m_CanvasGroup->setInteractable(isInteractable);
    }
}

} // namespace Ordvane
