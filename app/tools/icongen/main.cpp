// hh_icongen: the pictures of the HUD, made from the game's own content.
//
//  - Item icons: every item of the item database that names an icon and a world object is
//    rendered offscreen (its pickup template, lit from above the left shoulder, on a key colour),
//    framed to its silhouette in a second pass, keyed to transparency and written as a 256 x 128
//    PNG to the icon path the database names.
//  - HUD pictures (content/textures/ui): the round button, the blood vignette, the hit arrow and
//    the fire-mode marks, drawn from formulas.
//
//     hh_icongen [content-folder]     (default: <source tree>/content)
// Deterministic: a rerun rewrites identical files.
#include "framework/inventory/ItemData.h"
#include "framework/inventory/ItemDatabase.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "shell/Registration.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Platform::Image;
using Json = nlohmann::json;

constexpr int kIconW = 256, kIconH = 128;
constexpr int kRenderW = 1024, kRenderH = 512; // 4x the icon, box-filtered down
constexpr float kFov = 30.f;                    // vertical, degrees

// ---- Pixels -----------------------------------------------------------------------------------

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Canvas {
    int w, h;
    std::vector<Rgba> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_)) {}
    Rgba& at(int x, int y) { return px[static_cast<size_t>(y * w + x)]; }
    Image ToImage() const
    {
        Image img;
        img.width = w;
        img.height = h;
        img.rgba.resize(px.size() * 4);
        for (size_t i = 0; i < px.size(); ++i) {
            const Rgba& p = px[i];
            const float c[4] = {p.r, p.g, p.b, p.a};
            for (int k = 0; k < 4; ++k)
                img.rgba[i * 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.f, 1.f) * 255.f));
        }
        return img;
    }
};

bool Save(const Canvas& c, const std::filesystem::path& file)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!c.ToImage().SavePng(file.string())) {
        std::fprintf(stderr, "hh_icongen: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

// A picture whose alpha (and colour) at each point comes from `shade` over [-1, 1]^2, y up,
// supersampled 4 x 4.
Canvas Draw(int w, int h, const std::function<Rgba(float, float)>& shade)
{
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba sum;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float u = ((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.f) / static_cast<float>(w)) * 2.f - 1.f;
                    const float v = 1.f - ((static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.f) / static_cast<float>(h)) * 2.f;
                    const Rgba p = shade(u, v);
                    sum.r += p.r * p.a;
                    sum.g += p.g * p.a;
                    sum.b += p.b * p.a;
                    sum.a += p.a;
                }
            Rgba& o = c.at(x, y);
            o.a = sum.a / 16.f;
            if (sum.a > 0.f) {
                o.r = sum.r / sum.a;
                o.g = sum.g / sum.a;
                o.b = sum.b / sum.a;
            }
        }
    return c;
}

