#pragma once
// Walk-in scares. The first time the player's capsule (an object named "Player") enters the
// trigger on this object, the trigger switches off (each scare plays once) and m_Sound plays once
// at this object's place; TriggerAnimSound also plays the object's single-clip Animation (a door
// that slams, a figure that shows itself). m_Caption, when set, goes to the captions as a sound
// cue. Played() counts the scares of the run for the run report ("scares_played").
#include "platform/audio/AudioClip.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace HollowHouse {

class TriggerSound : public Platform::Behaviour {
    HH_COMPONENT(TriggerSound)
public:
    void OnTriggerEnter(Platform::Collider* other) override;
    void Awake() override;

    static int Played();

protected:
    // True when `other` is the player and the scare has not played yet (the collider is then off).
    bool Claim(Platform::Collider* other);
    void PlaySound();

    Platform::AudioClipPtr m_Sound;
    float m_Volume = 1.f;
    std::string m_Caption;
};

class TriggerAnimSound final : public TriggerSound {
    HH_COMPONENT(TriggerAnimSound)
public:
    void OnTriggerEnter(Platform::Collider* other) override;
};

} // namespace HollowHouse
