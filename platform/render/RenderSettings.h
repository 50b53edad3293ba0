#pragma once
// Scene-wide look, read from the active scene's "settings" (docs/render-settings.md):
//   "ambient": [r, g, b]                     light everywhere, before any Light (default dark)
//   "fog": {"color": [r, g, b], "start": m, "end": m}   linear distance fog; absent = none
//   "sky": [r, g, b]                         clear colour of Skybox cameras
//   "renderScale": 0.25..1                   the world drawn at this fraction of the window's
//                                            size (a backdrop under a veil needs no more); the
//                                            player's render scale multiplies it
// Bad values log one warning per scene and key and keep the default.
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Platform {

struct RenderSettings {
    Color ambient = {0.04f, 0.04f, 0.05f, 1.f};
    bool fog = false;
    Color fogColor = Color::Black();
    float fogStart = 2.f; // metres from the camera where fog begins
    float fogEnd = 18.f;  // metres where it is complete (> start)
    Color sky = {0.02f, 0.02f, 0.03f, 1.f};
    float renderScale = 1.f; // 0.25..1

    // `sceneName` only names the scene in warnings.
    static RenderSettings FromJson(const nlohmann::json& settings, const std::string& sceneName);
};

} // namespace Platform
