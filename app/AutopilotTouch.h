#pragma once
// The route driver's fingers (routes with "touch": true): view turns become a finger dragged over
// the look area, named buttons a finger on their on-screen control, number keys a tap on the
// next-weapon control. Closed-loop like the rest of the driver: what a lifted finger or a drag
// cut short loses, the next frames' aiming makes up.
#include <string>

namespace HollowHouse::AutopilotTouch {

// Starts afresh (no finger down).
void Reset();
// Call first in every driven frame: follows the look area's reference point, as it moved in the
// frame just run.
void BeginFrame();
// This frame's view turn, in degrees (yaw right, pitch up).
void Look(float yawDegrees, float pitchDegrees);
// A named button of content/input.json goes down or up; a press and release within one frame
// becomes a tap of the control.
void Button(const std::string& name, bool down);
// Taps the control standing for number key `slot` (the phone has no number keys).
void Select(int slot);
// Call last in every driven frame: sends the fingers' events.
void EndFrame();

} // namespace HollowHouse::AutopilotTouch
