#pragma once
// The device input of the game: touches, named buttons and axes, keys, mouse, gamepad and text,
// latched once per frame in the input system's OnFrameBegin. Everything read through here is
// constant during one frame; a press, release, touch begin or touch end is visible in exactly
// one frame, even when it and its opposite arrived between the same two frames (the second one
// then shows in the next frame). Main thread only.
//
// Desktop: the left mouse button is finger 0 while the pointer is free; while it is locked the
// mouse turns the view (LookDragDelta). Escape releases the pointer, a click in the window locks
// it again (that click does nothing else). Gameplay asks for the lock with SetPointerLockWanted.
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputMap.h"
#include "platform/input/KeyCode.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event; // opaque here: only the input's sources see SDL's headers

namespace Platform {

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0.f};      // pixels from the bottom-left corner of the screen
    Vector2 deltaPosition{0.f}; // pixels moved since the previous frame (0 in the began frame)
};

class Input {
public:
    // Registers the input system with the engine (once; later calls do nothing) and loads the
    // input map: content/input.json overlaid with the stored user bindings.
    static void Install();
    // Forgets the pressed state (Reset) and unregisters the system; the next Install registers
    // it again and reloads the map (the world's teardown, tests).
    static void Uninstall();
    // Forgets every pressed key, touch, pending event, override and the pointer state (a new
    // session, tests). The map, the sinks and the screen size stay.
    static void Reset();

    // Live events from the window's event pump; ignored while a replay plays.
    static void HandleEvent(const SDL_Event& event);
    // Queues an event for the next frame, as a live or replayed one would be.
    static void Inject(const InputEvent& event);

    // Touches -----------------------------------------------------------------------------------
    static int touchCount() { return static_cast<int>(Touches().size()); }
    static const Touch& GetTouch(int index); // index 0..touchCount-1, in the order fingers began
    static const std::vector<Touch>& Touches();
    // The last input came from a touch screen (on-screen controls show for touch).
    static bool UsingTouch();

    // Named buttons and axes (content/input.json); an unknown name reads false / 0 and is logged once.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Keys give -1/0/1 at once; the gamepad part has its dead zone removed and is rescaled; mouse
    // axes give this frame's motion × sensitivity (not clamped). Others are clamped to -1..1.
    static float GetAxis(std::string_view name);
    // Same without the dead-zone rescale or the mouse sensitivity (pixels).
    static float GetAxisRaw(std::string_view name);

    // Keys, mouse buttons and gamepad buttons --------------------------------------------------
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(std::string_view name) { return GetKey(KeyCodeFromName(name)); }
    static bool GetKeyDown(std::string_view name) { return GetKeyDown(KeyCodeFromName(name)); }
    static bool GetKeyUp(std::string_view name) { return GetKeyUp(KeyCodeFromName(name)); }
    static bool anyKey();
    static bool anyKeyDown();
    static const std::string& inputString(); // text typed this frame (UTF-8)

    // Mouse: position in pixels from the bottom-left; motion this frame in pixels (y up).
    static Vector2 mousePosition();
    static Vector2 mouseDelta();
    static Vector2 mouseScrollDelta(); // notches this frame, y positive away from the player
    // Gamepad axis value this frame (sticks -1..1 with y up, triggers 0..1), before dead zones.
    static float GetGamepadAxis(GamepadAxis axis);

    // Look from the desktop devices, as a finger drag of this many pixels in screen orientation
    // (x right, y down): mouse motion while the pointer is locked, plus the look stick (the
    // gamepad parts of "Mouse X"/"Mouse Y" × their gamepadSpeed × the unscaled frame time).
    static Vector2 LookDragDelta();
    // View rotation asked for this frame in degrees (x yaw right, y pitch up) by replays.
    static Vector2 LookDegrees();

    // Pointer lock ------------------------------------------------------------------------------
    // Gameplay wants the pointer locked (set every frame by the player input; false in menus).
    // Turning it on again also forgets an Escape release.
    static void SetPointerLockWanted(bool wanted);
    // A question on screen that must be answered with the pointer (the consent card) holds it
    // free whatever gameplay wants, until it lets go.
    static void SetPointerHeldFree(bool held);
    static bool pointerLocked();

    // Screen size in pixels used for touch positions (follows the window when there is one).
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    // Bindings ----------------------------------------------------------------------------------
    // Loads the content map and overlays the stored user bindings; false (logged) when the
    // content file is missing or malformed, in which case the previous map stays.
    static bool LoadMap(std::string_view contentPath = "input.json");
    static const InputMap& Map();
    // Binds the keyboard/mouse side of a named button to `key` (gamepad bindings stay). False
    // when the button or the key name is unknown. Takes effect at once; SaveUserBindings keeps it.
    static bool SetBinding(std::string_view button, std::string_view key);
    // Same for the two keys of a digital axis ("Horizontal": "A", "D").
    static bool SetAxisBinding(std::string_view axis, std::string_view negativeKey, std::string_view positiveKey);
    // Stores the user's bindings under the settings key "inputMap" (a JSON string).
    static bool SaveUserBindings();
    // Drops the user's bindings (stored and in use) and goes back to content/input.json.
    static void ResetBindings();
    static constexpr const char* SettingsKey = "inputMap";

    // Sinks -------------------------------------------------------------------------------------
    // Receives every touch that began, moved, ended or was cancelled this frame, after the frame's
    // input is latched (the canvas turns these into pointer events). Position in pixels from the
    // bottom-left.
    using PointerSink = std::function<void(int finger, TouchPhase phase, Vector2 position)>;
    static void SetPointerSink(PointerSink sink);
    // Taps the on-screen control of an object name (replays); answers false when it found none.
    using UiTapHandler = std::function<bool(const std::string& objectName)>;
    static void SetUiTapHandler(UiTapHandler handler);

    // The frame step, run by the input system in OnFrameBegin: replay events due now, then the
    // queue, then button states, the on-screen joysticks and the pointer sink.
    static void Latch();
};

} // namespace Platform
