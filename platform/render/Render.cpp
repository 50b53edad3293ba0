/*
 * Static front for the single RenderSystem: Install creates it and registers it with the Engine,
 * and the calls that need it give an empty or false answer, or do nothing, when there is none.
 * Render scale, brightness, shadows, bloom and static batching live in globals here, so they can
 * be set before Install and survive Uninstall; keepLastFrame and overlayVisible belong to the
 * system and go with it.
 */
#include "platform/render/Render.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace Platform {

namespace {
std::unique_ptr<RenderSystem> g_System;
// Gives LastFrame something to return a reference to when no system exists.
const Image g_NoImage;
float g_RenderScale = 1.f; // the player's setting, outlives the render system
} // namespace

bool Render::Install(Window& window)
{
    if (!HH_ASSERT(!g_System, "call Render::Uninstall() before installing the renderer again"))
        return false;
    auto sys = std::make_unique<RenderSystem>(window);
    sys->renderScale = g_RenderScale;
    const bool ok = sys->Init();
    // Kept and registered even if Init failed, so after that false result IsInstalled is true and
    // Uninstall is needed before another attempt.
    g_System = std::move(sys);
    Engine::AddSystem(g_System.get(), kSystemOrder);
    return ok;
}

void Render::Uninstall()
{
    if (!g_System)
        return;
    // Unregister first: the Engine was given a raw pointer to the object that reset destroys.
    Engine::RemoveSystem(g_System.get());
    g_System.reset();
}

bool Render::IsInstalled() { return g_System != nullptr; }
bool Render::IsDrawing() { return g_System && g_System->drawing(); }
RenderStats Render::Stats() { return g_System ? g_System->stats() : RenderStats{}; }
Image Render::Capture() { return g_System ? g_System->Capture() : Image{}; }

void Render::SetKeepLastFrame(bool keep)
{
    if (g_System)
        g_System->keepLastFrame = keep;
}

bool Render::KeepsLastFrame() { return g_System && g_System->keepLastFrame; }

const Image& Render::LastFrame() { return g_System ? g_System->lastFrame() : g_NoImage; }

bool Render::SaveScreenshot(const std::string& path)
{
    if (g_System && !g_System->lastFrame().empty())
        return g_System->lastFrame().SavePng(path);
    return Capture().SavePng(path);
}

bool Render::BeginImGuiFrame() { return g_System && g_System->BeginImGui(); }
void Render::EndImGuiFrame()
{
    if (g_System)
        g_System->EndImGui();
}

void Render::SetOverlayVisible(bool visible)
{
    if (g_System)
        g_System->overlayVisible = visible;
}
void Render::SetRenderScale(float scale)
{
    // std::clamp would let NaN through, so non-finite input becomes 1; 3 becomes 1 and 0.1 becomes
    // 0.25.
    g_RenderScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.f) : 1.f;
    if (g_System)
        g_System->renderScale = g_RenderScale;
}

float Render::RenderScale() { return g_RenderScale; }

bool Render::OverlayVisible() { return g_System && g_System->overlayVisible; }

namespace {
float g_Brightness = 1.f;
} // namespace

void Render::SetBrightness(float brightness)
{
    g_Brightness = std::isfinite(brightness) ? std::clamp(brightness, 0.5f, 2.f) : 1.f;
}
float Render::Brightness() { return g_Brightness; }

namespace {
bool g_Shadows = true;
int g_ShadowMaps = 0; // 0: the device's default
} // namespace

void Render::SetShadows(bool on) { g_Shadows = on; }
void Render::SetShadowMaps(int maps) { g_ShadowMaps = std::clamp(maps, 0, 4); }
int Render::ShadowMaps()
{
    if (!g_Shadows)
        return 0;
    // An explicit count wins on weak devices too; 0 defers to the device, which counts as not weak
    // while nothing is drawing.
    return g_ShadowMaps > 0 ? g_ShadowMaps : WeakDevice() ? 2 : 4;
}

namespace {
bool g_StaticBatching = true;
bool g_Bloom = true;
} // namespace

void Render::SetBloom(bool on) { g_Bloom = on; }
bool Render::Bloom() { return g_Bloom; }

void Render::SetStaticBatching(bool on) { g_StaticBatching = on; }
bool Render::StaticBatching() { return g_StaticBatching; }
bool Render::Shadows() { return g_Shadows; }

bool Render::WeakDevice()
{
    // Must come before the static below, whose initialiser runs once per process: a query made
    // while not drawing would fix its answer for good.
    if (!IsDrawing())
        return false;
    static const bool weak = [] {
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // glGetString can return null, which std::string must not be built from.
        const std::string renderer = name ? name : "";
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        const bool software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                              renderer.find("SwiftShader") != std::string::npos;
        return software || maxSize < 4096;
    }();
    return weak;
}

} // namespace Platform
