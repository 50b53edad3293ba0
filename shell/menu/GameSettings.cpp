#include "shell/menu/GameSettings.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Math.h"
#include "platform/render/Render.h"
#include "platform/settings/SettingsStore.h"

#include <cmath>

namespace HollowHouse {

using Platform::SettingsStore;

float GameSettings::Get(const FloatSetting& s)
{
    const float v = SettingsStore::GetFloat(s.key, s.defaultValue);
    return std::isfinite(v) ? Platform::Math::Clamp(v, s.min, s.max) : s.defaultValue;
}

bool GameSettings::Set(const FloatSetting& s, float value)
{
    if (!std::isfinite(value))
        value = s.defaultValue;
    return SettingsStore::SetFloat(s.key, Platform::Math::Clamp(value, s.min, s.max));
}

bool GameSettings::GetFlag(const char* key, bool defaultValue) { return SettingsStore::GetInt(key, defaultValue ? 1 : 0) != 0; }

bool GameSettings::SetFlag(const char* key, bool value) { return SettingsStore::SetInt(key, value ? 1 : 0); }

void GameSettings::ApplyGlobal()
{
    Platform::AudioListener::setVolume(Get(MasterVolume));
    Platform::Render::SetOverlayVisible(GetFlag(ShowFrameTimeKey));
    Platform::Render::SetBrightness(Get(Brightness));
}

} // namespace HollowHouse
