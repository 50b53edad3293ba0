#pragma once
// The on-screen movement stick: a circular area that a finger takes by beginning inside it; the
// finger's offset from the centre, over the radius, gives two axes in -1..1 (length at most 1,
// a dead zone at the centre). While no finger holds it, it reads the keyboard/gamepad axes named
// by m_HorizontalAxis and m_VerticalAxis, so WASD, the arrows and the left stick drive the same
// path. Drawing is the canvas's business: it reads centre(), radius() and knob().
//
// Updated by the input system right after the frame's touches are latched, so every Update of
// the frame sees the same value. Look-up by name works without the component too (keyboard
// axes), and replays can hold a stick by name (SetOverride).
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <string_view>

namespace Platform {

class VirtualJoystick : public Behaviour {
    HH_COMPONENT(VirtualJoystick)
public:
    // The axes of the stick called `name`: a replay override if one is set, else the enabled
    // stick of that name, else the keyboard axes "Horizontal" and "Vertical".
    static Vector2 GetAxes(std::string_view name);
    // `axis` is "Horizontal" (x) or "Vertical" (y); anything else reads 0.
    static float GetAxis(std::string_view name, std::string_view axis);
    // Holds the stick called `name` at `value` (each clamped to -1..1); zero releases it.
    static void SetOverride(std::string_view name, Vector2 value);
    // A joystick of this m_Name exists in a loaded scene (enabled or not).
    static bool Exists(std::string_view name);
    static void ClearOverrides();
    // Engine side: follows the fingers of this frame (input system, OnFrameBegin).
    static void UpdateAll();

    const std::string& stickName() const { return m_Name; }
    Vector2 value() const;                       // this frame's axes
    bool heldByFinger() const { return m_Finger >= 0; }
    Vector2 centre() const;                      // pixels from the bottom-left
    float radius() const;                        // pixels
    Vector2 knob() const { return centre() + m_FingerValue * radius(); } // where to draw the knob

    void OnEnable() override;
    void OnDisable() override;

private:
    void Follow();

    std::string m_Name = "UJC_1";
    Vector2 m_Centre{0.16f, 0.26f};     // fractions of the screen from the bottom-left
    float m_Radius = 0.13f;             // fraction of the screen height
    float m_CaptureScale = 1.6f;        // a finger beginning within radius × this takes the stick
    float m_DeadZone = 0.1f;            // fraction of the radius, 0..<1
    std::string m_HorizontalAxis = "Horizontal";
    std::string m_VerticalAxis = "Vertical";

    int m_Finger = -1;                  // finger holding the stick, -1 for none
    Vector2 m_FingerValue{0.f};
};

} // namespace Platform
