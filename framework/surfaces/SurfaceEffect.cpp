/*
 * Builds a surface effect once and replays it many times. Init adds the audio source, copies the
 * visual and stores references to both in registered fields; pooled copies inherit those fields,
 * so Play works on them without any set-up. Until Init has run, Play only logs an error.
 */
#include "framework/surfaces/SurfaceEffect.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(SurfaceEffect, Platform::Behaviour)
void SurfaceEffect::RegisterType(Platform::TypeBuilder<SurfaceEffect>& t)
{
    // A field left out here would be at its default in a pooled copy; without m_Initialized, for
    // instance, copies would refuse to play.
    t.Field("m_Audio", &SurfaceEffect::m_Audio);
    t.Field("m_Particles", &SurfaceEffect::m_Particles);
    t.Field("m_AudioSource", &SurfaceEffect::m_AudioSource);
    t.Field("m_Initialized", &SurfaceEffect::m_Initialized);
    t.Field("m_SpatializeAudio", &SurfaceEffect::m_SpatializeAudio);
}

void SurfaceEffect::Init(const SoundPlayer& audio, Platform::GameObject* visual, bool spatializeAudio)
{
    // A second run would add another audio source and another visual child.
    if (m_Initialized) {
        Platform::Log::Warningf("[SurfaceEffect] - '{}' is already initialized; the second Init is ignored.", name());
        return;
    }
    m_Audio = audio;
    Platform::AudioSource* source = gameObject()->AddComponent<Platform::AudioSource>();
    source->setSpatialBlend(1.f);
    source->setPlayOnAwake(false);
    m_AudioSource = source;
    m_SpatializeAudio = spatializeAudio;
    if (Platform::IsAlive(visual))
        Platform::Instantiate(visual, transform()->position(), transform()->rotation(), transform());
    m_Particles.clear();
    // Runs after the visual is instantiated, or its systems would be missed. Inactive ones must
    // count because SurfaceManager calls Init on a deactivated template.
    for (Platform::ParticleSystem* p : GetComponentsInChildren<Platform::ParticleSystem>(true))
        m_Particles.emplace_back(p);
    m_Initialized = true;
}

void SurfaceEffect::Play(float audioVolume)
{
    if (!m_Initialized) {
        Platform::Log::Error("Trying to play a surface effect, but it's not initialized!");
        return;
    }
    m_Audio.Play(m_AudioSource.get(), audioVolume);
    // A copy recycled while still playing starts a fresh cycle (its bursts again) here; the
    // particles of its last use finish where they are (world-space effects) or follow it.
    for (const auto& ref : m_Particles)
        if (Platform::ParticleSystem* p = ref.get()) {
            p->Stop(false, false);
            p->Play(false);
        }
}

} // namespace Ordvane
