#pragma once
// A medkit or bandage in the hands: taken out by the heals manager, it plays its use animation,
// gives the player a random amount of health after the animation's delay and then ends the
// player's Healing, which uses it up and brings the previous item back. One heal per object.
#include "framework/equipment/types/EquipmentItem.h"

namespace Ordvane {

class HealingItem final : public EquipmentItem {
    HH_COMPONENT(HealingItem)
public:
    struct HealingSettings {
        HH_RECORD_TYPE(HealingSettings);
        float HealTime = 1.f;         // authored length of the use; the heal does not read it
        float UseAnimSpeed = 1.f;     // animation speed; scales the delays below (<= 0 counts as 1)
        float GiveHealthDelay = 1.f;  // seconds at speed 1 from taking out to the health arriving
        float MinHealingAmount = 20.f;
        float MaxHealingAmount = 30.f;
    };

    void Awake() override;
    // Starts the heal (the base wield is not used: the heal is the whole use of the item).
    void Wield(const std::shared_ptr<SaveableItem>& item) override;
    // Nothing: no put-away sound, force or animation after a heal.
    void Unwield() override {}

    bool IsHealing() const { return m_IsHealing; }

private:
    Platform::Routine Heal();
    float Speed() const { return m_HealingSettings.UseAnimSpeed > 0.f ? m_HealingSettings.UseAnimSpeed : 1.f; }

    HealingSettings m_HealingSettings;
    std::vector<DelayedCameraForce> m_HealingCameraForces;
    std::vector<DelayedSound> m_HealingAudio;
    bool m_IsHealing = false;
};

} // namespace Ordvane
