#pragma once
// The game's window and its OpenGL ES 3.0 context, in one of the three run modes:
//   Windowed  - an SDL2 window on the desktop (resizable, optional fullscreen, vsync on/off);
//   Offscreen - SDL's "offscreen" video driver: real EGL rendering with no display (tests,
//               screenshots); the drawable is exactly width x height;
//   Headless  - no SDL video and no GL at all; the render system does nothing.
// One window per process. Created, used and destroyed on the main thread.
#include "platform/app/CommandLine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// SDL's own types, opaque here: only the window's and the input's sources see SDL's headers.
struct SDL_Window;
union SDL_Event;

namespace Platform {

struct WindowOptions {
    RunMode mode = RunMode::Windowed;
    int width = 1280;  // pixels, 1..16384 (windowed: the initial client size)
    int height = 720;
    bool fullscreen = false; // windowed only: desktop-resolution fullscreen
    bool vsync = true;       // windowed only: swap waits for the display
    std::string title = "Hollow House";
};

class Window {
public:
    using EventFn = std::function<void(const SDL_Event&)>;

    // Opens the window and its context. Null when SDL or the GL context cannot be created;
    // `error` (when given) then says why. Headless never fails.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    // The window alive now, or null (the render system and screenshots reach it through here).
    static Window* Current();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    RunMode mode() const { return m_Mode; }
    // True in windowed and offscreen mode: a GL context is current on the main thread.
    bool hasContext() const { return m_Context != nullptr; }
    // Drawable size in pixels (follows resizes; headless: the size asked for).
    int width() const { return m_Width; }
    int height() const { return m_Height; }

    // Pumps SDL's queue once; every event goes to the internal watchers (window close and
    // resize, the app's lifecycle, the renderer's F3 overlay key), then to `fn` (the input layer). Call once per
    // frame from the main loop. Headless: does nothing.
    void PollEvents(const EventFn& fn);
    // Watchers see every polled event before the caller's function; `owner` removes them.
    void AddWatcher(const void* owner, EventFn fn);
    void RemoveWatchers(const void* owner);
    // True when PollEvents ran since the last call to this (the renderer pumps the queue
    // itself in frames where nobody else did, so the window never stops responding).
    bool TakePolledFlag();

    // Display settings while the game runs; windowed mode only (the others keep their size).
    void SetFullscreen(bool fullscreen); // desktop-resolution full screen, or back to the window
    void SetVsync(bool vsync);
    void SetClientSize(int width, int height); // 1..16384 each; leaves full screen first
    bool fullscreen() const { return m_Fullscreen; }
    bool vsync() const { return m_Vsync; }

    // True when the GL context can no longer be made current (a phone may drop it while the
    // app is in the background). Headless: never.
    bool ContextLost();
    // Replaces the context with a new one. Everything on the GPU is gone: the caller reinstalls
    // the renderer, which uploads meshes and textures again from their CPU copies. False (with
    // `error`) when no new context could be made.
    bool RecreateContext(std::string& error);

    // Presents the back buffer. The app calls it after Engine::Frame (captures read before).
    // At most two frames are in flight: the swap first waits for the GPU to finish the frame
    // before last, so a driver that never blocks on present (the offscreen one) cannot queue
    // hundreds of frames and their memory.
    void Swap();
    // True once the user asked to close the window (or RequestClose was called).
    bool ShouldClose() const { return m_ShouldClose; }
    void RequestClose() { m_ShouldClose = true; }

    SDL_Window* sdlWindow() const { return m_Window; }
    // Extra SDL controller mappings, one a line in SDL's mapping format (content path).
    static constexpr const char* kGamepadMappingFile = "gamecontrollerdb.txt";

private:
    Window() = default;
    bool Open(const WindowOptions& options, std::string& error);
    void RefreshSize();
    // Starts SDL's game-controller subsystem with the window (windowed and offscreen).
    void StartGamepads();

    RunMode m_Mode = RunMode::Headless;
    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr; // SDL_GLContext (a void* in SDL)
    bool m_OwnsSdlVideo = false;
    bool m_OwnsSdlControllers = false;
    bool m_Watching = false; // the app-stop event watch is installed
    int m_Width = 0;
    int m_Height = 0;
    bool m_ShouldClose = false;
    bool m_Fullscreen = false;
    bool m_Vsync = false;
    bool m_Polled = false;
    std::vector<std::pair<const void*, EventFn>> m_Watchers;
    // GL sync objects (GLsync) of the last two presented frames, oldest first; null when none.
    void* m_FrameFences[2] = {nullptr, nullptr};
};

} // namespace Platform
