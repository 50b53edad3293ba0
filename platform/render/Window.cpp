#include "platform/render/Window.h"

#include "platform/app/AppLifecycle.h"
#include "platform/core/Log.h"
#include "platform/render/GpuContext.h"
#include "platform/resources/Resources.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace Platform {

namespace {
Window* g_Current = nullptr;

// The OS is about to stop the app: SDL delivers this on the OS's thread and may hold the main
// loop until the watch returns, so the urgent part cannot wait for the next poll.
int WatchAppStop(void*, SDL_Event* e)
{
    if (e->type == SDL_APP_WILLENTERBACKGROUND || e->type == SDL_APP_TERMINATING)
        AppLifecycle::OnAboutToStopFromAnyThread();
    return 0;
}

// Window and application events that move the app out of or back into the foreground.
void ReportLifecycle(const SDL_Event& e)
{
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: AppLifecycle::Report(AppEvent::FocusLost); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: AppLifecycle::Report(AppEvent::FocusGained); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: AppLifecycle::Report(AppEvent::Minimized); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: AppLifecycle::Report(AppEvent::Restored); break;
        default: break;
        }
        return;
    }
    if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND)
        AppLifecycle::Report(AppEvent::EnteredBackground);
    else if (e.type == SDL_APP_DIDENTERFOREGROUND)
        AppLifecycle::Report(AppEvent::EnteredForeground);
}
} // namespace

Window* Window::Current() { return g_Current; }

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error)
{
    std::string why;
    if (g_Current) {
        why = "a window is already open (one window per process)";
    } else if (options.width < 1 || options.height < 1 || options.width > 16384 || options.height > 16384) {
        why = "window size must be 1..16384 pixels in each direction";
    } else {
        std::unique_ptr<Window> w(new Window());
        if (w->Open(options, why)) {
            g_Current = w.get();
            return w;
        }
    }
    if (error)
        *error = why;
    return nullptr;
}

