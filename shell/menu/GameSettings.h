#pragma once
// The player's settings as the settings store keeps them: keys, types, defaults and ranges
// (docs/settings.md), read back clamped to their range so a hand-edited or damaged value never
// reaches the game. Global settings (master volume, frame-time overlay) are applied here; the
// others are read by the components they tune when those start.
#include <string>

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
    static constexpr FloatSetting FieldOfView{"fieldOfView", 75.f, 50.f, 90.f}; // degrees, vertical; the player camera's normal view
    static constexpr FloatSetting TouchControlsScale{"touchControlsScale", 1.f, 0.5f, 1.5f};
    static constexpr FloatSetting TouchControlsOpacity{"touchControlsOpacity", 0.8f, 0.2f, 1.f};
    // 1 / gamma of the lit world (Render::SetBrightness); set on the first-start calibration.
    static constexpr FloatSetting Brightness{"brightness", 1.f, 0.5f, 2.f};
    // Ints holding 0 or 1.
    static constexpr const char* InvertLookKey = "invertLook";
    static constexpr const char* ShowFrameTimeKey = "showFrameTime";

    // The stored value clamped to the setting's range; the default when missing, of another
    // type or not finite.
    static float Get(const FloatSetting& s);
    // Stores `value` clamped to the range; false when the store refused it (logged there).
    static bool Set(const FloatSetting& s, float value);
    static bool GetFlag(const char* key, bool defaultValue = false);
    static bool SetFlag(const char* key, bool value);

    // Applies the settings that act on the whole application at once: master volume and the
    // frame-time overlay, brightness. Safe without audio or renderer.
    static void ApplyGlobal();
};

} // namespace HollowHouse
