/*
 * Reads, checks and applies the player's stored settings. The getters repair what the store
 * returns, by clamping, falling back to a default or accepting only listed sizes, so a damaged
 * entry still gives a usable value. The setters only write to the store; a change takes effect
 * when ApplyGlobal or ApplyDisplay pushes the stored values to audio, renderer and window.
 */
#include "shell/menu/GameSettings.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Math.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace HollowHouse {

using Platform::SettingsStore;

float GameSettings::Get(const FloatSetting& s)
{
    const float v = SettingsStore::GetFloat(s.key, s.defaultValue);
    // The finite test has to come first, since clamping cannot be relied on to repair a NaN.
    return std::isfinite(v) ? Platform::Math::Clamp(v, s.min, s.max) : s.defaultValue;
}

bool GameSettings::Set(const FloatSetting& s, float value)
{
    // Infinity also becomes the default here, not the nearest limit.
    if (!std::isfinite(value))
        value = s.defaultValue;
    return SettingsStore::SetFloat(s.key, Platform::Math::Clamp(value, s.min, s.max));
}

bool GameSettings::GetFlag(const char* key, bool defaultValue) { return SettingsStore::GetInt(key, defaultValue ? 1 : 0) != 0; }

bool GameSettings::SetFlag(const char* key, bool value) { return SettingsStore::SetInt(key, value ? 1 : 0); }

const std::vector<std::pair<int, int>>& GameSettings::Resolutions()
{
    // Keep this in ascending order: NextResolution takes the first larger entry, and the first one
    // is also the fallback for unknown sizes.
    static const std::vector<std::pair<int, int>> sizes = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    return sizes;
}

std::pair<int, int> GameSettings::GetResolution()
{
    const std::string text = SettingsStore::GetString(ResolutionKey, "1280x720");
    // The text must match a listed size exactly; "1024x768" or a damaged string gives 1280 x 720.
    for (const auto& size : Resolutions())
        if (text == std::to_string(size.first) + "x" + std::to_string(size.second))
            return size;
    return Resolutions().front();
}

bool GameSettings::SetResolution(int width, int height)
{
    // A size outside the list is refused with false and the stored one is kept.
    for (const auto& size : Resolutions())
        if (size == std::pair<int, int>(width, height))
            return SettingsStore::SetString(ResolutionKey, std::to_string(width) + "x" + std::to_string(height));
    return false;
}

int GameSettings::NextShadowMaps(int stored)
{
    // There is no step for 3, so a stored 3 moves on to 4. From 4 or above the cycle returns to 0,
    // which is shown as AUTO.
    static constexpr int steps[] = {0, 1, 2, 4};
    for (int s : steps)
        if (s > stored)
            return s;
    return 0;
}

int GameSettings::GetShadowMaps() { return std::clamp(SettingsStore::GetInt(ShadowMapsKey, 0), 0, 4); }

bool GameSettings::SetShadowMaps(int maps) { return SettingsStore::SetInt(ShadowMapsKey, std::clamp(maps, 0, 4)); }

const char* GameSettings::ShadowDetailName(int stored)
{
    // Both 3 and 4 read as HIGH, and values outside 0 to 4 take the name of the nearer end.
    switch (std::clamp(stored, 0, 4)) {
    case 0: return "AUTO";
    case 1: return "LOW";
    case 2: return "MEDIUM";
    default: return "HIGH";
    }
}

std::pair<int, int> GameSettings::ResolutionInUse()
{
    // A window reporting a zero width or height is not used; the stored choice stands in for it.
    if (const Platform::Window* window = Platform::Window::Current(); window && window->width() > 0 && window->height() > 0)
        return {window->width(), window->height()};
    return GetResolution();
}

std::pair<int, int> GameSettings::NextResolution(std::pair<int, int> now)
{
    // Pairs compare by width first, then height, so an unlisted 1366 x 768 moves on to 1600 x 900,
    // and 2560 x 1440 wraps round to 1280 x 720.
    for (const auto& size : Resolutions())
        if (size > now)
            return size;
    return Resolutions().front();
}

void GameSettings::ApplyGlobal()
{
    Platform::AudioListener::setVolume(Get(MasterVolume));
    Platform::Audio::SetMusicVolume(Get(MusicVolume));
    Platform::Audio::SetEffectsVolume(Get(EffectsVolume));
    Platform::Render::SetOverlayVisible(GetFlag(ShowFrameTimeKey));
    Platform::Render::SetBrightness(Get(Brightness));
    Platform::Render::SetRenderScale(Get(RenderScale));
    // The device only decides while nothing is stored: shadows, like bloom below, start off on a
    // weak device, and a stored choice wins on either kind.
    Platform::Render::SetShadows(GetFlag(ShadowsKey, !Platform::Render::WeakDevice()));
    Platform::Render::SetShadowMaps(SettingsStore::GetInt(ShadowMapsKey, 0)); // clamped there to 0..4
    Platform::Render::SetBloom(GetFlag(BloomKey, !Platform::Render::WeakDevice()));
}

void GameSettings::ApplyDisplay()
{
    Platform::Window* window = Platform::Window::Current();
    // Outside windowed run mode, or with no window at all, the display settings are left
    // unapplied.
    if (!window || window->mode() != Platform::RunMode::Windowed)
        return;
    window->SetVsync(GetFlag(VsyncKey, true));
    if (GetFlag(FullscreenKey)) {
        window->SetFullscreen(true);
    } else {
        const auto [w, h] = GetResolution();
        window->SetFullscreen(false);
        // Resizes only on a real difference, so applying unchanged settings leaves the window's
        // size alone.
        if (window->width() != w || window->height() != h)
            window->SetClientSize(w, h);
    }
}

} // namespace HollowHouse
