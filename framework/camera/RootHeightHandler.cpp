/*
 * Slides the camera root down and up by easing one stored offset, m_CurrentOffsetOnY. Crouch start
 * and stop each call ChangeHeight with a target, which replaces the running SetHeight routine with
 * a new one. Start has to come first, since it records the standing height that the offset is
 * added to and builds the easer from the scene's settings.
 */
#include "framework/camera/RootHeightHandler.h"

#include "framework/core/Player.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::EasingOptions, RegisterEasingOptionsFields)
{
    r.Field("Function", &EasingOptions::Function);
    r.Field("Duration", &EasingOptions::Duration).Range(0, 10).Unit("s");
}

HH_REGISTER_COMPONENT(RootHeightHandler, PlayerComponent)
void RootHeightHandler::RegisterType(Platform::TypeBuilder<RootHeightHandler>& t)
{
    t.Field("m_CrouchOffset", &RootHeightHandler::m_CrouchOffset).Range(-2, 0).Unit("m");
    t.Field("m_CrouchEasing", &RootHeightHandler::m_CrouchEasing);
}

void RootHeightHandler::Start()
{
    if (Ordvane::Player* p = Player()) {
        p->Crouch.AddStartListener(this, &RootHeightHandler::OnCrouchStart);
        p->Crouch.AddStopListener(this, &RootHeightHandler::OnCrouchStop);
        m_Wired = true;
    }
    m_InitialHeight = transform()->localPosition().y;
    m_HeightEaser = Easer(m_CrouchEasing.Function, m_CrouchEasing.Duration);
}

void RootHeightHandler::OnDestroy()
{
    // Still false when Start found no player, so there are no listeners to take off.
    if (!m_Wired)
        return;
    if (Ordvane::Player* p = m_Player.get()) {
        p->Crouch.RemoveStartListener(this, &RootHeightHandler::OnCrouchStart);
        p->Crouch.RemoveStopListener(this, &RootHeightHandler::OnCrouchStop);
    }
}

void RootHeightHandler::OnCrouchStart() { ChangeHeight(m_CrouchOffset); }

void RootHeightHandler::OnCrouchStop() { ChangeHeight(0.f); }

void RootHeightHandler::ChangeHeight(float target)
{
    // Two routines at once would both advance the shared easer and write the height in turn.
    if (m_HeightRoutine)
        StopCoroutine(m_HeightRoutine);
    m_HeightRoutine = StartCoroutine(SetHeight(target));
}

Platform::Routine RootHeightHandler::SetHeight(float target)
{
    // Standing up from an unfinished crouch at -0.4 starts there: with eased at 0.5 the offset is
    // -0.4 + 0.4 × 0.5 = -0.2.
    const float start = m_CurrentOffsetOnY;
    m_HeightEaser.Reset();
    while (m_HeightEaser.InterpolatedValue < 1.f) {
        const float eased = m_HeightEaser.Update(Platform::Time::deltaTime());
        m_CurrentOffsetOnY = start + (target - start) * Platform::Math::Clamp01(eased);
        transform()->setLocalPosition(Platform::Math::Up() * (m_CurrentOffsetOnY + m_InitialHeight));
        co_await Platform::NextFrame();
    }
    m_HeightRoutine = {};
}

} // namespace Ordvane
