#pragma once
// A named, fixed-size row of slots of one kind (ItemContainerFlags), with an optional filter by
// category and by required properties. The units of one item kind a container holds are limited
// to that item's stack size, over all its slots. Created by an Inventory from a
// ContainerGenerator and owned by it (shared with views); slots live as long as the container.
#include "framework/events/Message.h"
#include "framework/inventory/AddResult.h"
#include "framework/inventory/ItemContainerFlags.h"
#include "framework/inventory/ItemSlot.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ordvane {

class ItemData;

class ItemContainer {
public:
    // Index of the slot the player selected; written by the holster selection and the item
    // wheel, read when a single item is added. Not clamped here.
    int SelectedSlot = 0;
    // Relays the Changed of any of its slots, with that slot.
    Message<ItemSlot*> Changed;

    // `size` empty slots (negative counts as 0). Null or empty `validCategories` allows every
    // category; null `requiredProperties` requires none.
    ItemContainer(std::string name, int size, ItemContainerFlags flag,
                  std::vector<std::string> validCategories = {}, std::vector<std::string> requiredProperties = {});
    ~ItemContainer();
    ItemContainer(const ItemContainer&) = delete;
    ItemContainer& operator=(const ItemContainer&) = delete;

    const std::string& Name() const { return m_Name; }
    ItemContainerFlags Flag() const { return m_Flag; }
    int Count() const { return static_cast<int>(m_Slots.size()); }
    ItemSlot& operator[](int index) { return *m_Slots[static_cast<size_t>(index)]; }
    const ItemSlot& operator[](int index) const { return *m_Slots[static_cast<size_t>(index)]; }
    ItemSlot* Slot(int index) { return index >= 0 && index < Count() ? m_Slots[static_cast<size_t>(index)].get() : nullptr; }
    const std::vector<std::string>& ValidCategories() const { return m_ValidCategories; }
    const std::vector<std::string>& RequiredProperties() const { return m_RequiredProperties; }
    bool IsExpanded() const { return m_IsExpanded; }
    void SetIsExpanded(bool expanded) { m_IsExpanded = expanded; }

    // Units of `itemData` added, up to the container's limit for that item; 0 for a null or
    // refused template or an amount below 1. The first empty slot or slot already holding the
    // item takes the units; new instances carry clones of `customProperties` (or the template's).
    int AddItem(const ItemData* itemData, int amount, const ItemPropertyList* customProperties = nullptr);
    // The same by name through the default database; 0 when the name is unknown.
    int AddItem(std::string_view name, int amount, const ItemPropertyList* customProperties = nullptr);
    // Offers an instance. A single unit is placed itself (the selected slot when empty, else the
    // first empty one). A stack is added unit-wise as its template's units, and whatever did not
    // fit stays in `item` (its count lowered to the rest).
    AddResult AddItem(const std::shared_ptr<SaveableItem>& item);

    // Units of `name` removed, slots in order, at most `amount`; 0 for an amount below 1.
    int RemoveItem(std::string_view name, int amount);
    // Empties the first slot holding this very instance.
    bool RemoveItem(const std::shared_ptr<SaveableItem>& item);
    bool ContainsItem(const std::shared_ptr<SaveableItem>& item) const { return GetPositionOfItem(item) >= 0; }
    // Sum of the stack counts of the slots holding items of that name.
    int GetItemCount(std::string_view name) const;
    bool AllowsItem(const ItemData* itemData) const;
    bool AllowsItem(const std::shared_ptr<SaveableItem>& item) const;
    // Index of the first slot holding this very instance, or -1.
    int GetPositionOfItem(const std::shared_ptr<SaveableItem>& item) const;
    // Every slot holds an item (a container without slots is full).
    bool ContainerIsFull() const;
    // Units added to `slot`: 0 when it holds another item; its stack grows when it holds this
    // one; an empty slot receives a new instance of min(amount, stack size) units.
    static int AddToSlot(ItemSlot& slot, const ItemData& itemData, int amount, const ItemPropertyList* customProperties);

    auto begin() const { return m_Slots.begin(); }
    auto end() const { return m_Slots.end(); }

private:
    void OnSlotChanged(ItemSlot* const& slot);
    bool CategoryAllowed(const std::string& category) const;

    std::string m_Name;
    ItemContainerFlags m_Flag;
    std::vector<std::unique_ptr<ItemSlot>> m_Slots;
    std::vector<std::string> m_ValidCategories;
    std::vector<std::string> m_RequiredProperties;
    bool m_IsExpanded = true; // offered to views; nothing in the game reads it
};

} // namespace Ordvane
