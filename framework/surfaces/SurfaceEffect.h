#pragma once
// The pooled object of one surface effect: a 3D audio source playing the effect's sound and
// the particle systems of its visual, all below this object. Built once on a template object
// (Init) and then copied by its pool; every field is saved with the object, so each copy is
// initialised and points at its own source and particles. Play restarts everything at the
// copy's current place. Main thread only.
#include "framework/audio/SoundPlayer.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Platform {
class AudioSource;
class GameObject;
class ParticleSystem;
} // namespace Platform

namespace Ordvane {

class SurfaceEffect : public Platform::Behaviour {
    HH_COMPONENT(SurfaceEffect)

public:
    // Once per object (a second call is refused with a warning): keeps `audio`, adds a fully 3D
    // audio source, copies `visual` (optional template) as a child at this object's pose and
    // collects every particle system below this object, inactive ones included.
    void Init(const SoundPlayer& audio, Platform::GameObject* visual, bool spatializeAudio);
    // One clip of the sound (never the last one again) at `audioVolume` (0..1 multiplier), then
    // every particle system restarted. Logs an error when not initialised.
    void Play(float audioVolume);

    bool IsInitialized() const { return m_Initialized; }
    Platform::AudioSource* AudioSource() const { return m_AudioSource.get(); }
    const std::vector<Platform::Ref<Platform::ParticleSystem>>& Particles() const { return m_Particles; }
    const SoundPlayer& Audio() const { return m_Audio; }
    // The audio source was asked to be spatialised. No output path renders it differently
    // yet: every 3D source is panned and attenuated the same way.
    bool SpatializeAudio() const { return m_SpatializeAudio; }

private:
    SoundPlayer m_Audio;
    std::vector<Platform::Ref<Platform::ParticleSystem>> m_Particles;
    Platform::Ref<Platform::AudioSource> m_AudioSource;
    bool m_Initialized = false;
    bool m_SpatializeAudio = false;
};

} // namespace Ordvane
