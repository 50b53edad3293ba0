#include "app/Services.h"

#include "app/Autopilot.h"
#include "app/ReportFields.h"

#include "framework/player/PlayerInput_PC.h"
#include "platform/app/AppLifecycle.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/ui/UIBridge.h"
#include "shell/services/ShellServices.h"

#include <memory>

namespace HollowHouse {

namespace {
std::unique_ptr<Platform::Window> g_Window;

// Back in sight after the background or a minimise: a phone may have dropped the GL context
// (rebuilt from the CPU copies), and the return shows the app-open advertisement.
void OnAppStateChanged(Platform::AppState from, Platform::AppState to)
{
    if (from != Platform::AppState::Hidden || to == Platform::AppState::Hidden)
        return;
    if (g_Window && g_Window->ContextLost()) {
        Platform::Log::Warning("The GL context was lost in the background; rebuilding it");
        Platform::Render::Uninstall();
        std::string error;
        if (!g_Window->RecreateContext(error))
            Platform::Log::Errorf("Cannot draw any more: {}", error);
        else
            Platform::Render::Install(*g_Window);
    }
    // Back in front after the background (phone) or a minimised window (desktop): the shell's
    // app-open advertisement.
    Shell::OnAppReturnedToForeground();
}
} // namespace

void RegisterServices()
{
    using Platform::Application;
    using Platform::LaunchOptions;
    Shell::InstallLocalServices();
    RegisterReportFields();

    // Window and renderer: a window or an offscreen surface; nothing at all when headless.
    Application::AddService({
        "the window and renderer",
        [](const LaunchOptions& o) {
            if (o.mode == Platform::RunMode::Headless)
                return true;
            Platform::WindowOptions w;
            w.mode = o.mode;
            w.width = o.width;
            w.height = o.height;
            w.fullscreen = o.fullscreen;
            w.vsync = o.vsync;
            std::string error;
            g_Window = Platform::Window::Create(w, &error);
            if (!g_Window) {
                Platform::Log::Errorf("Cannot open the window: {}", error);
                return false;
            }
            if (!Platform::Render::Install(*g_Window))
                return false;
            if (!o.screenshot.empty())
                Platform::Render::SetKeepLastFrame(true);
            Platform::AppLifecycle::AddListener(&g_Window, OnAppStateChanged);
            return true;
        },
        [] {
            Platform::AppLifecycle::RemoveListeners(&g_Window);
            const auto& o = Application::Options();
            if (g_Window && !o.screenshot.empty())
                Platform::Render::SaveScreenshot(o.screenshot);
            Platform::Render::Uninstall();
            g_Window.reset();
        },
        [] {
            if (!g_Window)
                return true;
            g_Window->PollEvents([](const SDL_Event& e) { Platform::Input::HandleEvent(e); });
            return !g_Window->ShouldClose();
        },
        [] {
            if (g_Window)
                g_Window->Swap();
        },
    });

    // Simulation: physics steps and the navigation mesh built on every scene load.
    Application::AddService({
        "physics and navigation",
        [](const LaunchOptions&) {
            Platform::Physics::Install();
            Platform::Navigation::Install();
            return true;
        },
        [] {
            Platform::Navigation::Uninstall();
            Platform::Physics::Uninstall();
        },
        nullptr,
        nullptr,
    });

    // Input: live events from the window, or a replay fed by the input system each frame.
    Application::AddService({
        "input",
        [](const LaunchOptions& o) {
            Platform::Input::Install();
            Ordvane::PlayerInput_PC::s_DebugKeys = o.debug;
            // The route itself was read and checked by main before anything started.
            if (!o.record.empty()) {
                std::string error;
                if (!Platform::InputRecorder::Start(o.record, o.fixedDt, o.seed, &error)) {
                    Platform::Log::Errorf("Cannot record input: {}", error);
                    return false;
                }
            }
            return true;
        },
        [] {
            if (Platform::InputRecorder::Active())
                Platform::InputRecorder::Stop();
        },
        [] {
            Autopilot::Step(); // before the frame, so its events are latched in it
            return true;
        },
        nullptr,
    });

    // The canvas: layout and pointer input everywhere (replays tap controls headless too),
    // drawing when there is a renderer.
    Application::AddService({
        "the interface canvas",
        [](const LaunchOptions& o) {
            Platform::UIBridge::Install(o.width, o.height);
            return true;
        },
        [] { Platform::UIBridge::Uninstall(); },
        nullptr,
        nullptr,
    });

    // Audio: a real device in a window; silent but timed sources elsewhere.
    Application::AddService({
        "audio",
        [](const LaunchOptions& o) {
            Platform::Audio::Install(o.mode == Platform::RunMode::Windowed);
            return true;
        },
        [] { Platform::Audio::Uninstall(); },
        nullptr,
        nullptr,
    });
}

} // namespace HollowHouse
