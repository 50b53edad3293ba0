/*
 * Chooses the reverb zone that applies at the listener's position and passes its parameters to the
 * device. Enabled zones sit in a list in the world's audio state, and the first LateUpdate of a
 * frame resolves for them all; zoneResolvedFrame makes the others return at once. Enabling or
 * disabling a zone resets that mark, so a later LateUpdate in the same frame resolves again.
 */
#include "platform/audio/AudioReverbZone.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioStateInternal.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {
std::vector<AudioReverbZone*>& Zones() { return TheAudioState().zones; }
} // namespace

HH_REGISTER_COMPONENT(Platform::AudioReverbZone, Platform::Behaviour)
void AudioReverbZone::RegisterType(TypeBuilder<AudioReverbZone>& t)
{
    t.Field("m_Size", &AudioReverbZone::m_Size).Range(0, 1000).Unit("m");
    t.Field("m_DecayTime", &AudioReverbZone::m_DecayTime).Range(0.1, 20).Unit("s");
    t.Field("m_Gain", &AudioReverbZone::m_Gain).Range(0, 1).Unit("fraction");
    t.Field("m_ReflectionsGain", &AudioReverbZone::m_ReflectionsGain).Range(0, 3.16).Unit("factor");
    t.Field("m_LateReverbGain", &AudioReverbZone::m_LateReverbGain).Range(0, 10).Unit("factor");
    t.Field("m_HfRatio", &AudioReverbZone::m_HfRatio).Range(0.1, 2).Unit("factor");
    t.Field("m_Density", &AudioReverbZone::m_Density).Range(0, 1).Unit("fraction");
    t.Field("m_Diffusion", &AudioReverbZone::m_Diffusion).Range(0, 1).Unit("fraction");
}

AudioReverbZone* AudioReverbZone::Active() { return TheAudioState().activeZone; }

ReverbParams AudioReverbZone::params() const
{
    // Filled by position: the order must match the declaration in ReverbParams, and since every
    // member is a float, a swapped pair would still compile.
    return {m_DecayTime, m_Gain, m_ReflectionsGain, m_LateReverbGain, m_HfRatio, m_Density, m_Diffusion};
}

bool AudioReverbZone::Contains(const Vector3& point) const
{
    if (m_Size.x <= 0.f && m_Size.y <= 0.f && m_Size.z <= 0.f)
        return true;
    // Half the size to each side on the world axes, faces included: a size of 4 reaches 2 m either
    // way. The object's rotation plays no part.
    const Vector3 d = glm::abs(point - transform()->position());
    return d.x <= m_Size.x * 0.5f && d.y <= m_Size.y * 0.5f && d.z <= m_Size.z * 0.5f;
}

void AudioReverbZone::OnEnable()
{
    Zones().push_back(this);
    TheAudioState().zoneResolvedFrame = -1;
}

void AudioReverbZone::OnDisable()
{
    auto& zones = Zones();
    zones.erase(std::remove(zones.begin(), zones.end(), this), zones.end());
    TheAudioState().zoneResolvedFrame = -1;
    if (TheAudioState().activeZone == this) {
        TheAudioState().activeZone = nullptr;
        Resolve();
    }
}

void AudioReverbZone::LateUpdate()
{
    if (TheAudioState().zoneResolvedFrame != Time::frameCount())
        Resolve();
}

void AudioReverbZone::Resolve()
{
    TheAudioState().zoneResolvedFrame = Time::frameCount();
    const AudioListener* ear = AudioListener::Current();
    const Vector3 at = ear ? ear->transform()->position() : Vector3(0.f);
    AudioReverbZone* best = nullptr;
    float bestVolume = 0.f;
    for (AudioReverbZone* z : Zones()) {
        if (!z->Contains(at))
            continue;
        const bool everywhere = z->m_Size.x <= 0.f && z->m_Size.y <= 0.f && z->m_Size.z <= 0.f;
        const float volume = everywhere ? 1e30f : z->m_Size.x * z->m_Size.y * z->m_Size.z;
        // The smallest volume wins: a 2 x 2 x 2 box (8) beats a 10 x 4 x 10 one (400), and either
        // beats an everywhere zone at 1e30. On equal volumes the zone enabled earlier stays.
        if (!best || volume < bestVolume) {
            best = z;
            bestVolume = volume;
        }
    }
    if (best == TheAudioState().activeZone)
        return;
    TheAudioState().activeZone = best;
    const ReverbParams p = best ? best->params() : ReverbParams{};
    AudioDevice::SetReverb(best ? &p : nullptr);
}

} // namespace Platform
