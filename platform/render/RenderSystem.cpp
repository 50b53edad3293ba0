/*
 * Runs the renderer's share of an engine frame on one window. OnFrameBegin measures frame time and
 * clears m_Current, OnRender draws the scene into the back buffer and counts into m_Current, and
 * OnFrameEnd adds the overlay, draws ImGui and publishes the counts as m_Stats. m_Drawing is set
 * only once Init has built the GL side, and the GL work in the other methods depends on it. The
 * window is held by reference and used in the destructor, so it must outlive this object.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/GpuContext.h"
#include "platform/render/UiTextures.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <imgui.h>

namespace Platform {

RenderSystem::RenderSystem(Window& window) : m_Window(window)
{
    m_Window.AddWatcher(this, [this](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat)
            overlayVisible = !overlayVisible;
    });
}

// The watcher captures `this`, so it has to go first. Everything that holds GL objects is then
// released before GpuContext::End; when Init failed, it has already ended the context itself and
// m_Drawing is still false.
RenderSystem::~RenderSystem()
{
    m_Window.RemoveWatchers(this);
    if (m_Drawing) {
        UiTextures::Uninstall();
        m_ImGui.Shutdown();
        m_Timer.reset();
        m_Scene.reset();
        GpuContext::End();
    }
}

// Only a scene shader failure is fatal, and it undoes what was begun. Without ImGui or the GPU
// timer the world is still drawn.
bool RenderSystem::Init()
{
    if (!m_Window.hasContext())
        return true; // headless: installed, draws nothing
    GpuContext::Begin();
    m_Scene = std::make_unique<SceneRenderer>();
    std::string error;
    if (!m_Scene->Init(error)) {
        Log::Errorf("[Render] - the scene shader could not be built: {}", error);
        m_Scene.reset();
        GpuContext::End();
        return false;
    }
    if (!m_ImGui.Init())
        Log::Warning("[Render] - ImGui could not start on this context; no overlay or canvas pass");
    UiTextures::Install();
    m_Timer = std::make_unique<GpuTimer>();
    if (!m_Timer->Init())
        Log::Message("[Render] - no GPU timer on this driver; GPU time reads n/a");
    m_Drawing = true;
    return true;
}

void RenderSystem::OnFrameBegin()
{
    // Keep the window responsive when no input layer polls the queue this frame.
    if (!m_Window.TakePolledFlag()) {
        m_Window.PollEvents(nullptr);
        // Takes the flag again so that this poll is not mistaken for the input layer's in the next
        // frame.
        m_Window.TakePolledFlag();
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    if (m_LastFrameTicks != 0) {
        const float ms = static_cast<float>(static_cast<double>(now - m_LastFrameTicks) * 1000.0 /
                                            static_cast<double>(SDL_GetPerformanceFrequency()));
        // The first measured frame seeds the average, later ones weigh a tenth: 16 ms smoothed and
        // a 26 ms frame give 17 ms.
        m_SmoothedMs = m_SmoothedMs == 0.f ? ms : m_SmoothedMs * 0.9f + ms * 0.1f;
    }
    m_LastFrameTicks = now;
    m_Current = {};
}

void RenderSystem::OnRender()
{
    if (!m_Drawing)
        return;
    Scene* scene = SceneManager::GetActiveScene();
    // Parsed again only when the scene or its settings changed (scripts may edit them at runtime).
    if (!scene) {
        m_SettingsScene = nullptr;
        m_Settings = RenderSettings{};
    } else if (scene != m_SettingsScene || scene->settings() != m_SettingsSource) {
        m_SettingsScene = scene;
        // Kept as a copy, so an edit made in place on the scene's own JSON shows up as a
        // difference in the next frame.
        m_SettingsSource = scene->settings();
        m_Settings = RenderSettings::FromJson(m_SettingsSource, scene->name());
    }
    const RenderSettings& settings = m_Settings;
    m_Timer->Begin();
    m_Scene->RenderFrame(m_Window.width(), m_Window.height(), settings, m_Current, renderScale * settings.renderScale);
}

bool RenderSystem::BeginImGui()
{
    return m_Drawing && m_ImGui.BeginFrame(m_Window.width(), m_Window.height(), Time::unscaledDeltaTime());
}

void RenderSystem::DrawOverlay()
{
    if (!BeginImGui())
        return;
    char line[160];
    char gpu[32] = "n/a";
    // The GPU time is the last finished frame's, since this frame's timer is still running; a
    // negative value means no measurement and leaves "n/a".
    if (m_Stats.gpuMs >= 0.f)
        std::snprintf(gpu, sizeof gpu, "%.2f ms", static_cast<double>(m_Stats.gpuMs));
    std::snprintf(line, sizeof line, "%.2f ms  |  GPU %s  |  %d draw calls  |  %d triangles", static_cast<double>(m_SmoothedMs),
                  gpu, m_Current.drawCalls, m_Current.triangles);
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImVec2 size = ImGui::CalcTextSize(line);
    dl->AddRectFilled(ImVec2(6, 6), ImVec2(14 + size.x, 14 + size.y), IM_COL32(0, 0, 0, 170), 3.f);
    dl->AddText(ImVec2(10, 10), IM_COL32(230, 230, 230, 255), line);
}

// The order matters: the overlay has to be queued before ImGui is rendered, and the copy taken
// after it so that the kept frame includes the interface.
void RenderSystem::OnFrameEnd()
{
    m_Current.frameMs = m_SmoothedMs;
    if (m_Drawing) {
        if (overlayVisible)
            DrawOverlay();
        m_ImGui.RenderFrame(m_Window.width(), m_Window.height());
        m_Timer->End();
        m_Current.gpuMs = static_cast<float>(m_Timer->lastMs());
        if (keepLastFrame)
            m_LastFrame = Capture();
    }
    m_Stats = m_Current;
}

Image RenderSystem::Capture() const
{
    Image img;
    if (!m_Drawing)
        return img;
    img.width = m_Window.width();
    img.height = m_Window.height();
    const size_t row = static_cast<size_t>(img.width) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(img.height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's first row is the bottom one.
    img.rgba.resize(raw.size());
    // Flips the rows: with a height of 3, output row 0 comes from raw row 2.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(img.height - 1 - y) * row, row, img.rgba.data() + static_cast<size_t>(y) * row);
    return img;
}

} // namespace Platform
