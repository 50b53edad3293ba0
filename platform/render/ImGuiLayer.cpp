#include "platform/render/ImGuiLayer.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UI.h"

#include <GLES3/gl3.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cstdint>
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
    // One bake per size band, so text stays crisp from a 720p window to a 2400 x 1080 phone. All
    // bakes read the one copy of the file this layer keeps for the atlas's life (a rebuilt
    // atlas bakes from it again), not a copy each.
    m_FontFile = file.text;
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = false; // advances scale exactly, so any bake measures a line alike
    config.FontDataOwnedByAtlas = false;
    for (float size : UI::kFontSizes)
        atlas->AddFontFromMemoryTTF(m_FontFile.data(), static_cast<int>(m_FontFile.size()), size, &config);
}

// The backend uploads the atlas as RGBA, white with the glyph coverage in alpha: 4 bytes a texel
// in the driver (about 8 MB for the seven bakes) plus 5 on the CPU. One channel swizzled back to
// (1, 1, 1, coverage) samples the same values at a quarter of the driver's memory, and the CPU
// pixels are not read again once uploaded. A rebuilt context makes a new layer, which bakes the
// atlas again, so nothing is lost with them. Runs between frames: the atlas is locked inside one.
void ImGuiLayer::ShrinkFontTexture()
{
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    const auto id = static_cast<GLuint>(reinterpret_cast<intptr_t>(atlas->TexID));
    if (id == 0 || !atlas->TexPixelsAlpha8)
        return; // not made yet, or already shrunk
    if (!atlas->TexPixelsUseColors) { // coloured glyphs need all four channels
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        atlas->GetTexDataAsAlpha8(&pixels, &width, &height);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }
    atlas->ClearTexData();
}

void ImGuiLayer::Shutdown()
{
    if (m_FrameOpen) {
        ImGui::EndFrame();
        m_FrameOpen = false;
    }
    if (m_Ready)
        ImGui_ImplOpenGL3_Shutdown();
    if (m_OwnsContext) {
        ImGui::DestroyContext();
        m_FontFile = {}; // after the atlas that reads it
    }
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
    ImGui_ImplOpenGL3_NewFrame(); // makes the font texture the first time
    ShrinkFontTexture();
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
