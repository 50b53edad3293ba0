#pragma once
// The OpenAL Soft side of the audio system: device and context, a pool of hardware voices
// (OpenAL sources) addressed by slot index, and one buffer per clip uploaded on first use.
// Every call is a no-op while no device is open, so the logical audio runs the same headless.
//
// Coordinates: the world is left-handed (z forward), OpenAL right-handed: positions and
// orientation vectors cross over with z negated (ToAL). Distance attenuation is computed by
// AudioSource::EstimatedGain and sent as the voice's gain (OpenAL's own model is off), so the
// device and the headless estimate agree exactly.
#include "platform/core/Math.h"

#include <array>

namespace Platform {

class AudioClip;

struct VoiceParams {
    float gain = 1.f;      // 0.. (already attenuated by distance)
    float pitch = 1.f;     // > 0
    bool relative = true;  // 2D: at the listener, no panning
    Vector3 position{0.f}; // world position when not relative
    bool loop = false;
};

// A room's reverb (the effects extension's standard reverb): seconds and linear gains.
struct ReverbParams {
    float decayTime = 1.49f;       // 0.1 .. 20 s
    float gain = 0.32f;            // 0 .. 1, the wet level sent from every voice
    float reflectionsGain = 0.05f; // 0 .. 3.16
    float lateReverbGain = 1.26f;  // 0 .. 10
    float hfRatio = 0.83f;         // 0.1 .. 2: treble decay against the mid band
    float density = 1.f;           // 0 .. 1
    float diffusion = 1.f;         // 0 .. 1
};

class AudioDevice {
public:
    // Opens the default output device. False (and a message in the log) when none is available.
    static bool Open();
    // Opens an OpenAL Soft loopback device rendering stereo float at `sampleRate`, for checks
    // of the real mixing path without a sound card. False when the extension is missing.
    static bool OpenLoopback(int sampleRate);
    static void Close();
    static bool IsOpen();
    static bool IsLoopback();
    // Mixes `frames` stereo frames into `out` (2 × frames floats); loopback devices only.
    static bool RenderLoopback(float* out, int frames);

    // Stops (true) or restarts the device's output at once, keeping every voice where it is
    // (the app going to the background). Does nothing without the device's pause extension.
    static void SetOutputPaused(bool paused);

    // Creates up to `wanted` voices (fewer when the device has fewer) and returns how many.
    static int CreateVoices(int wanted);

    static void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up, float gain);
    // Starts `clip` on voice `slot` at `offset` seconds.
    static void StartVoice(int slot, const AudioClip& clip, float offset, const VoiceParams& params);
    static void UpdateVoice(int slot, const VoiceParams& params);
    static void SeekVoice(int slot, float offset);
    static void StopVoice(int slot);
    // Drops the clip's buffer (called by ~AudioClip; the clip plays on no voice by then).
    static void ForgetClip(const AudioClip* clip);

    // Room reverb through OpenAL's effects extension, on every voice; null turns it off. False
    // (nothing changes) without a device or when the device does not offer the extension.
    static bool SetReverb(const ReverbParams* params);
    static bool HasEffects();

    static std::array<float, 3> ToAL(const Vector3& v) { return {v.x, v.y, -v.z}; }
};

} // namespace Platform
