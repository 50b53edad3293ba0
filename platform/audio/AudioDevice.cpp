/*
 * Owns the OpenAL device, its context and all objects made in it: voices, clip buffers and one
 * optional reverb. Open or OpenLoopback must succeed before CreateVoices can make sources; callers
 * then address a voice by slot, its index in the voice list. StartVoice uploads a clip on first
 * use and later starts share that buffer. Without a context the voice calls do nothing, so callers
 * need no check of their own. Close tears everything down in dependency order.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>

#include <unordered_map>
#include <vector>

namespace Platform {

namespace {
// Between calls `device` and `context` are either both set or both null: a failed MakeContext
// closes the device again.
struct State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::vector<ALuint> voices;
    // Keyed by address without owning the clip; ForgetClip removes the entry when the clip dies. A
    // value of 0 marks a clip whose upload failed.
    std::unordered_map<const AudioClip*, ALuint> buffers;
    // The effects extension, loaded with the context; all null without it.
    struct Efx {
        LPALGENEFFECTS genEffects = nullptr;
        LPALDELETEEFFECTS deleteEffects = nullptr;
        LPALEFFECTI effecti = nullptr;
        LPALEFFECTF effectf = nullptr;
        LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
        LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
        LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
        bool ok() const { return genEffects && deleteEffects && effecti && effectf && genSlots && deleteSlots && sloti; }
    } efx;
    ALuint reverbEffect = 0, reverbSlot = 0; // 0 while no reverb was made
    bool reverbOn = false;
};
State& S()
{
    static auto* s = new State(); // outlives static teardown: clips may die after it
    return *s;
}

// Expects S().device to be open and takes charge of it: on failure the device is closed as well,
// so the caller only passes the result on. `attributes` may be null for the device's defaults.
bool MakeContext(const ALCint* attributes)
{
    State& s = S();
    s.context = alcCreateContext(s.device, attributes);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        Log::Warning("Audio: could not create an OpenAL context; sound is off");
        if (s.context)
            alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        s.context = nullptr;
        s.device = nullptr;
        return false;
    }
    alDistanceModel(AL_NONE); // attenuation is ours (AudioSource::EstimatedGain)
    alDopplerFactor(0.f);     // teleports (respawn) would otherwise bend the pitch
    s.efx = {};
    if (alcIsExtensionPresent(s.device, "ALC_EXT_EFX")) {
        // The effects functions are not exported by the library like the core ones, so they are
        // looked up by name.
        auto get = [](const char* name) { return alGetProcAddress(name); };
        s.efx.genEffects = reinterpret_cast<LPALGENEFFECTS>(get("alGenEffects"));
        s.efx.deleteEffects = reinterpret_cast<LPALDELETEEFFECTS>(get("alDeleteEffects"));
        s.efx.effecti = reinterpret_cast<LPALEFFECTI>(get("alEffecti"));
        s.efx.effectf = reinterpret_cast<LPALEFFECTF>(get("alEffectf"));
        s.efx.genSlots = reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(get("alGenAuxiliaryEffectSlots"));
        s.efx.deleteSlots = reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(get("alDeleteAuxiliaryEffectSlots"));
        s.efx.sloti = reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(get("alAuxiliaryEffectSloti"));
        // All or nothing: one missing function clears the whole table, so the rest of the code
        // needs only ok().
        if (!s.efx.ok())
            s.efx = {};
    }
    return true;
}

// Sends voice `v` to the reverb slot (or to nothing).
void RouteToReverb(ALuint v)
{
    const State& s = S();
    if (!s.efx.ok())
        return;
    // The three values are the target slot, the source's send number (0, the only one used) and
    // the filter, here none.
    alSource3i(v, AL_AUXILIARY_SEND_FILTER, s.reverbOn ? static_cast<ALint>(s.reverbSlot) : AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
}

} // namespace

void AudioDevice::SetOutputPaused(bool paused)
{
    State& s = S();
    // A loopback device mixes only when RenderLoopback asks, so there is nothing to pause. Without
    // the extension the call has no effect.
    if (!s.device || s.loopback || !alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device"))
        return;
    auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(s.device, "alcDevicePauseSOFT"));
    auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(s.device, "alcDeviceResumeSOFT"));
    if (paused && pause)
        pause(s.device);
    else if (!paused && resume)
        resume(s.device);
}

namespace {

// Returns the clip's OpenAL buffer, uploading the samples on first use, or 0 when the upload
// failed. alBufferData copies the samples, so the buffer does not depend on the clip's memory
// afterwards.
ALuint BufferFor(const AudioClip& clip)
{
    State& s = S();
    if (auto it = s.buffers.find(&clip); it != s.buffers.end())
        return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& pcm = clip.pcm();
    alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        Log::Errorf("Audio: could not upload clip '{}'", clip.name());
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    // A failure is stored too, so a bad clip is logged once and not at every start. It is tried
    // again only after the device is reopened.
    s.buffers[&clip] = buffer;
    return buffer;
}

// The one guard for slot numbers. It is also false while no context exists, which turns every
// voice call into a no-op.
bool ValidSlot(int slot) { return S().context && slot >= 0 && slot < static_cast<int>(S().voices.size()); }
} // namespace

bool AudioDevice::Open()
{
    // Ends the previous device first, so opening twice leaks nothing.
    Close();
    State& s = S();
    s.device = alcOpenDevice(nullptr);
    if (!s.device) {
        Log::Message("Audio: no output device; playing silently");
        return false;
    }
    s.loopback = false;
    return MakeContext(nullptr);
}

bool AudioDevice::OpenLoopback(int sampleRate)
{
    Close();
    State& s = S();
    // A null device asks about the library itself, since no device is open yet.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !s.renderSamples)
        return false;
    s.device = open(nullptr);
    if (!s.device)
        return false;
    s.loopback = true;
    // Pairs of name and value, closed by a 0. They fix the output as stereo float, which is why
    // RenderLoopback writes two floats per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, 0};
    return MakeContext(attributes);
}

// Can be called at any time, also with nothing open or after a partly failed start; the fields are
// reset in every case.
void AudioDevice::Close()
{
    State& s = S();
    if (s.context) {
        // OpenAL refuses to delete an effect slot that a source still sends to, so the voices are
        // unrouted first.
        if (s.efx.ok() && s.reverbSlot) {
            for (ALuint v : s.voices)
                alSource3i(v, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
            s.efx.deleteSlots(1, &s.reverbSlot);
            s.efx.deleteEffects(1, &s.reverbEffect);
        }
        // Buffers can be deleted only once no source holds them: stop, detach, delete the sources,
        // then the buffers.
        for (ALuint v : s.voices) {
            alSourceStop(v);
            alSourcei(v, AL_BUFFER, 0);
        }
        if (!s.voices.empty())
            alDeleteSources(static_cast<ALsizei>(s.voices.size()), s.voices.data());
        for (auto& [clip, buffer] : s.buffers)
            if (buffer)
                alDeleteBuffers(1, &buffer);
        // The context must not be current when it is destroyed, and it must be gone before its
        // device closes.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device)
        alcCloseDevice(s.device);
    s.voices.clear();
    s.buffers.clear();
    s.efx = {};
    s.reverbEffect = s.reverbSlot = 0;
    s.reverbOn = false;
    s.context = nullptr;
    s.device = nullptr;
    s.loopback = false;
}

bool AudioDevice::IsOpen() { return S().context != nullptr; }
// Tests the context as well, because `loopback` is set before the context is made.
bool AudioDevice::IsLoopback() { return S().context && S().loopback; }

bool AudioDevice::RenderLoopback(float* out, int frames)
{
    State& s = S();
    if (!IsLoopback() || frames <= 0)
        return false;
    // `out` needs room for 2 * frames floats: 512 frames fill 1024.
    s.renderSamples(s.device, out, frames);
    return true;
}

// Grows or shrinks the voice list to `wanted` and returns the number really there, which the
// caller must use as its limit: asking for 32 on a device that grants 16 returns 16. Without a
// context it returns 0.
int AudioDevice::CreateVoices(int wanted)
{
    State& s = S();
    if (!s.context)
        return 0;
    // Removed from the end, so the remaining voices keep their slot numbers. Whatever played in
    // the removed slots is cut off.
    while (static_cast<int>(s.voices.size()) > wanted) {
        ALuint v = s.voices.back();
        alSourceStop(v);
        alDeleteSources(1, &v);
        s.voices.pop_back();
    }
    while (static_cast<int>(s.voices.size()) < wanted) {
        ALuint v = 0;
        // Clears any older error, which would otherwise look like the device running out of
        // voices.
        alGetError();
        alGenSources(1, &v);
        if (alGetError() != AL_NO_ERROR)
            break; // the device has no more voices
        alSourcef(v, AL_ROLLOFF_FACTOR, 0.f);
        // A voice made while the reverb is on must join it here, since SetReverb reroutes voices
        // only when the reverb switches on or off.
        RouteToReverb(v);
        s.voices.push_back(v);
    }
    return static_cast<int>(s.voices.size());
}

void AudioDevice::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up, float gain)
{
    if (!S().context)
        return;
    const auto p = ToAL(position);
    const auto f = ToAL(forward);
    const auto u = ToAL(up);
    // OpenAL takes both directions in one array, forward first and then up.
    const ALfloat orientation[] = {f[0], f[1], f[2], u[0], u[1], u[2]};
    alListenerfv(AL_POSITION, p.data());
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, gain);
}

void AudioDevice::StartVoice(int slot, const AudioClip& clip, float offset, const VoiceParams& params)
{
    if (!ValidSlot(slot))
        return;
    const ALuint buffer = BufferFor(clip);
    // Returns before the voice is touched, so a clip that cannot be uploaded leaves the slot as it
    // was.
    if (!buffer)
        return;
    const ALuint v = S().voices[static_cast<size_t>(slot)];
    // The buffer of a playing or paused source cannot be exchanged, so the voice is stopped first.
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, static_cast<ALint>(buffer));
    // Gain, pitch, position and offset are all in place before the play call, so no sound is mixed
    // with the settings of the slot's previous user.
    UpdateVoice(slot, params);
    alSourcef(v, AL_SEC_OFFSET, offset);
    alSourcePlay(v);
}

// Changes a voice without restarting it, so it can be called while the clip plays.
void AudioDevice::UpdateVoice(int slot, const VoiceParams& params)
{
    if (!ValidSlot(slot))
        return;
    const ALuint v = S().voices[static_cast<size_t>(slot)];
    alSourcef(v, AL_GAIN, params.gain);
    // OpenAL accepts only positive pitches. Zero, negative and NaN values all fail the comparison
    // and become 0.01.
    alSourcef(v, AL_PITCH, params.pitch > 0.01f ? params.pitch : 0.01f);
    alSourcei(v, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcei(v, AL_SOURCE_RELATIVE, params.relative ? AL_TRUE : AL_FALSE);
    // A relative voice sits at the listener itself, so its `position` is ignored.
    const auto p = params.relative ? std::array<float, 3>{0.f, 0.f, 0.f} : ToAL(params.position);
    alSourcefv(v, AL_POSITION, p.data());
}

void AudioDevice::SeekVoice(int slot, float offset)
{
    if (ValidSlot(slot))
        alSourcef(S().voices[static_cast<size_t>(slot)], AL_SEC_OFFSET, offset);
}

void AudioDevice::StopVoice(int slot)
{
    if (!ValidSlot(slot))
        return;
    const ALuint v = S().voices[static_cast<size_t>(slot)];
    alSourceStop(v);
    // Detaching releases the clip's buffer, which OpenAL will not delete while a source holds it.
    alSourcei(v, AL_BUFFER, 0);
}

// Called by the clip's destructor. A clip that was never played, or whose buffer went with a
// closed device, has no entry and nothing happens.
void AudioDevice::ForgetClip(const AudioClip* clip)
{
    State& s = S();
    auto it = s.buffers.find(clip);
    if (it == s.buffers.end())
        return;
    // A stored 0 stands for a failed upload, so only the entry has to go.
    if (s.context && it->second)
        alDeleteBuffers(1, &it->second);
    s.buffers.erase(it);
}

bool AudioDevice::HasEffects() { return S().context && S().efx.ok(); }

// Switches the shared reverb on with `params`, or off with null; false means that the device has
// no effects or refused the reverb. Switching off only unroutes the voices: effect and slot stay
// for the next use.
bool AudioDevice::SetReverb(const ReverbParams* params)
{
    State& s = S();
    if (!HasEffects())
        return false;
    if (params) {
        // Made on the first use and kept until Close; later calls only change the parameters.
        if (!s.reverbSlot) {
            alGetError();
            s.efx.genEffects(1, &s.reverbEffect);
            s.efx.genSlots(1, &s.reverbSlot);
            s.efx.effecti(s.reverbEffect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
            if (alGetError() != AL_NO_ERROR) {
                Log::Warning("Audio: the device refused a reverb effect; rooms stay dry");
                // Either object may have been made before the error, so both are deleted and set
                // to 0. The next call with parameters then tries again.
                s.efx.deleteSlots(1, &s.reverbSlot);
                s.efx.deleteEffects(1, &s.reverbEffect);
                s.reverbEffect = s.reverbSlot = 0;
                return false;
            }
        }
        const ReverbParams& p = *params;
        // OpenAL rejects a value outside its range and keeps the old one, so each is clamped to
        // the limits of its property: a decay of 25 s becomes 20.
        s.efx.effectf(s.reverbEffect, AL_REVERB_DECAY_TIME, std::clamp(p.decayTime, 0.1f, 20.f));
        s.efx.effectf(s.reverbEffect, AL_REVERB_GAIN, std::clamp(p.gain, 0.f, 1.f));
        s.efx.effectf(s.reverbEffect, AL_REVERB_REFLECTIONS_GAIN, std::clamp(p.reflectionsGain, 0.f, 3.16f));
        s.efx.effectf(s.reverbEffect, AL_REVERB_LATE_REVERB_GAIN, std::clamp(p.lateReverbGain, 0.f, 10.f));
        s.efx.effectf(s.reverbEffect, AL_REVERB_DECAY_HFRATIO, std::clamp(p.hfRatio, 0.1f, 2.f));
        s.efx.effectf(s.reverbEffect, AL_REVERB_DENSITY, std::clamp(p.density, 0.f, 1.f));
        s.efx.effectf(s.reverbEffect, AL_REVERB_DIFFUSION, std::clamp(p.diffusion, 0.f, 1.f));
        // A slot copies its effect when it is attached: attach again after every change.
        s.efx.sloti(s.reverbSlot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(s.reverbEffect));
    }
    const bool wasOn = s.reverbOn;
    s.reverbOn = params != nullptr;
    // New parameters reach the voices through the slot, so routing is touched only when the reverb
    // goes on or off.
    if (wasOn != s.reverbOn)
        for (ALuint v : s.voices)
            RouteToReverb(v);
    return true;
}

} // namespace Platform
