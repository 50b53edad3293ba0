/*
 * Fills, empties and searches a fixed row of item slots. Adding runs the category and property
 * filter first, then either spreads units over the slots through AddToSlot or puts the offered
 * instance itself into one slot. Removing and counting walk the slots in order, matching units by
 * item name and instances by pointer. Slots report changes to OnSlotChanged, which relays them
 * through Changed, so the add and remove methods send nothing themselves.
 */
#include "framework/inventory/ItemContainer.h"

#include "framework/inventory/ItemData.h"
#include "framework/inventory/ItemDatabase.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <exception>

namespace Ordvane {

ItemContainer::ItemContainer(std::string name, int size, ItemContainerFlags flag, std::vector<std::string> validCategories,
                             std::vector<std::string> requiredProperties)
    : m_Name(std::move(name)),
      m_Flag(flag),
      m_ValidCategories(std::move(validCategories)),
      m_RequiredProperties(std::move(requiredProperties))
{
    // The clamp matters: a negative size cast to size_t would become a huge reservation and throw.
    m_Slots.reserve(static_cast<size_t>(std::max(size, 0)));
    for (int i = 0; i < size; ++i) {
        m_Slots.push_back(std::make_unique<ItemSlot>());
        m_Slots.back()->Changed.AddListener<&ItemContainer::OnSlotChanged>(this);
    }
}

// Each slot was given a pointer to this container, so the listeners are taken off before the
// members are destroyed.
ItemContainer::~ItemContainer()
{
    for (auto& slot : m_Slots)
        slot->Changed.RemoveListener<&ItemContainer::OnSlotChanged>(this);
}

void ItemContainer::OnSlotChanged(ItemSlot* const& slot)
{
    // One faulty listener must not break the inventory operation that caused the change.
    try {
        Changed.Send(slot);
    } catch (const std::exception& e) {
        Platform::Log::Error("Item container '" + m_Name + "': a change listener failed: " + e.what());
    } catch (...) {
        Platform::Log::Error("Item container '" + m_Name + "': a change listener failed");
    }
}

// Filter ----------------------------------------------------------------------------------------

bool ItemContainer::CategoryAllowed(const std::string& category) const
{
    return m_ValidCategories.empty() ||
           std::find(m_ValidCategories.begin(), m_ValidCategories.end(), category) != m_ValidCategories.end();
}

bool ItemContainer::AllowsItem(const ItemData* itemData) const
{
    // The null test has to stay first, because the category is read through the same pointer.
    if (!itemData || !CategoryAllowed(itemData->Category()))
        return false;
    for (const std::string& required : m_RequiredProperties) {
        const auto& values = itemData->Properties();
        if (std::none_of(values.begin(), values.end(), [&](const auto& v) { return v && v->Name() == required; }))
            return false;
    }
    return true;
}

bool ItemContainer::AllowsItem(const std::shared_ptr<SaveableItem>& item) const
{
    if (!item)
        return false;
    // The template is looked up only when there is a category list. Without one, an instance of an
    // unknown template can still pass on its own properties.
    if (!m_ValidCategories.empty()) {
        const ItemData* data = item->Data(); // an unknown template cannot pass a category list
        if (!data || !CategoryAllowed(data->Category()))
            return false;
    }
    for (const std::string& required : m_RequiredProperties)
        if (!item->HasProperty(required))
            return false;
    return true;
}

// Adding ----------------------------------------------------------------------------------------

int ItemContainer::AddToSlot(ItemSlot& slot, const ItemData& itemData, int amount, const ItemPropertyList* customProperties)
{
    if (amount < 1)
        return 0;
    if (slot.HasItem())
        return slot.Item()->Name() == itemData.Name() ? slot.AddToStack(amount) : 0;
    auto item = std::make_shared<SaveableItem>(itemData, amount, customProperties);
    // Read before the move below, which leaves `item` null. This is the count the instance really
    // took, which may be less than `amount`.
    const int added = item->CurrentStackSize();
    slot.SetItem(std::move(item));
    return added;
}

int ItemContainer::AddItem(const ItemData* itemData, int amount, const ItemPropertyList* customProperties)
{
    // AllowsItem also refuses null, so the lines below can use the template freely.
    if (amount < 1 || !AllowsItem(itemData))
        return 0;
    // The stack size limits the units of one item kind in the whole container.
    const int held = GetItemCount(itemData->Name());
    if (held >= itemData->StackSize())
        return 0;
    // With a stack size of 30, 20 units held and 25 offered, toAdd is 10 and the other 15 are not
    // added.
    const int toAdd = std::min(itemData->StackSize() - held, amount);
    int added = 0;
    for (auto& slot : m_Slots) {
        added += AddToSlot(*slot, *itemData, toAdd - added, customProperties);
        if (added >= toAdd)
            break;
    }
    return added;
}

int ItemContainer::AddItem(std::string_view name, int amount, const ItemPropertyList* customProperties)
{
    const ItemDatabase* database = ItemDatabase::Default();
    return database ? AddItem(database->GetItemData(name), amount, customProperties) : 0;
}

AddResult ItemContainer::AddItem(const std::shared_ptr<SaveableItem>& item)
{
    AddResult result;
    if (!item)
        return result;
    const int count = item->CurrentStackSize();
    // Set before the filter runs, so a refused item reports its whole count as remaining.
    result.Remaining = std::max(count, 0);
    if (!AllowsItem(item))
        return result;

    if (count > 1) {
        // Copied unit-wise into the container; the offered instance keeps what did not fit.
        result.Added = AddItem(item->Data(), count, &item->Properties());
        // Offering 25 with room for 10 leaves Remaining at 15, and the instance is lowered to 15.
        // When everything fits, the instance's own count is not touched, so go by Remaining.
        result.Remaining = count - result.Added;
        if (result.Added > 0 && result.Remaining > 0)
            item->SetCurrentStackSize(result.Remaining);
        return result;
    }

    // Must precede the clamp: without slots its upper bound would be -1, below the lower bound,
    // which std::clamp does not allow.
    if (m_Slots.empty())
        return result;
    // SelectedSlot may be out of range. With 4 slots, 7 selects index 3 and -1 selects index 0.
    ItemSlot* target = m_Slots[static_cast<size_t>(std::clamp(SelectedSlot, 0, Count() - 1))].get();
    if (target->HasItem()) {
        target = nullptr;
        for (auto& slot : m_Slots)
            if (!slot->HasItem()) {
                target = slot.get();
                break;
            }
    }
    if (!target)
        return result;
    target->SetItem(item);
    // An instance whose count is 0 or less still occupies the slot and is reported as one unit.
    result.Added = std::max(count, 1);
    result.Remaining = 0;
    result.Stored = true;
    return result;
}

// Removing and queries --------------------------------------------------------------------------

int ItemContainer::RemoveItem(std::string_view name, int amount)
{
    // Each slot is asked only for what is still missing: to remove 6 from stacks of 3 and 5, the
    // first gives 3 and the second is asked for 3.
    if (amount < 1)
        return 0;
    int removed = 0;
    for (auto& slot : m_Slots) {
        if (removed >= amount)
            break;
        if (slot->HasItem() && slot->Item()->Name() == name)
            removed += slot->RemoveFromStack(amount - removed);
    }
    return removed;
}

bool ItemContainer::RemoveItem(const std::shared_ptr<SaveableItem>& item)
{
    const int index = GetPositionOfItem(item);
    if (index < 0)
        return false;
    m_Slots[static_cast<size_t>(index)]->SetItem(nullptr);
    return true;
}

int ItemContainer::GetItemCount(std::string_view name) const
{
    int count = 0;
    for (const auto& slot : m_Slots)
        if (slot->HasItem() && slot->Item()->Name() == name)
            count += slot->Item()->CurrentStackSize();
    return count;
}

int ItemContainer::GetPositionOfItem(const std::shared_ptr<SaveableItem>& item) const
{
    // Without this test a null item would match the null pointer of an empty slot and return its
    // index.
    if (!item)
        return -1;
    for (size_t i = 0; i < m_Slots.size(); ++i)
        if (m_Slots[i]->Item() == item)
            return static_cast<int>(i);
    return -1;
}

bool ItemContainer::ContainerIsFull() const
{
    return std::all_of(m_Slots.begin(), m_Slots.end(), [](const auto& slot) { return slot->HasItem(); });
}

} // namespace Ordvane
