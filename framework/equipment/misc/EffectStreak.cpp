/*
 * Shows an effect's renderers on activation, moves the object forward each frame and hides the
 * renderers when the time is up. OnEnable restarts the clock, so every reactivation gets a full
 * showing.
 */
#include "framework/equipment/misc/EffectStreak.h"

#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(EffectStreak, Platform::Behaviour)
void EffectStreak::RegisterType(Platform::TypeBuilder<EffectStreak>& t)
{
    t.Field("m_Speed", &EffectStreak::m_Speed).Range(0, 1000).Unit("m/s");
    t.Field("m_Lifetime", &EffectStreak::m_Lifetime).Range(0, 10).Unit("s");
}

void EffectStreak::OnEnable()
{
    m_StartTime = Platform::Time::time();
    Show(true);
}

void EffectStreak::Show(bool visible)
{
    m_Visible = visible;
    for (Platform::Renderer* r : GetComponentsInChildren<Platform::Renderer>(true))
        r->setEnabled(visible);
}

void EffectStreak::Update()
{
    if (!m_Visible)
        return;
    // Only the renderers are switched off; the object stays active, and later updates end at the
    // check above.
    if (Platform::Time::time() - m_StartTime > m_Lifetime) {
        Show(false);
        return;
    }
    if (m_Speed != 0.f)
        transform()->setPosition(transform()->position() + transform()->forward() * (m_Speed * Platform::Time::deltaTime()));
}

} // namespace Ordvane
