/*
 * Translates keys and gamepad axes between three forms: the engine's enums, the names used in
 * JSON, and SDL's codes. Names are found by position in two tables indexed by enum value, while
 * SDL codes are mapped by offset where both sides run in the same order and by switch elsewhere.
 * Anything not recognised becomes None, which callers such as the input map reader treat as an
 * error. The functions keep no changing state, so they can be called in any order.
 */
#include "platform/input/KeyCode.h"
#include "platform/input/KeyCodeInternal.h"

#include <array>
#include <cctype>

namespace Platform {

namespace {
// Indexed by the KeyCode value, so the order must match the enum exactly. One name too many does
// not compile, but a swapped or missing one does and shifts names to the wrong keys.
constexpr std::array<std::string_view, KeyCodeCount> kKeyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Space", "Return", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Quote", "Comma", "Period", "Slash", "Backslash", "BackQuote",
    "Mouse0", "Mouse1", "Mouse2", "Mouse3", "Mouse4",
    "GamepadA", "GamepadB", "GamepadX", "GamepadY", "GamepadBack", "GamepadGuide", "GamepadStart",
    "GamepadLeftStick", "GamepadRightStick", "GamepadLeftShoulder", "GamepadRightShoulder",
    "GamepadDpadUp", "GamepadDpadDown", "GamepadDpadLeft", "GamepadDpadRight",
};
// Same rule as above, for GamepadAxis.
constexpr std::array<std::string_view, GamepadAxisCount> kAxisNames = {
    "None", "LeftStickX", "LeftStickY", "RightStickX", "RightStickY", "LeftTrigger", "RightTrigger",
};

// Compares byte by byte, so only single-byte letters fold. The casts are needed because
// std::tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Valid only inside a run of consecutive enumerators, such as A to Z, Alpha0 to Alpha9 or F1 to
// F12. It does no range check; callers test the range first.
KeyCode Offset(KeyCode first, int n) { return static_cast<KeyCode>(static_cast<int>(first) + n); }
} // namespace

// The range check keeps an invalid value, Count included, from indexing past the table; such
// values read as "None".
std::string_view KeyCodeName(KeyCode key)
{
    const int i = static_cast<int>(key);
    return i > 0 && i < KeyCodeCount ? kKeyNames[i] : kKeyNames[0];
}

// Tries single characters first, then the table, then the aliases. Case is ignored throughout, and
// an unknown name gives None.
KeyCode KeyCodeFromName(std::string_view name)
{
    if (name.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        // 'w' is 22 places after 'a', so it gives A + 22, which is W. Digits work the same way:
        // "7" becomes Alpha7, the name the table would otherwise require.
        if (c >= 'a' && c <= 'z')
            return Offset(KeyCode::A, c - 'a');
        if (c >= '0' && c <= '9')
            return Offset(KeyCode::Alpha0, c - '0');
        if (c == ' ')
            return KeyCode::Space;
    }
    // Starts at 1 because entry 0 is "None", the result for no match anyway.
    for (int i = 1; i < KeyCodeCount; ++i)
        if (EqualsNoCase(name, kKeyNames[i]))
            return static_cast<KeyCode>(i);
    struct Alias { std::string_view name; KeyCode key; };
    // Short forms accepted on input only; KeyCodeName returns the table name, so "Esc" comes back
    // as "Escape". A modifier without a side means the left one.
    static constexpr Alias aliases[] = {
        {"Esc", KeyCode::Escape}, {"Enter", KeyCode::Return}, {"Shift", KeyCode::LeftShift},
        {"Ctrl", KeyCode::LeftControl}, {"Control", KeyCode::LeftControl}, {"Alt", KeyCode::LeftAlt},
        {"Up", KeyCode::UpArrow}, {"Down", KeyCode::DownArrow}, {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow},
    };
    for (const auto& a : aliases)
        if (EqualsNoCase(name, a.name))
            return a.key;
    return KeyCode::None;
}

std::string_view GamepadAxisName(GamepadAxis axis)
{
    const int i = static_cast<int>(axis);
    return i > 0 && i < GamepadAxisCount ? kAxisNames[i] : kAxisNames[0];
}

// Unlike keys, axes have no aliases or short forms; only the table names match, in any case.
GamepadAxis GamepadAxisFromName(std::string_view name)
{
    for (int i = 1; i < GamepadAxisCount; ++i)
        if (EqualsNoCase(name, kAxisNames[i]))
            return static_cast<GamepadAxis>(i);
    return GamepadAxis::None;
}

// SDL keycodes follow the keyboard layout, not the physical position of the key. The three ranges
// are consecutive in SDL as well as here, so a subtraction is enough: SDLK_F5 is 4 past SDLK_F1
// and gives F5.
KeyCode KeyCodeFromSdlKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return Offset(KeyCode::A, key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return Offset(KeyCode::Alpha0, key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return Offset(KeyCode::F1, key - SDLK_F1);
    switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    // Keypad Enter counts as Return. Other keypad keys have no case here and end up as None.
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape; // Android back button
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    default: return KeyCode::None;
    }
}

// Needs a switch because the orders differ: SDL numbers left, middle, right as 1, 2, 3, while here
// right is Mouse1 and middle is Mouse2.
KeyCode KeyCodeFromSdlMouseButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
    case SDL_BUTTON_X1: return KeyCode::Mouse3;
    case SDL_BUTTON_X2: return KeyCode::Mouse4;
    default: return KeyCode::None;
    }
}

KeyCode KeyCodeFromSdlControllerButton(Uint8 button)
{
    // The gamepad keys stand in SDL's own button order from A to D-pad right, so D-pad up, 11 in
    // SDL, becomes GamepadA + 11. Buttons SDL lists after that range, such as paddles, give None.
    if (button >= SDL_CONTROLLER_BUTTON_A && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
        return Offset(KeyCode::GamepadA, button - SDL_CONTROLLER_BUTTON_A);
    return KeyCode::None;
}

// Maps only which axis it is; the value and its sign are not touched here.
GamepadAxis GamepadAxisFromSdl(Uint8 axis)
{
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftStickX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftStickY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightStickX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightStickY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
    default: return GamepadAxis::None;
    }
}

} // namespace Platform
