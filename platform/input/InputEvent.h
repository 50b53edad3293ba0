#pragma once
// One input happening, as the input layer queues it between frames and as replay files store it.
// Live SDL events are translated into these; replays and tests inject them directly. The JSON
// form (one object per event, with "t") is documented in docs/replay-format.md.
#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct InputEvent {
    enum class Kind {
        Key,         // key: down/up of a key, mouse button or gamepad button
        Button,      // name: a named button held down (down=true) until released, whatever its bindings
        Joystick,    // name: on-screen joystick held at value (-1..1 each); zero lets it go
        Touch,       // finger, phase, value = position as fractions of the screen from the top-left
        Ui,          // name: tap the on-screen control of that object name
        Look,        // value: view rotation in degrees (x yaw right, y pitch up)
        Mouse,       // value: pointer motion in pixels (y up); position (fractions, top-left) if hasPosition
        Wheel,       // value.y: wheel notches (positive away from the player)
        Text,        // text typed
        Gamepad,     // axis set to value.x
        PointerLock, // down: the player locked (true) or released (false) the pointer
        Quit,        // end the run
        App,         // name: the app's lifecycle ("focus-lost", "focus-gained", "minimized", "restored", "background", "foreground")
    };
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::None;
    bool down = false;
    std::string name;
    std::string text;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    bool fromMouse = false;   // touch made by the mouse acting as a finger (desktop)
    bool hasPosition = false; // mouse events: `position` is set
    GamepadAxis axis = GamepadAxis::None;
    Vector2 value{0.f};
    Vector2 position{0.f};

    // Form without "t"; floats written in their shortest exact form.
    nlohmann::json ToJson() const;
    // Reads one event object (its "t" excluded). False with `field` and `error` set.
    static bool FromJson(const nlohmann::json& j, InputEvent& out, std::string& field, std::string& error);
};

std::string_view TouchPhaseName(TouchPhase phase);

} // namespace Platform
