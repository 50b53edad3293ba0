/*
 * Shares a limited set of voices among all playing sounds. OnFrameBegin moves the registered
 * sources' time on; OnRender later ranks their sounds by gain and lends the slots to the loudest,
 * while the rest go on virtually. A loan is recorded twice, as the playback's voice and as the
 * slot's owner and playback id, and both must change together. Without a device the same
 * assignment runs over m_Slots alone.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioStateInternal.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SnapshotBuffers.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"

#include <algorithm>

namespace Platform {

AudioSystem& AudioSystem::Get()
{
    std::unique_ptr<AudioSystem>& system = TheAudioState().system;
    if (!system) [[unlikely]] {
        system.reset(new AudioSystem());
        Engine::AddSystem(system.get(), 100); // after animation and tweening have moved things
    }
    return *system;
}

// ReleaseAllVoices dereferences m_Sources, so a source still listed at this point has to be alive.
AudioSystem::~AudioSystem()
{
    // The world's sources are gone (its scenes went first); the device's voices stop here.
    ReleaseAllVoices();
    Engine::RemoveSystem(this);
}

void AudioSystem::Register(AudioSource* source)
{
    // Called on every start of a sound; the flag prevents a second entry, which would advance the
    // source twice per frame.
    if (source->m_Registered)
        return;
    source->m_Registered = true;
    m_Sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source)
{
    if (!source->m_Registered)
        return;
    source->m_Registered = false;
    std::erase(m_Sources, source);
    // Frees the slots by owner but leaves the voice numbers in the source's playbacks, which suits
    // a source that is going away.
    for (int i = 0; i < static_cast<int>(m_Slots.size()); ++i)
        if (m_Slots[static_cast<size_t>(i)].owner == source)
            ReleaseVoice(i);
}

// Clears only the slot's half of the loan. The caller must also reset the playback's voice to -1,
// or the next OnRender would update a slot that may by then belong to another sound.
void AudioSystem::ReleaseVoice(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(m_Slots.size()))
        return;
    AudioDevice::StopVoice(slot);
    m_Slots[static_cast<size_t>(slot)] = Slot{};
}

void AudioSystem::ReleaseAllVoices()
{
    for (AudioSource* s : m_Sources) {
        s->m_Main.voice = -1;
        for (auto& p : s->m_OneShots)
            p.voice = -1;
    }
    for (int i = 0; i < static_cast<int>(m_Slots.size()); ++i)
        ReleaseVoice(i);
}

void AudioSystem::SetVoiceLimit(int voices)
{
    m_WantedVoices = std::clamp(voices, 1, 256);
    OnDeviceChanged();
}

void AudioSystem::OnDeviceChanged()
{
    // Must run while m_Slots still has its old size, as ReleaseVoice ignores slots outside it. The
    // sounds keep their time and get voices again at the next OnRender.
    ReleaseAllVoices();
    int n = m_WantedVoices;
    // Without a device the wanted number stands, so voices are counted headless too; an open
    // device that yields none leaves every sound virtual.
    if (AudioDevice::IsOpen())
        n = std::max(AudioDevice::CreateVoices(m_WantedVoices), 0);
    m_Slots.assign(static_cast<size_t>(n), Slot{});
}

int AudioSystem::VoicesInUse() const
{
    return static_cast<int>(std::count_if(m_Slots.begin(), m_Slots.end(), [](const Slot& s) { return s.playback != 0; }));
}

void AudioSystem::OnFrameBegin()
{
    const float dt = Time::deltaTime();
    const bool globalPause = AudioListener::pause();
    const bool suspended = Audio::IsSuspended();
    // Ending a sound never unregisters, but stay safe: walk a copy, kept between frames.
    // Scratch only (emptied when the lease ends), so one set serves every world.
    static SnapshotBuffers<AudioSource*> snapshots;
    SnapshotBuffers<AudioSource*>::Lease snapshot(snapshots);
    snapshot.items().assign(m_Sources.begin(), m_Sources.end());
    for (size_t i = 0; i < snapshot.size(); ++i) {
        AudioSource* s = snapshot[i];
        // Suspension holds even the sources that ignore the listener pause. Skipping the rest of
        // the loop also keeps a held temporary object alive.
        if (suspended || (globalPause && !s->m_IgnoreListenerPause))
            continue;
        s->Advance(dt);
        // Checked after Advance, so the object goes in the same frame as its last sound.
        if (s->m_DestroyWhenDone && !s->m_Main.active && s->m_OneShots.empty() && !s->gameObject()->IsDestroyRequested())
            Destroy(s->gameObject());
    }
}

void AudioSystem::OnRender()
{
    AudioListener* listener = AudioListener::Current();
    Vector3 ear(0.f), forward = Math::Forward(), up = Math::Up();
    if (listener) {
        ear = listener->transform()->position();
        forward = listener->transform()->forward();
        up = listener->transform()->up();
    }
    AudioDevice::SetListener(ear, forward, up, AudioListener::volume());

    // Points into the source's m_OneShots, so nothing may add or erase one-shots until OnRender is
    // done.
    struct Candidate {
        AudioSource* source;
        AudioSource::Playback* playback;
        float gain;
    };
    // Scratch kept between frames (never nested; read only within this call), so one serves
    // every world.
    static std::vector<Candidate> candidates;
    candidates.clear();
    const bool globalPause = AudioListener::pause();
    const bool suspended = Audio::IsSuspended();
    for (AudioSource* s : m_Sources) {
        const bool held = s->m_Paused || suspended || (globalPause && !s->m_IgnoreListenerPause);
        // A held sound counts as silent, so others can use its voice during a pause.
        const float gain = held ? 0.f : s->EstimatedGain(ear);
        auto consider = [&](AudioSource::Playback& p) {
            if (!p.active)
                return;
            const float g = gain * p.volumeScale;
            if (g > 0.f)
                candidates.push_back({s, &p, g});
            else if (p.voice >= 0) { // silent or held: give the voice back, keep the time
                ReleaseVoice(p.voice);
                p.voice = -1;
            }
        };
        consider(s->m_Main);
        for (auto& p : s->m_OneShots)
            consider(p);
    }
    // Playback ids are unique, so the order is total and std::sort needs no buffer.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // Loudest first; on equal gain the sound started earlier wins, so ties do not swap voices
        // from frame to frame.
        return a.gain != b.gain ? a.gain > b.gain : a.playback->id < b.playback->id;
    });

    // With 40 candidates and 32 slots, the last 8 play virtually.
    const size_t audible = std::min(candidates.size(), m_Slots.size());
    // The losers must give up their slots before the winners are placed, or the search below could
    // find none free.
    for (size_t i = audible; i < candidates.size(); ++i) {
        auto& p = *candidates[i].playback;
        if (p.voice >= 0) {
            ReleaseVoice(p.voice);
            p.voice = -1;
        }
    }
    size_t freeSearch = 0;
    for (size_t i = 0; i < audible; ++i) {
        const Candidate& c = candidates[i];
        auto& p = *c.playback;
        VoiceParams params;
        params.gain = c.gain;
        params.pitch = c.source->m_Pitch;
        // Any blend above 0 places the voice in the world; how far the blend has gone shows only
        // in the gain.
        params.relative = c.source->m_SpatialBlend <= 0.f;
        params.position = c.source->transform()->position();
        // Compares addresses: only the source's own clip can loop, never a one-shot.
        params.loop = &p == &c.source->m_Main && c.source->m_Loop;
        if (p.voice < 0) {
            // Cannot run past the end: only winners still hold slots, and there are no more
            // winners than slots. No slot is freed in this loop, so the search never has to go
            // back.
            while (m_Slots[freeSearch].playback != 0)
                ++freeSearch;
            p.voice = static_cast<int>(freeSearch);
            m_Slots[freeSearch] = {c.source, p.id};
            // Starts at the logical time: a sound that was virtual for its first 3 s at pitch 1
            // comes in at 3 s.
            AudioDevice::StartVoice(p.voice, *p.clip, p.time, params);
        } else {
            AudioDevice::UpdateVoice(p.voice, params);
            if (p.seek)
                AudioDevice::SeekVoice(p.voice, p.time);
        }
        // Cleared for a fresh voice as well, since it already started at the new time.
        p.seek = false;
    }
}

} // namespace Platform
