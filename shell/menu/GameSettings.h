#pragma once
// The player's settings as the settings store keeps them: keys, types, defaults and ranges
// (docs/settings.md), read back clamped to their range so a hand-edited or damaged value never
// reaches the game. Global settings (volumes, frame-time overlay, render scale, the window) are
// applied here; the others are read by the components they tune when those start.
#include "framework/demo/FPSCounter.h"

#include <string>
#include <utility>
#include <vector>

namespace HollowHouse {

// One float setting: key, default and accepted range.
struct FloatSetting {
    const char* key;
    float defaultValue;
    float min;
    float max;
};

class GameSettings {
public:
    // Floats.
    static constexpr FloatSetting LookSensitivity{"senX", 3.f, 0.5f, 10.f};
    static constexpr FloatSetting AimSensitivity{"aimS", 1.f, 1.f, 10.f}; // look smoothing divisor
    static constexpr FloatSetting MasterVolume{"masterVolume", 1.f, 0.f, 1.f};
    static constexpr FloatSetting MusicVolume{"musicVolume", 1.f, 0.f, 1.f};     // under the master volume
    static constexpr FloatSetting EffectsVolume{"effectsVolume", 1.f, 0.f, 1.f}; // every sound but music
    static constexpr FloatSetting RenderScale{"renderScale", 1.f, 0.5f, 1.f};    // of the window's size
    static constexpr FloatSetting FieldOfView{"fieldOfView", 75.f, 50.f, 90.f}; // degrees, vertical; the player camera's normal view
    static constexpr FloatSetting TouchControlsScale{"touchControlsScale", 1.f, 0.5f, 1.5f};
    static constexpr FloatSetting TouchControlsOpacity{"touchControlsOpacity", 0.8f, 0.2f, 1.f};
    // 1 / gamma of the lit world (Render::SetBrightness); set on the first-start calibration.
    static constexpr FloatSetting Brightness{"brightness", 1.f, 0.5f, 2.f};
    // Ints holding 0 or 1.
    static constexpr const char* InvertLookKey = "invertLook";
    static constexpr const char* ShowFrameTimeKey = "showFrameTime";
    static constexpr const char* ShowFpsKey = Ordvane::FPSCounter::kShowSettingKey; // default 0; the HUD's counter
    static constexpr const char* FullscreenKey = "fullscreen"; // default 0
    static constexpr const char* VsyncKey = "vsync";           // default 1
    static constexpr const char* ViewMotionKey = "headBobAndShake"; // default 1; read by the camera
    static constexpr const char* ShadowsKey = "shadows"; // default: 1, or 0 on a weak device (Render::WeakDevice)
    static constexpr const char* BloomKey = "bloom";     // the same default as shadows
    // Int 0..4: shadow maps a frame may draw while shadows are on (Render::SetShadowMaps; 0,
    // the default: the device's, 4 or 2 on a weak device).
    static constexpr const char* ShadowMapsKey = "shadowMaps";
    // The shadow detail row's steps of ShadowMapsKey, in order: 0 (AUTO, the device's), 1 (LOW),
    // 2 (MEDIUM), 4 (HIGH); after HIGH, AUTO again. A stored 3 steps on to 4.
    static int NextShadowMaps(int stored);
    // The stored shadow maps, 0..4 (0 when missing or of another type); stores one clamped.
    static int GetShadowMaps();
    static bool SetShadowMaps(int maps);
    // The row's word for a stored value (clamped to 0..4): "AUTO", "LOW", "MEDIUM", "HIGH".
    static const char* ShadowDetailName(int stored);
    // String "WIDTHxHEIGHT", one of Resolutions(); the window's client size when not full screen.
    static constexpr const char* ResolutionKey = "resolution";

    // The stored value clamped to the setting's range; the default when missing, of another
    // type or not finite.
    static float Get(const FloatSetting& s);
    // Stores `value` clamped to the range; false when the store refused it (logged there).
    static bool Set(const FloatSetting& s, float value);
    static bool GetFlag(const char* key, bool defaultValue = false);
    static bool SetFlag(const char* key, bool value);

    // Window sizes the menu offers, smallest first.
    static const std::vector<std::pair<int, int>>& Resolutions();
    // The stored resolution, or 1280 x 720 when missing or not one of Resolutions().
    static std::pair<int, int> GetResolution();
    static bool SetResolution(int width, int height);
    // The size the game draws at now: the window's client size (full screen: the screen's; a
    // size given on the command line: that one); the stored one when there is no window.
    static std::pair<int, int> ResolutionInUse();
    // The menu's next size after `now`: the smallest of Resolutions() larger than it (by width,
    // then height), the smallest again after the largest.
    static std::pair<int, int> NextResolution(std::pair<int, int> now);

    // Applies the settings that act on the whole application at once: the volumes, the
    // frame-time overlay, the render scale and the brightness. Safe without audio or renderer.
    static void ApplyGlobal();
    // Full screen, vsync and the window size, on a desktop window (nothing otherwise).
    static void ApplyDisplay();
};

} // namespace HollowHouse
