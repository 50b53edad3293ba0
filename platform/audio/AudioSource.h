#pragma once
// A component that plays audio clips at its object's position. The source is a logical voice:
// its state and timing run on the game clock whether or not a sound device is open, and the
// audio system (AudioSystem) lends it one of the device's few real voices only while it is
// among the loudest sounds playing. One-shots overlap on the same source, each with a voice of
// its own, and share the source's volume, pitch and position.
//
// Timing: a sound advances by the frame's scaled delta × pitch at the start of every frame
// (before Update); it stops at the clip's end unless it loops. Pause (per source or the global
// AudioListener pause) holds its time. Main thread only.
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Platform {

enum class AudioRolloffMode : int32_t {
    Logarithmic = 0, // gain = minDistance / distance, distance clamped to min..max
    Linear = 1,      // 1 at minDistance falling to 0 at maxDistance
};

class AudioSource final : public Behaviour {
    HH_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    ~AudioSource() override;

    // Plays `clip` once at `position` (3D, `volume` 0..1) from a new object named
    // "One shot audio", destroyed at the end of the frame in which the clip ends. Returns that
    // source (null for a null clip), which callers may adjust before the next frame.
    static AudioSource* PlayClipAtPoint(const AudioClipPtr& clip, const Vector3& position, float volume = 1.f);

    const AudioClipPtr& clip() const { return m_Clip; }
    // Changing the clip stops the sound playing from the old one (one-shots continue).
    void setClip(AudioClipPtr clip);
    float volume() const { return m_Volume; }
    void setVolume(float v);       // clamped 0..1
    float pitch() const { return m_Pitch; }
    void setPitch(float p);        // clamped 0..3; also the playback rate of every sound here
    bool loop() const { return m_Loop; }
    void setLoop(bool loop) { m_Loop = loop; }
    bool playOnAwake() const { return m_PlayOnAwake; }
    void setPlayOnAwake(bool v) { m_PlayOnAwake = v; }
    float spatialBlend() const { return m_SpatialBlend; }
    void setSpatialBlend(float b); // clamped 0 (2D, no attenuation or panning) .. 1 (3D)
    float minDistance() const { return m_MinDistance; }
    void setMinDistance(float d);  // metres, >= 0: full volume up to here
    float maxDistance() const { return m_MaxDistance; }
    void setMaxDistance(float d);  // metres, >= 0: attenuation stops here (linear: silent)
    AudioRolloffMode rolloffMode() const { return m_RolloffMode; }
    void setRolloffMode(AudioRolloffMode m) { m_RolloffMode = m; }
    bool mute() const { return m_Mute; } // muted sounds keep playing silently
    void setMute(bool m) { m_Mute = m; }
    bool ignoreListenerPause() const { return m_IgnoreListenerPause; } // menu sounds during pause
    void setIgnoreListenerPause(bool v) { m_IgnoreListenerPause = v; }
    bool music() const { return m_Music; }
    void setMusic(bool v) { m_Music = v; }

    // Plays the clip from the start (restarting it when it already plays). Needs the source
    // active and enabled: otherwise a warning and nothing.
    void Play();
    // Plays `clip` once over whatever else this source plays, at volume × `volumeScale`
    // (volumeScale >= 0). A null clip logs a warning.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);
    // Stops the clip and every one-shot.
    void Stop();
    // Holds every sound of this source where it is until UnPause (or Play/Stop).
    void Pause();
    void UnPause();

    // True while the clip or any one-shot sounds and the source is not paused.
    bool isPlaying() const;
    bool isPaused() const { return m_Paused; }
    // Seconds into the clip (0 when it is not playing). Setting it seeks, clamped to the clip.
    float time() const { return m_Main.active ? m_Main.time : 0.f; }
    void setTime(float seconds);

    // What sounds now (not held by a pause): the clip first if it plays, then the one-shots in
    // start order. For displays and tests.
    struct PlayingSound {
        AudioClipPtr clip;
        float volumeScale = 1.f; // one-shot scale (1 for the clip)
        float time = 0.f;        // seconds in
        bool oneShot = false;
    };
    std::vector<PlayingSound> playingSounds() const;

    // Sounds of this source holding a device voice after the last frame's assignment (the rest
    // play virtually). Counted headless as well.
    int voiceCount() const;
    // Gain the mixer gives a sound of volume scale 1 with the listener at `listenerPosition`:
    // volume × distance attenuation blended by spatialBlend; 0 when muted.
    float EstimatedGain(const Vector3& listenerPosition) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    // One sounding clip: the source's own clip or a one-shot.
    struct Playback {
        AudioClipPtr clip;
        float time = 0.f;        // seconds into the clip
        float volumeScale = 1.f; // one-shots: their scale; the source's clip: 1
        uint64_t id = 0;         // unique per start, for stable voice ordering
        int voice = -1;          // slot in the voice pool, -1 while virtual
        bool active = false;
        bool seek = false;       // time jumped: the device voice must follow
    };
    // Called by AudioSystem at the start of the frame: moves time on, ends finished sounds.
    void Advance(float deltaTime);
    void End(Playback& p);
    static uint64_t NextPlaybackId();

    AudioClipPtr m_Clip;
    float m_Volume = 1.f;
    float m_Pitch = 1.f;
    bool m_Loop = false;
    bool m_PlayOnAwake = true;
    float m_SpatialBlend = 0.f;
    float m_MinDistance = 1.f;
    float m_MaxDistance = 500.f;
    AudioRolloffMode m_RolloffMode = AudioRolloffMode::Logarithmic;
    bool m_Mute = false;
    bool m_IgnoreListenerPause = false;
    bool m_Music = false; // follows the music volume (Audio::SetMusicVolume), else the effects volume

    Playback m_Main;
    std::vector<Playback> m_OneShots;
    bool m_Paused = false;
    bool m_DestroyWhenDone = false; // PlayClipAtPoint's temporary object
    bool m_Registered = false;      // in AudioSystem's list
};

} // namespace Platform

namespace Platform {
HH_ENUM_NAMES(Platform::AudioRolloffMode, "Logarithmic", "Linear");
}