float Smooth(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// Cheap deterministic value noise for the vignette's ragged edge.
float Hash(int x, int y)
{
    uint32_t n = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    n = (n ^ (n >> 13)) * 1274126177u;
    return static_cast<float>((n ^ (n >> 16)) & 0xFFFF) / 65535.f;
}
float Noise(float x, float y)
{
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    const float a = Hash(xi, yi), b = Hash(xi + 1, yi), c = Hash(xi, yi + 1), d = Hash(xi + 1, yi + 1);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

int HudPictures(const std::filesystem::path& ui)
{
    int failures = 0;
    const Rgba white{1, 1, 1, 1};
    // A disc with a soft rim: every on-screen button and the joystick.
    failures += !Save(Draw(128, 128, [&](float u, float v) {
        Rgba p = white;
        p.a = 1.f - Smooth(0.94f, 1.f, std::sqrt(u * u + v * v));
        return p;
    }), ui / "round.png");
    // A ring: the joystick's base.
    failures += !Save(Draw(256, 256, [&](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        Rgba p = white;
        p.a = (1.f - Smooth(0.95f, 1.f, r)) * (0.35f + 0.65f * Smooth(0.8f, 0.9f, r));
        return p;
    }), ui / "ring.png");
    // Blood at the edges of the view, clear in the middle; ragged with noise.
    failures += !Save(Draw(512, 288, [&](float u, float v) {
        const float d = std::sqrt(u * u * 0.8f + v * v * 1.1f);
        const float n = Noise((u + 1.f) * 9.f, (v + 1.f) * 5.f) * 0.6f + Noise((u + 1.f) * 23.f, (v + 1.f) * 13.f) * 0.4f;
        Rgba p{0.55f + 0.25f * n, 0.02f, 0.02f, Smooth(0.55f, 1.15f, d + (n - 0.5f) * 0.35f)};
        return p;
    }), ui / "blood_vignette.png");
    // The hit arrow: a chevron pointing up.
    failures += !Save(Draw(96, 64, [&](float u, float v) {
        const float edge = 1.f - std::abs(u) * 1.9f; // the two slopes meet at the top
        const float outer = edge - v, inner = edge - 0.55f - v;
        Rgba p = white;
        p.a = Smooth(-0.04f, 0.04f, outer) * (1.f - Smooth(-0.04f, 0.04f, inner)) * Smooth(-1.f, -0.9f, v);
        return p;
    }), ui / "hit_arrow.png");
    // Fire modes: a crossed circle (safety), one round, three rounds, a row of many.
    auto rounds = [&](int n, float spacing) {
        return [=](float u, float v) {
            Rgba p = white;
            float a = 0.f;
            for (int i = 0; i < n; ++i) {
                const float cx = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * spacing;
                const float dx = std::abs(u - cx), body = std::max(dx - 0.08f, 0.f);
                const float tip = v > 0.35f ? std::sqrt(body * body + (v - 0.35f) * (v - 0.35f) * 0.6f) : body;
                if (v > -0.8f && v < 0.8f)
                    a = std::max(a, 1.f - Smooth(0.0f, 0.06f, tip + std::max(dx - 0.12f, 0.f)));
            }
            p.a = a;
            return p;
        };
    };
    failures += !Save(Draw(64, 64, rounds(1, 0.f)), ui / "firemode_semi.png");
    failures += !Save(Draw(64, 64, rounds(3, 0.45f)), ui / "firemode_burst.png");
    failures += !Save(Draw(64, 64, rounds(5, 0.36f)), ui / "firemode_auto.png");
    failures += !Save(Draw(64, 64, [&](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const float ring = 1.f - Smooth(0.08f, 0.14f, std::abs(r - 0.75f));
        const float bar = 1.f - Smooth(0.08f, 0.14f, std::abs(u + v) * 0.7071f);
        Rgba p = white;
        p.a = std::max(ring, r < 0.8f ? bar : 0.f);
        return p;
    }), ui / "firemode_safety.png");
    return failures;
}

// ---- Item icons -------------------------------------------------------------------------------

constexpr uint8_t kKeyR = 255, kKeyG = 0, kKeyB = 255; // the clear colour, keyed out

bool IsKey(const Image& img, int x, int y)
{
    const auto p = img.pixel(x, y);
    return std::abs(int(p.r) - kKeyR) + std::abs(int(p.g) - kKeyG) + std::abs(int(p.b) - kKeyB) < 60;
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0; }
};

Box Silhouette(const Image& img)
{
    Box b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (!IsKey(img, x, y)) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

// The item's template at the origin, long side across the picture, seen from `camera`.
Image Shoot(const std::string& worldObject, const Platform::Vector3& camera)
{
    Json scene = {
        {"settings", {{"ambient", {0.55, 0.55, 0.58}}, {"sky", {1.0, 0.0, 1.0}}}},
        {"objects", Json::array({
            {{"name", "IconCamera"}, {"position", {camera.x, camera.y, camera.z}},
             {"components", Json::array({{{"type", "Camera"}, {"m_FieldOfView", kFov}, {"m_NearClipPlane", 0.01},
                                          {"m_FarClipPlane", 50}, {"m_ClearFlags", "SolidColor"},
                                          {"m_BackgroundColor", {1.0, 0.0, 1.0, 1.0}}}})}},
            {{"name", "Key"}, {"rotation", {40, -35, 0}},
             {"components", Json::array({{{"type", "Light"}, {"m_Type", "Directional"}, {"m_Intensity", 1.3}}})}},
            {{"name", "Fill"}, {"rotation", {20, 150, 0}},
             {"components", Json::array({{{"type", "Light"}, {"m_Type", "Directional"}, {"m_Intensity", 0.45}}})}},
            {{"name", "Item"}, {"template", worldObject}, {"rotation", {0, 90, 0}}}})}};
    Platform::SceneManager::LoadSceneFromJson(scene, "Icon", "icon:" + worldObject);
    for (int i = 0; i < 3; ++i)
        Platform::Engine::Frame(0.f);
    return Platform::Render::Capture();
}

bool Icon(const std::string& worldObject, const std::filesystem::path& file)
{
    // First pass from afar finds the silhouette; the second frames it.
    float dist = 3.f;
    Image img = Shoot(worldObject, {0.f, 0.f, -dist});
    Box b = Silhouette(img);
    if (b.empty()) {
        std::fprintf(stderr, "hh_icongen: %s shows nothing\n", worldObject.c_str());
        return false;
    }
    const float halfH = std::tan(kFov * 0.5f * 3.14159265f / 180.f) * dist; // metres at the item
    const float mPerPx = 2.f * halfH / static_cast<float>(img.height);
    const float cx = (static_cast<float>(b.x0 + b.x1) * 0.5f - static_cast<float>(img.width) * 0.5f) * mPerPx;
    const float cy = (static_cast<float>(img.height) * 0.5f - static_cast<float>(b.y0 + b.y1) * 0.5f) * mPerPx;
    const float fill = std::max(static_cast<float>(b.x1 - b.x0 + 1) / static_cast<float>(img.width),
                                static_cast<float>(b.y1 - b.y0 + 1) / static_cast<float>(img.height));
    dist = std::max(dist * fill / 0.8f, 0.08f);
    img = Shoot(worldObject, {cx, cy, -dist});
    b = Silhouette(img);
    if (b.empty())
        return false;

    // Fit the silhouette into the icon with a margin, keeping its proportions; 4 x 4 box filter.
    const float bw = static_cast<float>(b.x1 - b.x0 + 1), bh = static_cast<float>(b.y1 - b.y0 + 1);
    const float scale = std::min((kIconW - 16) * 4.f / bw, (kIconH - 12) * 4.f / bh);
    const float ox = (b.x0 + b.x1) * 0.5f, oy = (b.y0 + b.y1) * 0.5f;
    Canvas out(kIconW, kIconH);
    for (int y = 0; y < kIconH; ++y)
        for (int x = 0; x < kIconW; ++x) {
            Rgba sum;
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float fx = ((static_cast<float>(x) - kIconW * 0.5f) * 4.f + static_cast<float>(sx) + 0.5f - 2.f) / scale + ox;
                    const float fy = ((static_cast<float>(y) - kIconH * 0.5f) * 4.f + static_cast<float>(sy) + 0.5f - 2.f) / scale + oy;
                    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                    if (ix < 0 || iy < 0 || ix >= img.width || iy >= img.height || IsKey(img, ix, iy))
                        continue;
                    const auto p = img.pixel(ix, iy);
                    // Lifted a little: the HUD shows icons small and over a dark view.
                    sum.r += std::min(1.f, p.r / 255.f * 1.25f + 0.06f);
                    sum.g += std::min(1.f, p.g / 255.f * 1.25f + 0.06f);
                    sum.b += std::min(1.f, p.b / 255.f * 1.25f + 0.06f);
                    ++hits;
                }
            Rgba& o = out.at(x, y);
            if (hits) {
                o.r = sum.r / static_cast<float>(hits);
                o.g = sum.g / static_cast<float>(hits);
                o.b = sum.b / static_cast<float>(hits);
                o.a = static_cast<float>(hits) / 16.f;
            }
        }
    return Save(out, file);
}

} // namespace

