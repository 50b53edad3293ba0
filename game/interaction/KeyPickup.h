#pragma once
// On a door key, access card or special key lying in the house. The game flow counts a pickup
// and deactivates the object; when that object is the one the flow remembers, this forgets it
// at once (name, object and prompt), so a second press of the interact button, before the ray
// looks again, collects nothing, and plays the pickup sound where the item lay.
#include "framework/audio/SoundPlayer.h"
#include "platform/scene/GameObject.h"

namespace HollowHouse {

class KeyPickup : public Platform::Behaviour {
    HH_COMPONENT(KeyPickup)
public:
    Ordvane::SoundPlayer pickupSound;

    // Runs inside the deactivation, i.e. during the game flow's interaction dispatch.
    void OnDisable() override;
};

} // namespace HollowHouse
