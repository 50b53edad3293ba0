/*
 * Picks a clip, draws a new random volume and hands both to an audio source; an empty clip list
 * ends a play before either step. The chosen index stays in the record, so copies remember their
 * own last clip while users of one shared instance share it.
 */
#include "framework/audio/SoundPlayer.h"

#include "framework/audio/AudioUtils.h"
#include "platform/math/Random.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::SoundPlayer, RegisterSoundPlayerFields)
{
    r.Field("m_Clips", &SoundPlayer::m_Clips);
    r.Field("m_VolumeRange", &SoundPlayer::m_VolumeRange).Range(0, 1).Unit("fraction");
    r.Field("m_PitchRange", &SoundPlayer::m_PitchRange).Range(0.5, 1.5).Unit("factor");
    r.Field("m_VolumeMultiplier", &SoundPlayer::m_VolumeMultiplier).Range(0, 1).Unit("fraction");
    r.Field("m_LastClipPlayed", &SoundPlayer::m_LastClipPlayed).Unbounded("selection state, checked against the clips (-1: none yet)");
}

Platform::AudioClipPtr SoundPlayer::Select(ItemSelection::Method method)
{
    const int count = m_Clips.Count();
    // A fresh -1 becomes count - 1: with 4 clips, the selection starts as if clip 3 had just
    // played. Callers rule out an empty list first.
    if (m_LastClipPlayed < 0 || m_LastClipPlayed >= count)
        m_LastClipPlayed = count - 1;
    return ItemSelection::Select(m_Clips.List(), m_LastClipPlayed, method);
}

float SoundPlayer::GetVolume() const
{
    // With a range of 0.5 to 0.75 and a multiplier of 0.8 the result lies between 0.4 and 0.6.
    return Platform::Random::Range(m_VolumeRange.x, m_VolumeRange.y) * m_VolumeMultiplier;
}

void SoundPlayer::Play(ItemSelection::Method selectionMethod, Platform::AudioSource* audioSource, float volume)
{
    if (!audioSource || m_Clips.Count() == 0)
        return;
    Platform::AudioClipPtr clip = Select(selectionMethod);
    const float v = GetVolume() * volume;
    audioSource->setPitch(Platform::Random::Range(m_PitchRange.x, m_PitchRange.y));
    audioSource->PlayOneShot(clip, v);
}

void SoundPlayer::PlayAtPosition(ItemSelection::Method selectionMethod, const Platform::Vector3& position, float volume)
{
    if (m_Clips.Count() == 0)
        return;
    Platform::AudioClipPtr clip = Select(selectionMethod);
    Platform::AudioSource::PlayClipAtPoint(clip, position, GetVolume() * volume);
}

void SoundPlayer::Play2D(ItemSelection::Method selectionMethod, float volume)
{
    if (m_Clips.Count() == 0)
        return;
    Platform::AudioClipPtr clip = Select(selectionMethod);
    const float v = GetVolume() * volume;
    if (AudioUtils* utils = AudioUtils::Instance())
        utils->Play2D(clip, v);
}

} // namespace Ordvane
