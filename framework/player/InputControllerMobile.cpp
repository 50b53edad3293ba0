/*
 * Collects touch drags and desktop look motion into one pixel delta, scales it to look units and
 * hands it to the rotation controller on the same object. Awake anchors the touch areas before
 * Update polls them, and Update overwrites the controller's look delta each frame, so the delta
 * has to be read in that same frame.
 */
#include "framework/player/InputControllerMobile.h"

#include "framework/player/RotationController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(InputControllerMobile, Platform::Behaviour)
void InputControllerMobile::RegisterType(Platform::TypeBuilder<InputControllerMobile>& t)
{
    t.Field("touchAim", &InputControllerMobile::touchAim);
    t.Field("touchShoot", &InputControllerMobile::touchShoot);
    t.Field("touchZoom", &InputControllerMobile::touchZoom);
    t.Field("touchJump", &InputControllerMobile::touchJump);
    t.Field("touchSwitch", &InputControllerMobile::touchSwitch);
    t.Field("TouchSensMult", &InputControllerMobile::TouchSensMult).Range(0, 100).Unit("look units/px");
    t.Field("m_MouseLookScale", &InputControllerMobile::m_MouseLookScale).Range(0, 100).Unit("factor");
}

void InputControllerMobile::Awake()
{
    Platform::Input::Install();
    RController = GetComponent<RotationController>();
    // Scene fields arrive after construction: anchor the areas on the screen as set.
    for (TouchScreenVal* area : {&touchAim, &touchShoot, &touchZoom, &touchJump, &touchSwitch})
        area->Initial();
}

void InputControllerMobile::Start()
{
    Platform::Time::setTargetFrameRate(60);
    // Retry for a controller that did not exist yet in Awake, since this component is created
    // before it.
    if (!RController)
        RController = GetComponent<RotationController>();
}

void InputControllerMobile::Update()
{
    aimdir = touchAim.OnDragDirectionMultiTouch(true);
    touchShoot.OnDragDirectionMultiTouch(true);
    aimdir += Platform::Input::LookDragDelta() * m_MouseLookScale;
    RotationController* rc = RController.get();
    if (!rc)
        return;
    // Screen y points down, so it is negated: a drag of (10, 4) px at 0.05 gives (0.5, -0.2).
    Platform::Vector2 look{TouchSensMult * aimdir.x, -TouchSensMult * aimdir.y};
    // Degrees asked by a replay, turned into look units of the controller's current sensitivity.
    const Platform::Vector2 degrees = Platform::Input::LookDegrees();
    // Dividing by the sensitivity cancels the controller's own scaling: 10 degrees at a product of
    // 2 become 5 look units. An axis with zero sensitivity is skipped to avoid dividing by zero.
    const float sx = rc->sensitivityX * rc->sensitivityXMult, sy = rc->sensitivityY * rc->sensitivityYMult;
    if (sx != 0.f)
        look.x += degrees.x / sx;
    if (sy != 0.f)
        look.y += degrees.y / sy;
    rc->mouseDirection = look;
}

void InputControllerMobile::LateUpdate() { touchAim.Draw(); }

} // namespace Ordvane
