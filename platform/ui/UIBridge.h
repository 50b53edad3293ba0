#pragma once
// Connects the canvas to the rest of the engine: pointer input from the input layer (and the
// replays' taps on named controls), the drawable size of the window, and drawing into the
// renderer's shared ImGui frame after the world is drawn.
namespace Platform {

class UIBridge {
public:
    // Installs the canvas system too. `width` x `height`: the screen size to use when there is
    // no window (headless runs and tests), in pixels.
    static void Install(int width, int height);
    static void Uninstall();
};

} // namespace Platform
