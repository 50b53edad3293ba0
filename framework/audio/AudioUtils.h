#pragma once
// The scene's audio service: owns the one 2D source for sounds without position, makes audio
// sources for other components, fades source volumes, and holds the latest gunshot.
#include "framework/core/Singleton.h"
#include "framework/events/Value.h"
#include "platform/audio/AudioSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Ordvane {

class Gunshot; // position and shooter of a shot (firearms)

class AudioUtils final : public Singleton<AudioUtils> {
    HH_COMPONENT(AudioUtils)
public:
    // The latest gunshot heard; nothing in the game sets it yet, so it stays null.
    Value<std::shared_ptr<Gunshot>> LastGunshot;

    // One-shot of `clip` at `volume` through the 2D source; nothing without that source.
    void Play2D(const Platform::AudioClipPtr& clip, float volume);
    // A new object `name` under `parent` (null: scene root) at `localPosition` with an audio
    // source at `startVolume`, spatial blend 0 when `is2D` else 1, and `minDistance` metres.
    Platform::AudioSource* CreateAudioSource(const std::string& name, Platform::Transform* parent,
                                             const Platform::Vector3& localPosition, bool is2D, float startVolume,
                                             float minDistance);
    // Fades the source's volume toward `targetVolume` (0..1) by at most `speed` per second, one
    // step per frame, replacing a fade already running on it. The fade ends within 0.01 of the
    // target and then lands exactly on it; a fade that lands on 0 stops the source.
    void LerpVolumeOverTime(Platform::AudioSource* audioSource, float targetVolume, float speed);

    // True while a fade runs on `audioSource`.
    bool IsFading(const Platform::AudioSource* audioSource) const;
    size_t RunningFades() const { return m_LevelSetters.size(); }

    Platform::AudioSource* TwoDAudioSource() const { return m_2DAudioSource.get(); }

private:
    struct LevelSetter {
        Platform::RoutineHandle routine;
        uint64_t generation = 0; // which fade owns the entry (a finished one must not erase a newer)
    };
    Platform::Routine Fade(Platform::Ref<Platform::AudioSource> source, float target, float speed, uint64_t key,
                           uint64_t generation);

    Platform::Ref<Platform::AudioSource> m_2DAudioSource;
    // Running fades by the instance id of their source (ids stay valid after the source dies).
    std::unordered_map<uint64_t, LevelSetter> m_LevelSetters;
    uint64_t m_NextGeneration = 0;
};

} // namespace Ordvane
