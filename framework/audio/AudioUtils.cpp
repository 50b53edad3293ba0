/*
 * Plays positionless sounds through one shared source, builds sources for other components and
 * runs volume fades as coroutines. A fade request cancels the fade on the same source, records a
 * new entry in m_LevelSetters and starts Fade, which removes that entry when it ends. A generation
 * number ties each entry to its coroutine, so the map holds at most one fade per source.
 */
#include "framework/audio/AudioUtils.h"

#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"

#include <cmath>

namespace Ordvane {

HH_REGISTER_COMPONENT(AudioUtils, Platform::Behaviour)
void AudioUtils::RegisterType(Platform::TypeBuilder<AudioUtils>& t)
{
    t.Field("m_2DAudioSource", &AudioUtils::m_2DAudioSource);
}

void AudioUtils::Play2D(const Platform::AudioClipPtr& clip, float volume)
{
    if (Platform::AudioSource* source = m_2DAudioSource.get())
        source->PlayOneShot(clip, volume);
}

Platform::AudioSource* AudioUtils::CreateAudioSource(const std::string& name, Platform::Transform* parent,
                                                     const Platform::Vector3& localPosition, bool is2D,
                                                     float startVolume, float minDistance)
{
    Platform::GameObject* go = Platform::GameObject::Create(name, gameObject()->scene());
    if (parent)
        go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(localPosition);
    auto* source = go->AddComponent<Platform::AudioSource>();
    source->setVolume(startVolume);
    source->setSpatialBlend(is2D ? 0.f : 1.f);
    source->setMinDistance(minDistance);
    return source;
}

void AudioUtils::LerpVolumeOverTime(Platform::AudioSource* audioSource, float targetVolume, float speed)
{
    if (!audioSource)
        return;
    const uint64_t key = audioSource->GetInstanceID();
    if (auto it = m_LevelSetters.find(key); it != m_LevelSetters.end()) {
        StopCoroutine(it->second.routine);
        m_LevelSetters.erase(it);
    }
    // The entry must exist before StartCoroutine: a source already within 0.01 of its target
    // finishes inside that call, and Fade has to find the entry to erase it.
    const uint64_t generation = ++m_NextGeneration;
    m_LevelSetters[key] = {Platform::RoutineHandle{}, generation};
    Platform::RoutineHandle handle = StartCoroutine(Fade(audioSource, targetVolume, speed, key, generation));
    // The fade may already have finished inside StartCoroutine and removed its entry.
    if (auto it = m_LevelSetters.find(key); it != m_LevelSetters.end() && it->second.generation == generation)
        it->second.routine = handle;
}

bool AudioUtils::IsFading(const Platform::AudioSource* audioSource) const
{
    return audioSource && m_LevelSetters.count(audioSource->GetInstanceID()) != 0;
}

Platform::Routine AudioUtils::Fade(Platform::Ref<Platform::AudioSource> source, float target, float speed, uint64_t key,
                                   uint64_t generation)
{
    // The Ref is tested again after each wait because the source can be destroyed between frames.
    // From volume 1 to target 0 at speed 2, a 0.1 s frame moves 0.2, so five steps arrive.
    while (source && std::fabs(source->volume() - target) > 0.01f) {
        source->setVolume(Platform::Math::MoveTowards(source->volume(), target, Platform::Time::deltaTime() * speed));
        co_await Platform::NextFrame();
    }
    if (Platform::AudioSource* s = source.get()) {
        s->setVolume(target); // the loop stops within 0.01: land on the target
        if (s->volume() == 0.f)
            s->Stop();
    }
    // Runs for a destroyed source too, which is why the key is passed in rather than read from it.
    if (auto it = m_LevelSetters.find(key); it != m_LevelSetters.end() && it->second.generation == generation)
        m_LevelSetters.erase(it);
}

} // namespace Ordvane
