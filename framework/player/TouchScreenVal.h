#pragma once
// One touch area of the screen (a plain record set per scene object): where it sits, which
// finger owns the drag in it and how far that finger moved this frame. Screen pixels with the
// origin at the top-left corner (y grows downward), unlike the touches themselves.
#include "platform/core/Math.h"
#include "platform/scene/TypeRegistry.h"

#include <string>

namespace Ordvane {

// Rectangle in pixels: x, y of the top-left corner, then width and height.
struct TouchRect {
    HH_RECORD_TYPE(TouchRect);
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    bool operator==(const TouchRect&) const = default;
    // Edges included.
    bool Contains(Platform::Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Platform::Vector2 Centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Where an area is anchored on the screen.
enum class TouchPosition {
    Top = 0, Middle = 1, Bottom = 2, TopLeft = 3, TopRight = 4, MiddleLeft = 5, MiddleRight = 6,
    BottomLeft = 7, MyPoint1 = 8, MyPoint2 = 9, MyPoint3 = 10, BottomRight = 11,
};

struct TouchScreenVal {
    HH_RECORD_TYPE(TouchScreenVal);

    TouchPosition Position = TouchPosition::Middle;
    TouchRect ButtonArea;            // as set in the scene, relative to the anchor
    TouchRect AreaTouch;             // the area tested, recomputed by Initial()
    Platform::Vector2 controllerPositionTemp{0.f}; // reference point of the current drag
    Platform::Vector2 controllerPositionNext{0.f}; // latest finger position of the drag
    float valx = 0.f, valy = 0.f;    // MyPoint1 anchor, fractions of the screen
    int currentTouchId = 0, previousTouchId = 0;
    int tempFingerId = 0;            // finger that owns the current drag
    bool IsPressed = false;          // a drag is in progress
    Platform::Vector2 buttonPosition{0.f};        // knob centre now
    Platform::Vector2 buttonPositionInitial{0.f}; // knob centre at rest

    TouchScreenVal() { Initial(); }
    TouchScreenVal(const TouchRect& area, TouchPosition position) : Position(position), ButtonArea(area) { Initial(); }

    // Anchors ButtonArea on the current screen into AreaTouch; the knob rests at its centre.
    void Initial();
    // GUI-pass refresh: any touch ending anywhere releases the area; the anchor is recomputed.
    void Draw();
    // This frame's drag of the owning finger, in pixels (y down). With `fixdrag` the reference
    // point follows the finger half-way each frame, so a finger that stops yields a delta that
    // halves every frame.
    Platform::Vector2 OnDragDirectionMultiTouch(bool fixdrag);
};

} // namespace Ordvane

namespace Ordvane {
HH_ENUM_NAMES(Ordvane::TouchPosition, "Top", "Middle", "Bottom", "TopLeft", "TopRight", "MiddleLeft", "MiddleRight",
              "BottomLeft", "MyPoint1", "MyPoint2", "MyPoint3", "BottomRight");
}
