/*
 * Keeps the world's list of enabled listeners, where enabling appends and disabling or destruction
 * removes, so that the back of the list is the one that hears and the one enabled before it takes
 * over when it goes.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioStateInternal.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform {

HH_REGISTER_COMPONENT(AudioListener, Platform::Behaviour)
void AudioListener::RegisterType(TypeBuilder<AudioListener>&) {}

namespace {
// Enabled listeners, in the order they were enabled; the last one hears.
std::vector<AudioListener*>& Enabled() { return TheAudioState().listeners; }
void Remove(AudioListener* l) { std::erase(Enabled(), l); }
} // namespace

AudioListener::~AudioListener() { Remove(this); }

void AudioListener::setVolume(float v)
{
    // std::clamp would let a NaN through, since both of its comparisons are false for one.
    if (!std::isnan(v)) // a NaN keeps the volume it had
        TheAudioState().listenerVolume = std::clamp(v, 0.f, 1.f);
}

float AudioListener::volume() { return TheAudioState().listenerVolume; }
bool AudioListener::pause() { return TheAudioState().listenerPause; }
void AudioListener::setPause(bool paused) { TheAudioState().listenerPause = paused; }

void AudioListener::ResetGlobals()
{
    TheAudioState().listenerVolume = 1.f;
    TheAudioState().listenerPause = false;
}

AudioListener* AudioListener::Current() { return Enabled().empty() ? nullptr : Enabled().back(); }

void AudioListener::OnEnable()
{
    // Removing first keeps a listener in the list once and moves it to the back.
    Remove(this);
    Enabled().push_back(this);
}

void AudioListener::OnDisable() { Remove(this); }

} // namespace Platform
