/*
 * Runs a heal as a temporary swap of the equipped item, driven by callbacks that Install puts on
 * the player. TryStart_Healing equips the healing item and remembers what was held before;
 * OnStop_Healing uses up one unit and equips the remembered item. Abort handles an early end by
 * setting m_Aborted and forcing the stop, so the same listener clears the state without using
 * anything up. A non-null m_HealingItem marks a heal in progress, which is how
 * OnChanged_EquippedItem recognises an interruption.
 */
#include "framework/equipment/core/HealsManager.h"

#include "framework/core/Player.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/SaveableItem.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(HealsManager, PlayerComponent)
void HealsManager::RegisterType(Platform::TypeBuilder<HealsManager>& t)
{
    t.Field("m_HealsContainerName", &HealsManager::m_HealsContainerName);
    t.Field("m_HealWhileRunning", &HealsManager::m_HealWhileRunning);
    t.Field("m_HealWithMaxHealth", &HealsManager::m_HealWithMaxHealth);
}

void HealsManager::Awake() { Install(); }
void HealsManager::OnEntityStart() { Install(); }

void HealsManager::Install()
{
    Ordvane::Player* player = Player();
    // Both Awake and OnEntityStart come here. The second call returns if the callbacks are already
    // on this player, and does the work if there was no player the first time.
    if (!player || m_InstalledOn == player)
        return;
    m_InstalledOn = player;
    player->Healing.AddStartTryer(this, &HealsManager::TryStart_Healing);
    player->Healing.AddStopListener<&HealsManager::OnStop_Healing>(this);
    player->EquippedItem.AddChangeListener<&HealsManager::OnChanged_EquippedItem>(this);
    player->Death.AddListener<&HealsManager::On_Death>(this);
}

void HealsManager::OnDestroy()
{
    // Uses the remembered player, not Player(), so the callbacks come off the object they were put
    // on.
    Ordvane::Player* player = m_InstalledOn.get();
    if (!player)
        return;
    player->Healing.AddStartTryer(nullptr);
    player->Healing.RemoveStopListener<&HealsManager::OnStop_Healing>(this);
    player->EquippedItem.RemoveChangeListener<&HealsManager::OnChanged_EquippedItem>(this);
    player->Death.RemoveListener<&HealsManager::On_Death>(this);
    m_InstalledOn = nullptr;
}

Ordvane::Inventory* HealsManager::FindInventory()
{
    Ordvane::Player* player = Player();
    if (!player)
        return nullptr;
    if (Ordvane::Inventory* inventory = player->Inventory())
        return inventory;
    return player->GetComponentInChildren<Ordvane::Inventory>(true);
}

std::shared_ptr<SaveableItem> HealsManager::GetHealingItem()
{
    Ordvane::Inventory* inventory = FindInventory();
    // The Storage flag matters here because OnStop_Healing removes the used unit from containers
    // with that flag.
    if (!inventory || !inventory->HasContainerWithFlags(ItemContainerFlags::Storage))
        return nullptr;
    ItemContainer* container = inventory->GetContainerWithName(m_HealsContainerName);
    if (!container)
        return nullptr;
    for (const auto& slot : *container)
        if (slot->HasItem())
            return slot->Item();
    return nullptr;
}

int HealsManager::HealsLeft()
{
    Ordvane::Inventory* inventory = FindInventory();
    ItemContainer* container = inventory ? inventory->GetContainerWithName(m_HealsContainerName) : nullptr;
    // Adds up stack sizes, not slots: stacks of 3 and 2 give 5.
    int count = 0;
    if (container)
        for (const auto& slot : *container)
            if (slot->HasItem())
                count += slot->Item()->CurrentStackSize();
    return count;
}

bool HealsManager::TryStart_Healing()
{
    Ordvane::Player* player = Player();
    if (!player)
        return false;
    if (player->Run.Active() && !m_HealWhileRunning)
        return false;
    if (player->Health.Get() >= 100.f && !m_HealWithMaxHealth)
        return false;
    if (player->Healing.Active())
        return false;
    std::shared_ptr<SaveableItem> item = GetHealingItem();
    if (!item)
        return false;

    // Reload and aim are stopped after the checks above, so a heal refused by one of those leaves
    // both running.
    if (player->Reload.Active())
        player->Reload.ForceStop();
    if (player->Aim.Active())
        player->Aim.ForceStop();
    // Must be read before the equip attempt, which replaces the equipped item.
    std::shared_ptr<SaveableItem> previous = player->EquippedItem.Get();
    // A refused equip would leave Healing running with nothing to end it.
    if (!player->EquipItem.Try(item, false))
        return false;
    // Stored after the equip has succeeded. A change event raised during the equip then finds
    // m_HealingItem empty and does not abort the heal that is just starting.
    m_HealingItem = std::move(item);
    m_PreviousItem = std::move(previous);
    m_Aborted = false;
    return true;
}

void HealsManager::OnStop_Healing()
{
    // The state moves into locals first, so equipped-item changes caused by the removal or the
    // equip below find m_HealingItem empty and do not lead to Abort.
    std::shared_ptr<SaveableItem> healed = std::move(m_HealingItem);
    std::shared_ptr<SaveableItem> previous = std::move(m_PreviousItem);
    const bool aborted = m_Aborted;
    m_Aborted = false;
    Ordvane::Player* player = Player();
    if (!player || !healed || aborted)
        return;
    if (Ordvane::Inventory* inventory = FindInventory())
        inventory->RemoveItems(healed->Name(), 1, ItemContainerFlags::Storage);
    player->EquipItem.Try(previous, false);
}

void HealsManager::Abort()
{
    Ordvane::Player* player = Player();
    if (!player || !player->Healing.Active())
        return;
    // Copies are needed because OnStop_Healing moves both members out when the heal stops.
    std::shared_ptr<SaveableItem> healing = m_HealingItem;
    std::shared_ptr<SaveableItem> previous = m_PreviousItem;
    // Has to be set before the stop, since OnStop_Healing reads it to skip the removal and the
    // switch back.
    m_Aborted = true;
    player->Healing.ForceStop();
    // Still holding the healing item (death): put it away, or it could not be taken out for the
    // next heal. The previous item only when it is still carried.
    if (healing && player->EquippedItem.Get() == healing) {
        Ordvane::Inventory* inventory = FindInventory();
        const bool carried = previous && inventory && inventory->GetItemSlot(previous);
        player->EquipItem.Try(carried ? previous : nullptr, false);
    }
}

// Empty hands count as well: a null item differs from m_HealingItem and ends the heal.
void HealsManager::OnChanged_EquippedItem(const std::shared_ptr<SaveableItem>& item)
{
    // The healing item was put away or destroyed while healing.
    if (m_HealingItem && item != m_HealingItem)
        Abort();
}

// Without a running heal, Abort returns at once.
void HealsManager::On_Death() { Abort(); }

} // namespace Ordvane
