#pragma once
// Named buttons and axes and what drives them, read from content/input.json and overlaid with the
// player's own key bindings (settings key "inputMap"). Format in docs/replay-format.md's sibling
// section "Input map" and in content/input.json itself.
#include "platform/input/KeyCode.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace Platform {

struct ButtonBinding {
    std::vector<KeyCode> keys;        // keyboard keys, mouse buttons, gamepad buttons
    std::vector<GamepadAxis> axes;    // held while the axis is past axisThreshold (triggers)
    float axisThreshold = 0.5f;       // 0..1
};

enum class MouseAxis { None, X, Y, Wheel };

struct AxisBinding {
    // Digital part: -1, 0 or +1 at once (no sensitivity, no gravity); both held cancel out.
    std::vector<KeyCode> negative;
    std::vector<KeyCode> positive;
    GamepadAxis gamepad = GamepadAxis::None;
    bool invert = false;              // flips the gamepad part
    float deadZone = 0.19f;           // of the gamepad part, 0..<1; the rest is rescaled to 0..1
    MouseAxis mouse = MouseAxis::None;
    float sensitivity = 0.1f;         // factor on the mouse part (pixels, or wheel notches)
    float gamepadSpeed = 0.f;         // look axes: pixels of drag per second at full stick
};

struct InputMap {
    std::map<std::string, ButtonBinding, std::less<>> buttons;
    std::map<std::string, AxisBinding, std::less<>> axes;

    // Reads {"buttons": {...}, "axes": {...}}; false with `error` naming the entry and field.
    static bool Parse(const nlohmann::json& j, InputMap& out, std::string& error);

    // The player's overrides: {"buttons": {"Jump": ["Space"]}, "axes": {"Horizontal":
    // {"negative": ["A"], "positive": ["D"]}}}. They replace only the keyboard and mouse keys of
    // an entry; gamepad bindings stay as the content gives them. Unknown entries are refused.
    bool ApplyUserOverrides(const nlohmann::json& j, std::string& error);
};

} // namespace Platform
