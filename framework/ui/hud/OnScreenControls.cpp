/*
 * Fades a set of control objects in while touch is the input in use and out otherwise, through the
 * alpha of a CanvasGroup on each. ReadSettings fills the group list and the full opacity; Update
 * then moves the shared m_Current towards its target and writes it to those groups.
 */
#include "framework/ui/hud/OnScreenControls.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/CanvasGroup.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(OnScreenControls, Platform::Behaviour)
void OnScreenControls::RegisterType(Platform::TypeBuilder<OnScreenControls>& t)
{
    t.Field("m_Controls", &OnScreenControls::m_Controls);
    t.Field("m_FadeSpeed", &OnScreenControls::m_FadeSpeed).Range(0, 100).Unit("1/s");
}

void OnScreenControls::Start()
{
    // Set before ReadSettings, which without touch applies m_Current as it stands; the initial 0.8
    // would flash up and fade.
    m_Current = Platform::Input::UsingTouch() ? ReadOpacity() : 0.f;
    ReadSettings();
}

float OnScreenControls::ReadOpacity()
{
    return Platform::Math::Clamp(Platform::SettingsStore::GetFloat("touchControlsOpacity", 0.8f), 0.2f, 1.f);
}

void OnScreenControls::ReadSettings()
{
    m_Opacity = ReadOpacity();
    const float scale = Platform::Math::Clamp(Platform::SettingsStore::GetFloat("touchControlsScale", 1.f), 0.5f, 2.f);
    if (Platform::Input::UsingTouch())
        m_Current = m_Opacity; // a change made by touch shows at once, not after a fade
    m_Groups.clear();
    for (auto& control : m_Controls) {
        if (!control)
            continue;
        auto* group = control->GetComponent<Platform::CanvasGroup>();
        if (!group)
            group = control->AddComponent<Platform::CanvasGroup>();
        group->setAlpha(m_Current);
        control->transform()->setLocalScale(Platform::Vector3(scale, scale, 1.f));
        m_Groups.emplace_back(group);
    }
}

void OnScreenControls::Update()
{
    const float target = Platform::Input::UsingTouch() ? m_Opacity : 0.f;
    // Unscaled time keeps the fade running while game time is stopped; 0.8 to 0 at 4 per second
    // takes 0.2 s.
    m_Current = Platform::Math::MoveTowards(m_Current, target, m_FadeSpeed * Platform::Time::unscaledDeltaTime());
    for (auto& group : m_Groups)
        if (group)
            group->setAlpha(m_Current);
}

} // namespace Ordvane
