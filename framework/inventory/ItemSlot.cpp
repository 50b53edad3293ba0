/*
 * Holds an item instance and keeps this slot's listeners on it, so that a change in the item comes
 * out as the slot's Changed. SetItem moves the listeners from the old item to the new; the stack
 * methods change the count through the item.
 */
#include "framework/inventory/ItemSlot.h"

#include "framework/inventory/ItemData.h"

#include <algorithm>

namespace Ordvane {

ItemSlot::~ItemSlot() { Unlisten(); }

void ItemSlot::Unlisten()
{
    if (!m_Item)
        return;
    m_Item->PropertyChanged.RemoveListener<&ItemSlot::OnItemPropertyChanged>(this);
    m_Item->StackChanged.RemoveListener<&ItemSlot::OnItemStackChanged>(this);
}

void ItemSlot::SetItem(std::shared_ptr<SaveableItem> item)
{
    // Must precede the assignment: Unlisten works on m_Item, and the old item may live on
    // elsewhere.
    Unlisten();
    m_Item = std::move(item);
    if (m_Item) {
        m_Item->PropertyChanged.AddListener<&ItemSlot::OnItemPropertyChanged>(this);
        m_Item->StackChanged.AddListener<&ItemSlot::OnItemStackChanged>(this);
    }
    Changed.Send(this);
}

int ItemSlot::AddToStack(int amount)
{
    if (!m_Item || amount < 1)
        return 0;
    const ItemData* data = m_Item->Data();
    if (!data || data->StackSize() < 2)
        return 0;
    const int old = m_Item->CurrentStackSize();
    // 64-bit so a huge amount cannot overflow before the cap.
    const int next = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(old) + amount, data->StackSize()));
    // Also covers a stack already above the limit: 12 with a limit of 10 stays 12.
    if (next <= old)
        return 0;
    m_Item->SetCurrentStackSize(next); // the item's StackChanged makes this slot send Changed
    return next - old;
}

int ItemSlot::RemoveFromStack(int amount)
{
    if (!m_Item || amount < 1)
        return 0;
    const int count = m_Item->CurrentStackSize();
    if (amount < count) {
        m_Item->SetCurrentStackSize(std::max(count - amount, 0)); // Changed through StackChanged
        Changed.Send(this);                                       // and once more by the slot
        return amount;
    }
    // Asking for 7 of 5 empties the slot and returns 5.
    SetItem(nullptr);
    return count;
}

} // namespace Ordvane
