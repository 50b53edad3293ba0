/*
 * Awake copies the component's own player into a process-wide map unless the name is taken. Both
 * play calls then look the name up in that map and never touch m_SoundPlayer, so a play before
 * Awake is silent unless another component has registered the name.
 */
#include "framework/audio/EffectAudio.h"

#include "platform/scene/GameObject.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(EffectAudio, Platform::Behaviour)
void EffectAudio::RegisterType(Platform::TypeBuilder<EffectAudio>& t)
{
    t.Field("m_EffectName", &EffectAudio::m_EffectName);
    t.Field("m_SoundPlayer", &EffectAudio::m_SoundPlayer);
    t.Method("PlayAudio3D", [](EffectAudio& e) { e.PlayAudio3D(1.f); });
    t.Method("PlayAudio2D", [](EffectAudio& e) { e.PlayAudio2D(1.f); });
}

EffectAudio::Registry& EffectAudio::SOUND_PLAYERS()
{
    static auto* registry = new Registry(); // lives for the whole run
    return *registry;
}

SoundPlayer* EffectAudio::Registered(const std::string& name)
{
    auto it = SOUND_PLAYERS().find(name);
    return it == SOUND_PLAYERS().end() ? nullptr : it->second.get();
}

void EffectAudio::Awake()
{
    // The test protects the first entry: assigning without it would swap the player under
    // components that already use it and lose its last-clip state.
    if (!SOUND_PLAYERS().count(m_EffectName))
        SOUND_PLAYERS()[m_EffectName] = std::make_shared<SoundPlayer>(m_SoundPlayer);
}

void EffectAudio::PlayAudio3D(float volume)
{
    if (SoundPlayer* player = Registered(m_EffectName))
        player->PlayAtPosition(ItemSelection::Method::RandomExcludeLast, transform()->position(), volume);
}

void EffectAudio::PlayAudio2D(float volume)
{
    if (SoundPlayer* player = Registered(m_EffectName))
        player->Play2D(ItemSelection::Method::RandomExcludeLast, volume);
}

} // namespace Ordvane
