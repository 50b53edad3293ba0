/*
 * Anchors a rectangle to the screen and turns touches inside it into a drag delta for one owning
 * finger. Initial derives AreaTouch and the knob's rest position from the current screen size, and
 * OnDragDirectionMultiTouch tests the touches against that area. Draw clears IsPressed when a
 * touch ends; until it does, a newly begun touch cannot take the area over.
 */
#include "framework/player/TouchScreenVal.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Ordvane {

using Platform::Input;
using Platform::TouchPhase;
using Platform::Vector2;

HH_REGISTER_RECORD(Ordvane::TouchRect, RegisterTouchRectFields)
{
    r.Field("x", &TouchRect::x).Range(-16384, 16384).Unit("px");
    r.Field("y", &TouchRect::y).Range(-16384, 16384).Unit("px");
    r.Field("width", &TouchRect::width).Range(0, 16384).Unit("px; at MyPoint1 a fraction of the screen width");
    r.Field("height", &TouchRect::height).Range(0, 16384).Unit("px; at MyPoint1 a fraction of the screen width");
}

HH_REGISTER_RECORD(Ordvane::TouchScreenVal, RegisterTouchScreenValFields)
{
    r.Field("Position", &TouchScreenVal::Position);
    r.Field("ButtonArea", &TouchScreenVal::ButtonArea);
    r.Field("valx", &TouchScreenVal::valx).Range(0, 1).Unit("fraction");
    r.Field("valy", &TouchScreenVal::valy).Range(0, 1).Unit("fraction");
}

void TouchScreenVal::Initial()
{
    const int W = Input::screenWidth(), H = Input::screenHeight();
    const float hw = static_cast<float>(W / 2), hh = static_cast<float>(H / 2); // integer halves
    const float fW = static_cast<float>(W), fH = static_cast<float>(H);
    const float x = ButtonArea.x, y = ButtonArea.y, w = ButtonArea.width, h = ButtonArea.height;
    // ButtonArea.x and y are offsets from the anchor, so right and bottom anchors need negative
    // ones to move inward: TopRight with x -20 and width 200 on a 1920 wide screen spans 1700 to
    // 1900.
    switch (Position) {
    case TouchPosition::Top: AreaTouch = {x + hw - w / 2, y, w, h}; break;
    case TouchPosition::Middle: AreaTouch = {x + hw - w / 2, y + hh - h / 2, w, h}; break;
    case TouchPosition::Bottom: AreaTouch = {x + hw - w / 2, y + fH - h, w, h}; break;
    case TouchPosition::TopLeft: AreaTouch = {x, y, w, h}; break;
    case TouchPosition::TopRight: AreaTouch = {x + fW - w, y, w, h}; break;
    // Its own size, like every other anchor (a full-screen size here would grab every touch).
    case TouchPosition::MiddleLeft: AreaTouch = {x, y + hh - h / 2, w, h}; break;
    case TouchPosition::MiddleRight: AreaTouch = {x + fW - w, y + hh - h / 2, w, h}; break;
    case TouchPosition::BottomLeft: AreaTouch = {x, y + fH - h, w, h}; break;
    case TouchPosition::BottomRight: AreaTouch = {x + fW - w, y + fH - h, w, h}; break;
    // Both sizes scale with the width, so the shape is the same at every aspect ratio: 0.1 by 0.1
    // on 1920 x 1080 gives 192 x 192 pixels.
    case TouchPosition::MyPoint1: AreaTouch = {valx * fW, valy * fH, w * fW, h * fW}; break;
    default: break; // MyPoint2, MyPoint3: left as they are
    }
    buttonPositionInitial = AreaTouch.Centre();
}

void TouchScreenVal::Draw()
{
    for (const auto& t : Input::Touches())
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            IsPressed = false;
    Initial();
    buttonPositionInitial += (AreaTouch.Centre() - buttonPositionInitial) * Platform::Math::Clamp01(3.f * Platform::Time::deltaTime());
}

Vector2 TouchScreenVal::OnDragDirectionMultiTouch(bool fixdrag)
{
    buttonPosition = buttonPositionInitial;
    Vector2 result{0.f};
    const float H = static_cast<float>(Input::screenHeight());
    for (const auto& t : Input::Touches()) {
        // Touch y grows upward, so it is flipped before the test: on a 1080 high screen, 200
        // becomes 880.
        const Vector2 p{t.position.x, H - t.position.y};
        if (!AreaTouch.Contains(p))
            continue;
        if (t.phase == TouchPhase::Began) {
            if (IsPressed)
                continue; // a second finger while one drags is ignored
            tempFingerId = t.fingerId;
            controllerPositionTemp = controllerPositionNext = buttonPosition = p;
            IsPressed = true;
            Platform::Log::Messagef("{}", t.position.x);
        } else if (t.fingerId == tempFingerId) {
            controllerPositionNext = p;
            // Without fixdrag this is the whole offset from where the finger landed; with it, a
            // finger that moves 40 px and stops yields 40, 20, 10.
            result = p - controllerPositionTemp;
            if (fixdrag)
                controllerPositionTemp += result * 0.5f;
            // A touch that ends inside the area also passes here and sets the flag again, so Draw
            // has to run after this call in the same frame to release it.
            IsPressed = true;
            buttonPosition = p;
        }
    }
    return result;
}

} // namespace Ordvane
