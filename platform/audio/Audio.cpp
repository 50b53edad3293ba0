/*
 * Switches the audio output on, off or over to loopback, and forwards volumes and voice limits to
 * their owners. Each switch keeps one order: AudioSystem releases its voices while the old device
 * still exists, the device changes, then AudioSystem is told.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioStateInternal.h"
#include "platform/audio/AudioSystem.h"

namespace Platform {

bool Audio::Install(bool withDevice)
{
    AudioSystem& system = AudioSystem::Get();
    system.ReleaseAllVoices();
    AudioDevice::Close();
    // Without `withDevice` nothing is opened, and the Close above has already ended any earlier
    // output.
    const bool open = withDevice && AudioDevice::Open();
    system.OnDeviceChanged();
    return open;
}

bool Audio::InstallLoopback(int sampleRate)
{
    AudioSystem& system = AudioSystem::Get();
    system.ReleaseAllVoices();
    // OpenLoopback closes the previous device itself.
    const bool open = AudioDevice::OpenLoopback(sampleRate);
    system.OnDeviceChanged();
    return open;
}

void Audio::Uninstall()
{
    AudioSystem& system = AudioSystem::Get();
    system.ReleaseAllVoices();
    AudioDevice::Close();
    system.OnDeviceChanged();
    AudioListener::ResetGlobals();
    // Reset directly: the device is gone, so there is no output to resume.
    s_Suspended = false;
}

void Audio::SetSuspended(bool suspended)
{
    if (suspended == s_Suspended)
        return;
    s_Suspended = suspended;
    AudioDevice::SetOutputPaused(suspended);
}

namespace {
// NaN fails both comparisons and falls through to 0; 1.7 gives 1 and -0.2 gives 0.
float Volume01(float v) { return v >= 0.f && v <= 1.f ? v : v > 1.f ? 1.f : 0.f; } // NaN -> 0
} // namespace

void Audio::SetMusicVolume(float volume) { TheAudioState().musicVolume = Volume01(volume); }
void Audio::SetEffectsVolume(float volume) { TheAudioState().effectsVolume = Volume01(volume); }
float Audio::MusicVolume() { return TheAudioState().musicVolume; }
float Audio::EffectsVolume() { return TheAudioState().effectsVolume; }

bool Audio::HasDevice() { return AudioDevice::IsOpen(); }
void Audio::SetVoiceLimit(int voices) { AudioSystem::Get().SetVoiceLimit(voices); }
int Audio::VoiceLimit() { return AudioSystem::Get().VoiceLimit(); }
int Audio::VoicesInUse() { return AudioSystem::Get().VoicesInUse(); }
bool Audio::RenderLoopback(float* interleaved, int frames) { return AudioDevice::RenderLoopback(interleaved, frames); }

} // namespace Platform
