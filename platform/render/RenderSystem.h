#pragma once
// The engine system behind Render (see Render.h for when each part of the frame runs).
// One instance while installed; owns the scene renderer and the ImGui layer on the window's
// GL context and releases them before the context goes.
#include "platform/render/GpuTimer.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/render/Image.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/Engine.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

namespace Platform {

class Scene;
class Window;

class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(Window& window);
    ~RenderSystem() override;
    // Builds the GL side; false when the shader cannot be built (the system then draws nothing).
    bool Init();

    void OnFrameBegin() override;
    void OnRender() override;
    void OnFrameEnd() override;

    bool drawing() const { return m_Drawing; }
    const RenderStats& stats() const { return m_Stats; }
    Image Capture() const;
    bool keepLastFrame = false;
    const Image& lastFrame() const { return m_LastFrame; }
    bool BeginImGui();
    void EndImGui() {}
    bool overlayVisible = false;
    float renderScale = 1.f; // the player's, 0.25..1; times the scene's

private:
    void DrawOverlay();

    Window& m_Window;
    bool m_Drawing = false;
    std::unique_ptr<SceneRenderer> m_Scene;
    ImGuiLayer m_ImGui;
    // Whole frames, from OnRender to the end of the canvas pass; null without a context.
    std::unique_ptr<GpuTimer> m_Timer;
    RenderStats m_Stats;    // last finished frame
    RenderStats m_Current;  // frame being drawn
    Image m_LastFrame;
    uint64_t m_LastFrameTicks = 0;
    float m_SmoothedMs = 0.f;
    // The active scene's render settings as last parsed, and the source they came from.
    const Scene* m_SettingsScene = nullptr;
    nlohmann::json m_SettingsSource;
    RenderSettings m_Settings;
};

} // namespace Platform
