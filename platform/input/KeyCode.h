#pragma once
// Physical keys, mouse buttons and gamepad buttons under one code, so a named button binds any of
// them. Names ("Space", "LeftShift", "Alpha1", "Mouse0", "GamepadA") are what content/input.json,
// the stored user bindings and replay files use; they compare case-insensitively. The translation
// from SDL's codes is in KeyCodeInternal.h, for the input's own sources.
#include <string>
#include <string_view>

namespace Platform {

enum class KeyCode : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, BackQuote,
    // Mouse buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4,
    // Gamepad buttons in the SDL game-controller layout (A bottom face button).
    GamepadA, GamepadB, GamepadX, GamepadY, GamepadBack, GamepadGuide, GamepadStart,
    GamepadLeftStick, GamepadRightStick, GamepadLeftShoulder, GamepadRightShoulder,
    GamepadDpadUp, GamepadDpadDown, GamepadDpadLeft, GamepadDpadRight,
    Count
};

// Analogue gamepad inputs, each -1..1 (triggers 0..1). Stick y is positive upward.
enum class GamepadAxis : int { None = 0, LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger, Count };

constexpr int KeyCodeCount = static_cast<int>(KeyCode::Count);
constexpr int GamepadAxisCount = static_cast<int>(GamepadAxis::Count);

// "Space", "Alpha1", ...; "None" for an unknown code.
std::string_view KeyCodeName(KeyCode key);
// Also accepts single characters ("a", "1") and a few aliases ("Esc", "Enter", "Shift").
// KeyCode::None when nothing matches.
KeyCode KeyCodeFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);
GamepadAxis GamepadAxisFromName(std::string_view name);

} // namespace Platform
