#include "platform/render/ImGuiLayer.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UI.h"

#include <GLES3/gl3.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cstring>

namespace Platform {

bool ImGuiLayer::Init()
{
    IMGUI_CHECKVERSION();
    if (!ImGui::GetCurrentContext()) {
        ImGui::CreateContext();
        m_OwnsContext = true;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to the game
    io.LogFilename = nullptr;
    if (m_OwnsContext)
        LoadFonts();
    m_Ready = ImGui_ImplOpenGL3_Init("#version 300 es");
    return m_Ready;
}

void ImGuiLayer::LoadFonts()
{
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    const TextResult file = Resources::ReadText(UI::kFontPath);
    if (!file.ok || file.text.size() < 12) {
        Log::Warningf("[Render] - The interface font {} cannot be read ({}); the built-in font is used", UI::kFontPath, file.error);
        atlas->AddFontDefault();
        return;
    }
    // One bake per size band, so text stays crisp from a 720p window to a 2400 x 1080 phone. The
    // atlas keeps its own copy of the file for each size (it frees them itself).
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = false; // advances scale exactly, so any bake measures a line alike
    for (float size : UI::kFontSizes) {
        void* copy = IM_ALLOC(file.text.size());
        std::memcpy(copy, file.text.data(), file.text.size());
        atlas->AddFontFromMemoryTTF(copy, static_cast<int>(file.text.size()), size, &config);
    }
}

void ImGuiLayer::Shutdown()
{
    if (m_FrameOpen) {
        ImGui::EndFrame();
        m_FrameOpen = false;
    }
    if (m_Ready)
        ImGui_ImplOpenGL3_Shutdown();
    if (m_OwnsContext)
        ImGui::DestroyContext();
    m_Ready = m_OwnsContext = false;
}

bool ImGuiLayer::BeginFrame(int width, int height, float deltaSeconds)
{
    if (!m_Ready)
        return false;
    if (m_FrameOpen)
        return true;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
    io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
    io.DeltaTime = std::max(deltaSeconds, 1e-4f);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    m_FrameOpen = true;
    return true;
}

void ImGuiLayer::RenderFrame(int width, int height)
{
    if (!m_FrameOpen)
        return;
    m_FrameOpen = false;
    ImGui::Render();
    glViewport(0, 0, width, height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace Platform
