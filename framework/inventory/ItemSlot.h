#pragma once
// One place in a container, holding at most one item instance. It relays its item's property and
// stack changes as its own Changed. Filters and stack limits are the container's business.
#include "framework/events/Message.h"
#include "framework/inventory/SaveableItem.h"

#include <memory>

namespace Ordvane {

class ItemSlot {
public:
    // Sent with this slot when its item is set, or its item's stack or a property changes.
    Message<ItemSlot*> Changed;

    ItemSlot() = default;
    ~ItemSlot();
    ItemSlot(const ItemSlot&) = delete;
    ItemSlot& operator=(const ItemSlot&) = delete;

    const std::shared_ptr<SaveableItem>& Item() const { return m_Item; }
    bool HasItem() const { return m_Item != nullptr; }

    // Holds `item` (null empties the slot), then sends Changed. No test is made here.
    void SetItem(std::shared_ptr<SaveableItem> item);
    // Units added to the item's stack, up to its stack size; 0 for an empty slot, a template
    // whose stack size is below 2, or an amount below 1.
    int AddToStack(int amount);
    // Units removed; taking all of them empties the slot. 0 for an empty slot or an amount
    // below 1, so a negative amount never raises the count.
    int RemoveFromStack(int amount);

private:
    void OnItemStackChanged() { Changed.Send(this); }
    void OnItemPropertyChanged(ItemProperty::Value* const&) { Changed.Send(this); }
    void Unlisten();

    std::shared_ptr<SaveableItem> m_Item;
};

} // namespace Ordvane
