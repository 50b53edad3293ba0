#pragma once
// The renderer as an engine system, and its services for the app loop, the UI canvas and
// tests. Install with the window after it is created; every frame the system then draws all
// enabled cameras in OnRender (after LateUpdate) and finishes the ImGui pass in OnFrameEnd; the
// app swaps the window after Engine::Frame. Without a GL context (headless) it draws nothing,
// and every call here is safe and does nothing.
//
// App loop:   window->PollEvents(input); Engine::Frame(dt); window->Swap();
// Canvas:     if (Render::BeginImGuiFrame()) { ...draw lists...; Render::EndImGuiFrame(); }
//             (any time between OnFrameBegin and OnFrameEnd; all users share one ImGui frame)
// Screenshot: Render::SetKeepLastFrame(true) at start, Render::SaveScreenshot(path) at exit.
#include "platform/render/Image.h"
#include "platform/render/SceneRenderer.h"

#include <string>

namespace Platform {

class Window;

class Render {
public:
    // Engine system order: after the game's systems, before anything that draws over the world.
    static constexpr int kSystemOrder = 1000;

    // Registers the render system for `window` (which must outlive Uninstall). False, with an
    // error, when already installed or when the shader cannot be built (then nothing is drawn).
    static bool Install(Window& window);
    static void Uninstall();
    static bool IsInstalled();
    // Installed with a working GL context: frames are really drawn.
    static bool IsDrawing();

    // Counts of the last finished frame.
    static RenderStats Stats();

    // Reads the back buffer now (call after Engine::Frame, before Window::Swap): RGBA, top row
    // first, the window's size. Empty without GL.
    static Image Capture();
    // When on, the end of every frame copies the finished frame (scene and ImGui) for
    // SaveScreenshot: costs one read-back per frame.
    static void SetKeepLastFrame(bool keep);
    static bool KeepsLastFrame();
    static const Image& LastFrame();
    // Writes the kept last frame as PNG, or the back buffer now when none was kept. False (and an
    // error naming the file) when nothing was rendered or the file cannot be written.
    static bool SaveScreenshot(const std::string& path);

    // Shared ImGui frame of this engine frame: true when ImGui may be used until EndImGuiFrame.
    static bool BeginImGuiFrame();
    static void EndImGuiFrame();

    // The player's render scale (0.25..1, clamped): the world is drawn at this fraction of the
    // window's size and stretched; the interface stays sharp. Kept across reinstalls.
    static void SetRenderScale(float scale);
    static float RenderScale();

    // Frame-time overlay (frame ms, draw calls, triangles); F3 toggles it.
    static void SetOverlayVisible(bool visible);
    static bool OverlayVisible();

    // The player's brightness: the lit world's colours c become c^(1 / brightness), so black
    // stays black and the dim lifts (1 = as lit; kept in 0.5..2). Kept without a renderer too.
    static void SetBrightness(float brightness);
    static float Brightness();

    // Shadow maps for lights marked m_Shadows (the player's quality setting; off on weak
    // devices). Kept without a renderer too.
    static void SetShadows(bool on);
    static bool Shadows();
    // Shadow maps a frame may draw while shadows are on (the atlas): the flashlight's and those
    // of the marked lamps around the eye. 1..4; by default 4, or 2 (the flashlight and one lamp)
    // on a weak device where the player turned shadows on; 0 restores that default. 0 while
    // shadows are off. Kept without a renderer too.
    static void SetShadowMaps(int maps);
    static int ShadowMaps();
    // Bloom, the glow of what is brighter than the scene's threshold (the player's quality
    // setting; off on weak devices). Kept without a renderer too.
    static void SetBloom(bool on);
    static bool Bloom();
    // Still renderers of one look merged into few draws per room (on by default; off draws
    // every renderer on its own, the baseline of tests and benchmarks).
    static void SetStaticBatching(bool on);
    static bool StaticBatching();
    // A device that should not draw shadows by default: a software rasteriser, or a GPU whose
    // largest texture is under 4096 texels. False without a renderer (nothing is drawn anyway).
    static bool WeakDevice();
};

} // namespace Platform