int main(int argc, char** argv)
{
    Shell::RegisterShellTypes();
    const std::filesystem::path content = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(HH_SOURCE_DIR) / "content";
    Platform::Resources::SetRoot(content);
    int failures = HudPictures(content / "textures" / "ui");

    Platform::WindowOptions o;
    o.mode = Platform::RunMode::Offscreen;
    o.width = kRenderW;
    o.height = kRenderH;
    std::string error;
    auto window = Platform::Window::Create(o, &error);
    if (!window || !Platform::Render::Install(*window)) {
        std::fprintf(stderr, "hh_icongen: no offscreen renderer (%s); item icons not made\n", error.c_str());
        return 1;
    }
    Ordvane::ItemDatabase* db = Ordvane::ItemDatabase::Default();
    for (const std::string& name : db ? db->GetAllItemNames() : std::vector<std::string>{}) {
        const Ordvane::ItemData* item = db->GetItemData(name);
        if (!item || item->Icon().empty())
            continue;
        if (item->WorldObjectPath().empty()) {
            std::fprintf(stderr, "hh_icongen: %s has an icon path but no world object to draw\n", name.c_str());
            ++failures;
            continue;
        }
        failures += !Icon(item->WorldObjectPath(), content / item->Icon());
    }
    Platform::Engine::Shutdown();
    Platform::Render::Uninstall();
    window.reset();
    return failures == 0 ? 0 : 1;
}
