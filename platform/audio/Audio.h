#pragma once
// Start-up and shut-down of the audio output, and the voice budget. Without Install, or when no
// device opens (CI, --headless, no sound card), every source still keeps its state and timing:
// only the output is missing. Main thread only.
namespace Platform {

class Audio {
public:
    // Opens the default device when `withDevice` and one is available; returns whether sound is
    // audible. Safe to call again (reopens).
    static bool Install(bool withDevice);
    // A loopback device mixing stereo float at `sampleRate` that RenderLoopback reads out, for
    // checks of the real mixing path without a sound card. False when OpenAL lacks it.
    static bool InstallLoopback(int sampleRate = 44100);
    // Closes the device and resets the listener volume and pause; sources stay as they are.
    static void Uninstall();
    static bool HasDevice();

    // The app left the foreground (true) or came back: every source holds where it is, menu
    // sounds that ignore the listener pause included, and the device stops mixing at once.
    static void SetSuspended(bool suspended);
    static bool IsSuspended() { return s_Suspended; }

    // The two groups a source belongs to (AudioSource::m_Music), 0..1 each (clamped), under
    // the listener's master volume.
    static void SetMusicVolume(float volume);
    static void SetEffectsVolume(float volume);
    // The current world's (a new world starts at 1).
    static float MusicVolume();
    static float EffectsVolume();

    // Real voices shared among the sources (default 32, 1..256; a device may give fewer).
    static void SetVoiceLimit(int voices);
    static int VoiceLimit();
    static int VoicesInUse();

    // Mixes the next `frames` stereo frames into `interleaved` (2 × frames floats).
    static bool RenderLoopback(float* interleaved, int frames);

private:
    static inline bool s_Suspended = false;
};

} // namespace Platform