bool Window::Open(const WindowOptions& options, std::string& error)
{
    m_Mode = options.mode;
    m_Width = options.width;
    m_Height = options.height;
    if (m_Mode == RunMode::Headless)
        return true;

    // The driver is chosen when video starts: offscreen must win over SDL_VIDEODRIVER in the
    // environment, windowed must not inherit an earlier offscreen choice.
    if (m_Mode == RunMode::Offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video could not start: ") + SDL_GetError();
            return false;
        }
        m_OwnsSdlVideo = true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (m_Mode == RunMode::Offscreen && (!driver || std::string_view(driver) != "offscreen")) {
        error = "SDL video is already running with another driver; offscreen needs the \"offscreen\" driver";
        return false;
    }
    // Without a display SDL falls back to its offscreen driver: a window nobody can see. Asking
    // for that driver by name (SDL_VIDEODRIVER) is the one way to get it in windowed mode.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (m_Mode == RunMode::Windowed && driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
        !(asked && std::string_view(asked) == driver)) {
        error = std::string("SDL found no display to open a window on (only its \"") + driver +
                "\" video driver started): use --offscreen or --headless";
        return false;
    }
    StartGamepads();

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (m_Mode == RunMode::Windowed) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
    if (!m_Window) {
        error = std::string("window could not be created: ") + SDL_GetError();
        return false;
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context) {
        error = std::string("OpenGL ES 3.0 context could not be created: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(m_Window, m_Context);
    if (m_Mode == RunMode::Windowed) {
        m_Fullscreen = options.fullscreen;
        SetVsync(options.vsync);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    RefreshSize();
    SDL_AddEventWatch(WatchAppStop, nullptr);
    m_Watching = true;
    return true;
}

Window::~Window()
{
    if (m_Watching)
        SDL_DelEventWatch(WatchAppStop, nullptr);
    GpuContext::End(); // GL objects die with the context; assets must not delete them later
    if (m_Context) {
        for (void*& fence : m_FrameFences)
            if (fence)
                glDeleteSync(static_cast<GLsync>(fence));
        SDL_GL_DeleteContext(m_Context);
    }
    if (m_Window)
        SDL_DestroyWindow(m_Window);
    if (m_OwnsSdlControllers)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_OwnsSdlVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (g_Current == this)
        g_Current = nullptr;
}

void Window::SetFullscreen(bool fullscreen)
{
    if (m_Mode != RunMode::Windowed || !m_Window || fullscreen == m_Fullscreen)
        return;
    if (SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warningf("[Window] - full screen could not be {}: {}", fullscreen ? "entered" : "left", SDL_GetError());
        return;
    }
    m_Fullscreen = fullscreen;
    RefreshSize();
}

void Window::SetVsync(bool vsync)
{
    if (m_Mode != RunMode::Windowed || !m_Context)
        return;
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync) {
        Log::Warningf("[Window] - vsync is not available: {}", SDL_GetError());
        m_Vsync = false;
        return;
    }
    m_Vsync = vsync;
}

void Window::SetClientSize(int width, int height)
{
    if (m_Mode != RunMode::Windowed || !m_Window || width < 1 || height < 1 || width > 16384 || height > 16384)
        return;
    SetFullscreen(false);
    SDL_SetWindowSize(m_Window, width, height);
    SDL_SetWindowPosition(m_Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    RefreshSize();
}

bool Window::ContextLost()
{
    if (!m_Window)
        return false;
    return !m_Context || SDL_GL_MakeCurrent(m_Window, m_Context) != 0;
}

bool Window::RecreateContext(std::string& error)
{
    if (!m_Window) {
        error = "no window";
        return false;
    }
    GpuContext::End(); // the old context's objects went with it
    if (m_Context)
        SDL_GL_DeleteContext(m_Context);
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context) {
        error = std::string("OpenGL ES 3.0 context could not be created again: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(m_Window, m_Context);
    return true;
}

void Window::StartGamepads()
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    // SDL reads SDL_GAMECONTROLLERCONFIG (and SDL_GAMECONTROLLERCONFIG_FILE) itself while the
    // subsystem starts; the mapping file in content/ adds pads SDL does not know. Pads already
    // plugged in arrive as device-added events on the first poll, like hot-plugged ones.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warningf("[Window] - gamepads are not available: {}", SDL_GetError());
        return;
    }
    m_OwnsSdlControllers = true;
    const TextResult mappings = Resources::ReadText(kGamepadMappingFile);
    if (!mappings.ok) {
        Log::Warningf("[Window] - no gamepad mapping file: {}", mappings.error);
        return;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(mappings.text.data(), static_cast<int>(mappings.text.size()));
    if (rw && SDL_GameControllerAddMappingsFromRW(rw, 1) < 0)
        Log::Warningf("[Window] - gamepad mappings in '{}' not read: {}", kGamepadMappingFile, SDL_GetError());
}

void Window::RefreshSize()
{
    if (!m_Window)
        return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    if (w > 0 && h > 0) {
        m_Width = w;
        m_Height = h;
    }
}

void Window::PollEvents(const EventFn& fn)
{
    m_Polled = true;
    if (!m_Window)
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            m_ShouldClose = true;
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            RefreshSize();
        ReportLifecycle(e);
        // A watcher may remove itself: iterate over a copy.
        auto watchers = m_Watchers;
        for (auto& [owner, watch] : watchers)
            watch(e);
        if (fn)
            fn(e);
    }
}

void Window::AddWatcher(const void* owner, EventFn fn) { m_Watchers.emplace_back(owner, std::move(fn)); }

void Window::RemoveWatchers(const void* owner)
{
    m_Watchers.erase(std::remove_if(m_Watchers.begin(), m_Watchers.end(), [owner](auto& w) { return w.first == owner; }),
                     m_Watchers.end());
}

bool Window::TakePolledFlag()
{
    bool p = m_Polled;
    m_Polled = false;
    return p;
}

void Window::Swap()
{
    if (!m_Window || !m_Context)
        return;
    // Offscreen runs (screenshots, tests, replays) finish each frame before the swap: the
    // software driver then holds one frame's binned geometry instead of three, which halves the
    // run's peak memory for about a fifth more run time. Windowed play keeps two frames in flight.
    if (m_Mode == RunMode::Offscreen) {
        glFinish();
        SDL_GL_SwapWindow(m_Window);
        return;
    }
    // Wait for frame N-2 before queueing frame N (1 s cap: a hung driver must not hang the game).
    if (auto oldest = static_cast<GLsync>(m_FrameFences[0])) {
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000ull);
        glDeleteSync(oldest);
    }
    m_FrameFences[0] = m_FrameFences[1];
    m_FrameFences[1] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    SDL_GL_SwapWindow(m_Window);
}

} // namespace Platform
