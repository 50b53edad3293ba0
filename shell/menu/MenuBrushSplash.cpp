/*
 * Plays one of two animator states whose names are registered fields, so a panel can use other
 * states without a code change; both methods test the animator themselves and may be called
 * without asking HasAnimator.
 */
#include "shell/menu/MenuBrushSplash.h"

#include "platform/animation/Animator.h"

namespace HollowHouse {

HH_REGISTER_COMPONENT(MenuBrushSplash, Platform::Behaviour)
void MenuBrushSplash::RegisterType(Platform::TypeBuilder<MenuBrushSplash>& t)
{
    t.Field("m_Animator", &MenuBrushSplash::m_Animator);
    t.Field("m_SplashInState", &MenuBrushSplash::m_SplashInState);
    t.Field("m_SplashOutState", &MenuBrushSplash::m_SplashOutState);
}

void MenuBrushSplash::SplashIn()
{
    if (m_Animator)
        m_Animator->Play(m_SplashInState, -1, 0.f);
}

void MenuBrushSplash::SplashOut()
{
    if (m_Animator)
        m_Animator->Play(m_SplashOutState, -1, 0.f);
}

} // namespace HollowHouse
