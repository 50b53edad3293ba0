#pragma once
// Dear ImGui on the render system's GL context: one ImGui frame per engine frame, opened by the
// first BeginFrame and drawn over the scene at the end of the frame. Display size and delta
// time are fed here; input is fed by the UI canvas (no platform backend is used).
#include <string>

namespace Platform {

class ImGuiLayer {
public:
    // Needs a current GL ES 3 context. Reuses an ImGui context made by someone else.
    bool Init();
    void Shutdown();
    // Opens this frame's ImGui frame if it is not open yet. False when not initialised.
    bool BeginFrame(int width, int height, float deltaSeconds);
    // Draws and closes the frame, if one is open.
    void RenderFrame(int width, int height);
    bool frameOpen() const { return m_FrameOpen; }

private:
    // The interface font at every size of UI::kFontSizes, before the atlas is first built; the
    // built-in font when the file cannot be read (with a warning).
    void LoadFonts();
    // Re-uploads a freshly built font atlas as one channel and frees the atlas's CPU pixels.
    void ShrinkFontTexture();

    std::string m_FontFile; // the interface font's file, read by every bake of the atlas
    bool m_Ready = false;
    bool m_OwnsContext = false;
    bool m_FrameOpen = false;
};

} // namespace Platform
