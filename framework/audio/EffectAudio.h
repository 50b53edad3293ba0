#pragma once
// Registers a sound player under a name for the whole run, so animation events and scene
// call-backs can play shared sounds by name ("PlayAudio3D", "PlayAudio2D", at volume 1).
// The first component awake with a name wins; later ones with that name play its sounds.
#include "framework/audio/SoundPlayer.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Ordvane {

class EffectAudio final : public Platform::Behaviour {
    HH_COMPONENT(EffectAudio)
public:
    void Awake() override;

    // The registered player at this object's position (RandomExcludeLast).
    void PlayAudio3D(float volume);
    // The registered player through the 2D source.
    void PlayAudio2D(float volume);

    // The player registered under `name`, or null. The registry is never cleared, also across
    // scene loads; it keeps its own copy of each player, so it outlives the object that gave it.
    static SoundPlayer* Registered(const std::string& name);

private:
    using Registry = std::unordered_map<std::string, std::shared_ptr<SoundPlayer>>;
    static Registry& SOUND_PLAYERS();

    std::string m_EffectName;
    SoundPlayer m_SoundPlayer;
};

} // namespace Ordvane
