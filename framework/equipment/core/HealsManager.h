#pragma once
// Answers the player's Healing activity: a heal takes out the first item of the healing
// container, and when it ends one unit of that item is used up and the previous item is taken
// out again. A heal that is cut short (the healing item put away or destroyed, or death) ends at
// once, uses up nothing and takes nothing out.
#include "framework/core/LivingEntityComponent.h"

#include <memory>
#include <string>

namespace Ordvane {

class Inventory;
class SaveableItem;

class HealsManager : public PlayerComponent {
    HH_COMPONENT(HealsManager)
public:
    void Awake() override;
    void OnEntityStart() override;
    void OnDestroy() override;

    // Start tryer of Healing: refused while running (unless allowed), at full health (unless
    // allowed), while already healing, without a healing item, or when equipping it is refused.
    bool TryStart_Healing();
    // Stop listener of Healing.
    void OnStop_Healing();
    // The item of the first non-empty slot of the healing container, or null.
    std::shared_ptr<SaveableItem> GetHealingItem();
    // Units of every item in the healing container (what heals are left); 0 without one.
    int HealsLeft();

protected:
    void Install();
    Ordvane::Inventory* FindInventory();
    void OnChanged_EquippedItem(const std::shared_ptr<SaveableItem>& item);
    void On_Death();
    void Abort();

    // Data -------------------------------------------------------------------------------------
    std::string m_HealsContainerName = "Backpack";
    bool m_HealWhileRunning = false;
    bool m_HealWithMaxHealth = false;

    // Run-time state ---------------------------------------------------------------------------
    std::shared_ptr<SaveableItem> m_HealingItem;  // taken out for the running heal
    std::shared_ptr<SaveableItem> m_PreviousItem; // held before it, taken out again afterwards
    bool m_Aborted = false;
    Platform::Ref<Ordvane::Player> m_InstalledOn;
};

} // namespace Ordvane
