#pragma once
// A sound described in scene data: interchangeable clips with a random volume and pitch. One
// play picks a clip (never the same twice in a row with RandomExcludeLast) and plays it once
// through a given source, at a world position, or through the scene's 2D source. A record:
// components hold it by value as a field ("m_HurtAudio": {"m_Clips": [...], ...}).
#include "framework/audio/AudioClipList.h"
#include "framework/probabilities/ItemSelection.h"
#include "platform/audio/AudioSource.h"

namespace Ordvane {

class SoundPlayer {
public:
    HH_RECORD_TYPE(SoundPlayer);

    // One-shot through `audioSource` at random volume × multiplier × `volume`; sets the source's
    // pitch to a random value in the pitch range first (it stays on the source for later sounds).
    // Nothing without a source or clips.
    void Play(ItemSelection::Method selectionMethod, Platform::AudioSource* audioSource, float volume = 1.f);
    void Play(Platform::AudioSource* audioSource, float volume = 1.f)
    {
        Play(ItemSelection::Method::RandomExcludeLast, audioSource, volume);
    }
    // One-shot at `position` from a temporary 3D source at pitch 1.
    void PlayAtPosition(ItemSelection::Method selectionMethod, const Platform::Vector3& position, float volume = 1.f);
    // One-shot through AudioUtils' 2D source (nothing without AudioUtils or its source); the pitch
    // is left as it is.
    void Play2D(ItemSelection::Method selectionMethod, float volume = 1.f);

    // A fresh random factor in the volume range × the multiplier.
    float GetVolume() const;
    int ClipCount() const { return m_Clips.Count(); }
    // A member-wise copy (the clips themselves are shared).
    SoundPlayer Clone() const { return *this; }

    // Data -----------------------------------------------------------------------------------
    AudioClipList m_Clips;                       // in editor order (selection may reorder)
    Platform::Vector2 m_VolumeRange{0.5f, 0.75f}; // min, max of the random volume; 0..1
    Platform::Vector2 m_PitchRange{0.9f, 1.1f};   // min, max of the random pitch; 0.5..1.5
    float m_VolumeMultiplier = 1.f;               // 0..1
    int m_LastClipPlayed = -1;                    // index chosen last (selection state)

private:
    // Brings m_LastClipPlayed into 0..count-1 (negative or stale after an edit of the list)
    // and picks a clip.
    Platform::AudioClipPtr Select(ItemSelection::Method method);
};

} // namespace Ordvane
