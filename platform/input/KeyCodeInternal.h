#pragma once
// Internal to platform/input: SDL's key, mouse-button and controller codes to ours. Only the
// input's sources include this (it brings in SDL's headers).
#include "platform/input/KeyCode.h"

#include <SDL.h>

namespace Platform {

// Translation from SDL (keyboard by key symbol, so bindings follow the layout the player sees).
KeyCode KeyCodeFromSdlKey(SDL_Keycode key);
KeyCode KeyCodeFromSdlMouseButton(Uint8 button);
KeyCode KeyCodeFromSdlControllerButton(Uint8 button);
GamepadAxis GamepadAxisFromSdl(Uint8 axis);

} // namespace Platform
