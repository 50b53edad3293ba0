#pragma once
// Feeds the look: every frame the drag of the look area (touchAim), plus the desktop look (mouse
// while the pointer is locked, the look stick) as if it were a drag, goes to the rotation
// controller on the same object as its look delta. Replayed view turns in degrees are added so
// that they turn the view by exactly that much.
#include "framework/player/TouchScreenVal.h"
#include "platform/scene/GameObject.h"

namespace Ordvane {

class RotationController;

class InputControllerMobile : public Platform::Behaviour {
    HH_COMPONENT(InputControllerMobile)
public:
    // The controller on the same object. Create this component before it: creation order decides
    // the order of updates, and the controller must read this frame's look.
    Platform::Ref<RotationController> RController;
    TouchScreenVal touchAim, touchShoot, touchZoom, touchJump, touchSwitch; // only aim and shoot are polled
    float TouchSensMult = 0.05f;  // look units per pixel of drag
    float m_MouseLookScale = 1.f; // pixels of drag per pixel of locked-mouse motion
    Platform::Vector2 aimdir{0.f}; // last drag of touchAim plus the desktop look, pixels (y down)

    void Awake() override;
    void Start() override;
    void Update() override;
    // Stands in for the GUI pass, which runs after every update of the frame.
    void LateUpdate() override;
};

} // namespace Ordvane
