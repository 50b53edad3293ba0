/*
 * Holds the logical state of a source's sounds: one Playback for its own clip and one per
 * one-shot. Play and PlayOneShot only fill in a record and register the source; AudioSystem then
 * calls Advance at the start of each frame and, when rendering, writes the lent slot into the
 * record's voice. End gives that slot back and resets the record, so each sound must finish
 * through it.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"

#include <algorithm>
#include <cmath>

namespace Platform {

HH_REGISTER_COMPONENT(AudioSource, Platform::Behaviour)
void AudioSource::RegisterType(TypeBuilder<AudioSource>& t)
{
    t.Field("m_Clip", &AudioSource::m_Clip);
    t.Field("m_Volume", &AudioSource::m_Volume).Range(0, 1).Unit("fraction");
    t.Field("m_Pitch", &AudioSource::m_Pitch).Range(0.01, 4).Unit("factor");
    t.Field("m_Loop", &AudioSource::m_Loop);
    t.Field("m_PlayOnAwake", &AudioSource::m_PlayOnAwake);
    t.Field("m_SpatialBlend", &AudioSource::m_SpatialBlend).Range(0, 1).Unit("fraction");
    t.Field("m_MinDistance", &AudioSource::m_MinDistance).Range(0, 10000).Unit("m");
    t.Field("m_MaxDistance", &AudioSource::m_MaxDistance).Range(0, 10000).Unit("m");
    t.Field("m_RolloffMode", &AudioSource::m_RolloffMode);
    t.Field("m_Mute", &AudioSource::m_Mute);
    t.Field("m_IgnoreListenerPause", &AudioSource::m_IgnoreListenerPause);
    t.Field("m_Music", &AudioSource::m_Music);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}

namespace {
// Data may hold anything: keep the mixer's inputs in range wherever they are read.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
} // namespace

// AudioSystem keeps raw pointers to its sources, so a dying one has to leave its list and slots.
AudioSource::~AudioSource() { AudioSystem::Get().Unregister(this); }

uint64_t AudioSource::NextPlaybackId()
{
    static uint64_t next = 0;
    // Counts from 1 across all sources, which leaves 0 free to mark an empty slot in AudioSystem.
    return ++next;
}

AudioSource* AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, const Vector3& position, float volume)
{
    if (!clip)
        return nullptr;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->setPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->setClip(clip);
    source->setSpatialBlend(1.f);
    source->setVolume(volume);
    // Lets OnFrameBegin destroy the object once neither the clip nor a one-shot is left; if the
    // caller sets it to loop, it lives until stopped.
    source->m_DestroyWhenDone = true;
    source->Play();
    return source;
}

void AudioSource::setClip(AudioClipPtr clip)
{
    if (clip == m_Clip)
        return;
    if (m_Main.active)
        End(m_Main);
    m_Clip = std::move(clip);
}

// Finite runs before the clamp because std::clamp passes a NaN on. Infinity takes the fallback
// too, so it gives volume 0, not 1.
void AudioSource::setVolume(float v) { m_Volume = std::clamp(Finite(v, 0.f), 0.f, 1.f); }
void AudioSource::setPitch(float p) { m_Pitch = std::clamp(Finite(p, 1.f), 0.f, 3.f); }
void AudioSource::setSpatialBlend(float b) { m_SpatialBlend = std::clamp(Finite(b, 0.f), 0.f, 1.f); }
void AudioSource::setMinDistance(float d) { m_MinDistance = std::max(Finite(d, 1.f), 0.f); }
void AudioSource::setMaxDistance(float d) { m_MaxDistance = std::max(Finite(d, 500.f), 0.f); }

void AudioSource::Play()
{
    if (!isActiveAndEnabled()) {
        Log::Warningf("AudioSource on '{}': cannot play a disabled audio source", name());
        return;
    }
    // Comes before the clip check: Play on a source without a clip still lets its held one-shots
    // go on.
    m_Paused = false;
    if (!m_Clip)
        return;
    // Gives back the old voice, so that OnRender starts the clip afresh instead of updating a
    // voice that is still somewhere in the middle.
    End(m_Main);
    m_Main.clip = m_Clip;
    m_Main.time = 0.f;
    m_Main.volumeScale = 1.f;
    m_Main.id = NextPlaybackId();
    m_Main.active = true;
    AudioSystem::Get().Register(this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale)
{
    if (!clip) {
        Log::Warningf("AudioSource on '{}': PlayOneShot was called without a clip", name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warningf("AudioSource on '{}': cannot play a disabled audio source", name());
        return;
    }
    Playback p;
    p.clip = clip;
    // There is no upper limit: a scale of 2 makes up for a source volume of 0.5.
    p.volumeScale = std::max(Finite(volumeScale, 0.f), 0.f);
    p.id = NextPlaybackId();
    p.active = true;
    // The pause flag is left alone, so a one-shot added to a paused source waits for UnPause or
    // Play.
    m_OneShots.push_back(std::move(p));
    AudioSystem::Get().Register(this);
}

void AudioSource::Stop()
{
    // Each record goes through End before the list is cleared, or its slot would stay taken.
    End(m_Main);
    for (auto& p : m_OneShots)
        End(p);
    m_OneShots.clear();
    m_Paused = false;
}

// Only sets a flag: Advance then leaves the time alone, and the next OnRender takes the voices
// back.
void AudioSource::Pause() { m_Paused = true; }
void AudioSource::UnPause() { m_Paused = false; }

bool AudioSource::isPlaying() const
{
    if (m_Paused)
        return false;
    return m_Main.active || !m_OneShots.empty();
}

void AudioSource::setTime(float seconds)
{
    if (!m_Main.active)
        return;
    m_Main.time = std::clamp(Finite(seconds, 0.f), 0.f, m_Main.clip->length());
    // Tells OnRender to move a voice already playing; a virtual sound needs no seek, as its voice
    // starts at the stored time.
    m_Main.seek = true;
}

std::vector<AudioSource::PlayingSound> AudioSource::playingSounds() const
{
    std::vector<PlayingSound> out;
    if (m_Paused)
        return out;
    if (m_Main.active)
        out.push_back({m_Main.clip, 1.f, m_Main.time, false});
    for (const auto& p : m_OneShots)
        out.push_back({p.clip, p.volumeScale, p.time, true});
    return out;
}

int AudioSource::voiceCount() const
{
    int n = m_Main.active && m_Main.voice >= 0 ? 1 : 0;
    for (const auto& p : m_OneShots)
        n += p.voice >= 0 ? 1 : 0;
    return n;
}

float AudioSource::EstimatedGain(const Vector3& listenerPosition) const
{
    if (m_Mute)
        return 0.f;
    float attenuation = 1.f;
    if (m_SpatialBlend > 0.f) {
        // The floor keeps lo / d from becoming 0 / 0, and hi is raised to lo because std::clamp
        // needs ordered bounds.
        const float lo = std::max(m_MinDistance, 1e-4f);
        const float hi = std::max(m_MaxDistance, lo);
        const float d = std::clamp(glm::length(transform()->position() - listenerPosition), lo, hi);
        // With min 1 and max 5, a distance of 4 gives 1 - 3/4 = 0.25 in linear mode and 1/4 = 0.25
        // in logarithmic mode. Past the maximum, linear is silent while logarithmic stays at min /
        // max, here 0.2.
        if (m_RolloffMode == AudioRolloffMode::Linear)
            attenuation = hi > lo ? 1.f - (d - lo) / (hi - lo) : 1.f;
        else
            attenuation = lo / d;
    }
    const float group = m_Music ? Audio::MusicVolume() : Audio::EffectsVolume();
    // The blend mixes full and attenuated gain: a blend of 0.5 with attenuation 0.25 gives 0.5 +
    // 0.125 = 0.625 before the volumes.
    return group * m_Volume * ((1.f - m_SpatialBlend) + m_SpatialBlend * attenuation);
}

void AudioSource::OnEnable()
{
    // Scene data may bypass the setters: bring the fields into range once they are set.
    setVolume(m_Volume);
    setPitch(m_Pitch);
    setSpatialBlend(m_SpatialBlend);
    setMinDistance(m_MinDistance);
    setMaxDistance(m_MaxDistance);
    // Runs on every enabling: as OnDisable stopped the sound, it starts again from 0.
    if (m_PlayOnAwake && m_Clip)
        Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::End(Playback& p)
{
    if (p.voice >= 0)
        AudioSystem::Get().ReleaseVoice(p.voice);
    p = Playback{};
}

void AudioSource::Advance(float deltaTime)
{
    if (m_Paused)
        return;
    const float step = deltaTime * m_Pitch;
    auto advance = [&](Playback& p, bool loops) {
        const float length = p.clip->length();
        p.time += step;
        // The small margin ends a sound that rounding left just short of its length, instead of a
        // frame later.
        if (p.time + 1e-5f < length)
            return;
        // A looping 10 s clip that reaches 10.15 goes on from 0.15, keeping the overshoot. A zero
        // length ends instead, since fmod by 0 gives NaN.
        if (loops && length > 0.f)
            p.time = std::fmod(p.time, length);
        else
            End(p);
    };
    if (m_Main.active)
        advance(m_Main, m_Loop);
    for (auto& p : m_OneShots)
        advance(p, false);
    // Erased only after the loop, as erasing inside it would invalidate its iterators.
    std::erase_if(m_OneShots, [](const Playback& p) { return !p.active; });
}

} // namespace Platform
