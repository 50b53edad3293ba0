#pragma once
// Scene-wide look, read from the active scene's "settings" (docs/render-settings.md):
//   "ambient": [r, g, b]                     light everywhere, before any Light (default dark)
//   "fog": {"color": [r, g, b], "start": m, "end": m}   linear distance fog; absent = none
//                   "areas": [{"min": [x,y,z], "max": [x,y,z], "color": [r,g,b]}], "blend": m}
//                                            the fog takes an area's colour while the camera is
//                                            in its box, fading over `blend` metres outside it
//   "grade": {"exposure": 1, "vignette": 0, "grain": 0}   the finished picture (defaults: neutral)
//   "bloom": {"threshold": 0.75, "intensity": 0.5}   glow around what is brighter than the
//                                            threshold (display colour); absent or intensity 0: none
//   "sky": [r, g, b]                         clear colour of Skybox cameras
//   "renderScale": 0.25..1                   the world drawn at this fraction of the window's
//                                            size (a backdrop under a veil needs no more); the
//                                            player's render scale multiplies it
// Bad values log one warning per scene and key and keep the default.
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Platform {

struct RenderSettings {
    Color ambient = {0.04f, 0.04f, 0.05f, 1.f};
    bool fog = false;
    Color fogColor = Color::Black();
    float fogStart = 2.f; // metres from the camera where fog begins
    float fogEnd = 18.f;  // metres where it is complete (> start)
    // Fog colours that follow the camera from room to room (world boxes, metres).
    struct FogArea {
        Vector3 min{0.f}, max{0.f};
        Color color = Color::Black();
    };
    std::vector<FogArea> fogAreas;
    float fogBlend = 1.f; // metres outside an area over which its colour fades out (> 0)
    Color sky = {0.02f, 0.02f, 0.03f, 1.f};
    // Grading of the lit picture (display colours stay as authored for unlit materials).
    float exposure = 1.0f;  // multiplies linear light before the filmic curve, 0.1..8
    float vignette = 0.f;   // how much the corners darken, 0 (none) .. 1 (to black)
    float grain = 0.f;       // film grain, relative to the pixel's own brightness, 0..0.5
    // Bloom (while the player's setting is on): the part of the brightest channel above the
    // threshold (display, 0..1) is blurred at a quarter of the size and added, times the
    // intensity (0..2; 0 off), before the grain. A scene without the key has none.
    float bloomThreshold = 0.75f;
    float bloomIntensity = 0.f;

    // The fog colour seen from `eye`: the base colour, mixed towards the areas the eye is in
    // or near (weights add up to at most 1; the first areas win ties).
    Color FogColorAt(const Vector3& eye) const;
    float renderScale = 1.f; // 0.25..1

    // `sceneName` only names the scene in warnings.
    static RenderSettings FromJson(const nlohmann::json& settings, const std::string& sceneName);
};

} // namespace Platform
