#pragma once
// One world's sound state, shared by the audio folder's sources: the mixer's volumes, the
// listeners, the reverb zones and the system that shares the voices out. The device itself is
// the application's service (AudioDevice) and outlives a world. Internal to platform/audio.
#include "platform/audio/AudioSystem.h"
#include "platform/core/RunState.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class AudioListener;
class AudioReverbZone;

struct AudioState {
    static constexpr RunArea kArea = RunArea::Audio;
    float musicVolume = 1.f;   // 0..1, Audio::SetMusicVolume
    float effectsVolume = 1.f; // 0..1, Audio::SetEffectsVolume
    float listenerVolume = 1.f; // 0..1, AudioListener::volume
    bool listenerPause = false;
    std::vector<AudioListener*> listeners; // enabled, in enabling order; the last one hears
    std::vector<AudioReverbZone*> zones;   // enabled
    AudioReverbZone* activeZone = nullptr;
    int64_t zoneResolvedFrame = -1;
    // Made on the first sound of the world and registered with the engine; its destructor
    // stops its voices and leaves the engine's systems.
    std::unique_ptr<AudioSystem> system;
};

inline AudioState& TheAudioState() { return RunState::Of<AudioState>(); }

} // namespace Platform
