/*
 * Turns key presses, scrolling and holster changes into a selected slot and an equip attempt on
 * the player. Start finds the container, subscribes to its Changed event and makes the first
 * selection; after that Update polls the two input paths and the event drives the rest. They all
 * end in TrySelectSlot(ItemSlot*), apart from OnHolsterChanged, which re-equips for the slot
 * already selected. Both input paths share m_NextTimeCanSelect, so a pause begun by one also holds
 * back the other.
 */
#include "framework/equipment/core/EquipmentSelection.h"

#include "framework/core/Player.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemContainer.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Ordvane {

HH_REGISTER_COMPONENT(EquipmentSelection, PlayerComponent)
void EquipmentSelection::RegisterType(Platform::TypeBuilder<EquipmentSelection>& t)
{
    t.Field("m_HolsterContainerName", &EquipmentSelection::m_HolsterContainerName);
    t.Field("m_FirstSelected", &EquipmentSelection::m_FirstSelected).Unbounded("a slot index, clamped to the holster");
    t.Field("m_EnableScrolling", &EquipmentSelection::m_EnableScrolling);
    t.Field("m_ScrollThreshold", &EquipmentSelection::m_ScrollThreshold).Range(0, 100).Unit("scroll units");
    t.Field("m_ScrollPause", &EquipmentSelection::m_ScrollPause).Range(0, 10).Unit("s");
    t.Field("m_SelectByDigits", &EquipmentSelection::m_SelectByDigits);
    t.Field("m_SelectThreshold", &EquipmentSelection::m_SelectThreshold).Range(0, 10).Unit("s");
}

void EquipmentSelection::Start()
{
    Ordvane::Player* player = Player();
    Ordvane::Inventory* inventory = player ? player->Inventory() : nullptr;
    if (player && !inventory)
        inventory = player->GetComponentInChildren<Ordvane::Inventory>(true);
    // A non-null inventory implies a non-null player, which the unguarded uses of player below
    // depend on.
    if (!inventory)
        return;
    for (const auto& container : inventory->Containers())
        if (container && container->Name() == m_HolsterContainerName) {
            // Shared ownership keeps the container alive for this component, so OnDestroy can
            // still unsubscribe from it.
            m_HolsterContainer = container;
            break;
        }
    ItemContainer* holster = m_HolsterContainer.get();
    if (!holster)
        return;
    holster->Changed.AddListener<&EquipmentSelection::OnHolsterChanged>(this);

    const int equippedAt = holster->GetPositionOfItem(player->EquippedItem.Get());
    // An item already in the player's hands wins over m_FirstSelected if it sits in the holster.
    if (player->EquippedItem.Get() && equippedAt >= 0)
        TrySelectSlot(equippedAt);
    else
        TrySelectSlot(m_FirstSelected);

    // Subscribed after the first selection, so a change raised by that selection does not come
    // back as a new one.
    holster->Changed.AddListener<&EquipmentSelection::ChangedHolsterContainer>(this);
}

void EquipmentSelection::OnDestroy()
{
    if (ItemContainer* holster = m_HolsterContainer.get()) {
        holster->Changed.RemoveListener<&EquipmentSelection::OnHolsterChanged>(this);
        holster->Changed.RemoveListener<&EquipmentSelection::ChangedHolsterContainer>(this);
    }
}

void EquipmentSelection::TrySelectSlot(int index)
{
    ItemContainer* holster = m_HolsterContainer.get();
    if (!holster || holster->Count() == 0)
        return;
    // With 4 slots, index 9 becomes 3 and -1 becomes 0. The empty holster is ruled out above
    // because the clamp needs an upper bound of at least 0.
    TrySelectSlot(holster->Slot(std::clamp(index, 0, holster->Count() - 1)));
}

void EquipmentSelection::TrySelectSlot(ItemSlot* slot)
{
    ItemContainer* holster = m_HolsterContainer.get();
    Ordvane::Player* player = Player();
    if (!slot || !holster || !player)
        return;
    // Recorded before the equip attempt, whose result is not looked at: the selection moves even
    // when equipping is refused.
    m_SelectedSlot = slot;
    player->EquipItem.Try(slot->Item(), false);
    // Mirrors the selection into the container as an index. A slot that is not in the holster
    // leaves that index as it was.
    for (int i = 0; i < holster->Count(); ++i)
        if (holster->Slot(i) == slot)
            holster->SelectedSlot = i;
}

// Keeps the hands in step with the selected slot and ignores changes of other slots. If the same
// item is still in place, no equip is attempted.
void EquipmentSelection::OnHolsterChanged(ItemSlot* const& slot)
{
    Ordvane::Player* player = Player();
    if (!player || slot != m_SelectedSlot)
        return;
    const auto& equipped = player->EquippedItem.Get();
    if (equipped && !slot->HasItem())
        player->EquipItem.Try(nullptr, true);
    else if (slot->HasItem() && (!equipped || slot->Item() != equipped))
        player->EquipItem.Try(slot->Item(), false);
}

// Runs for unselected slots too: a change in slot 2 while slot 0 is selected moves the selection
// to slot 2.
void EquipmentSelection::ChangedHolsterContainer(ItemSlot* const& slot) { TrySelectSlot(slot); }

void EquipmentSelection::Update()
{
    Ordvane::Player* player = Player();
    if (!player || player->Healing.Active() || !m_HolsterContainer)
        return;
    const float now = Platform::Time::time();
    // Digits come first: a key press handled there moves m_NextTimeCanSelect to now or later, so
    // scrolling cannot select in the same frame.
    SelectByDigits(now);
    SelectByScrolling(now);
}

void EquipmentSelection::SelectByDigits(float now)
{
    if (!m_SelectByDigits || !Platform::Input::anyKeyDown() || now <= m_NextTimeCanSelect)
        return;
    const std::string& typed = Platform::Input::inputString();
    int number = 0;
    const char* end = typed.data() + typed.size();
    auto [ptr, ec] = std::from_chars(typed.data(), end, number);
    // The whole text must be a number: "3" picks index 2, "3a" picks nothing. "0" gives -1, which
    // is clamped to the first slot.
    if (ec == std::errc() && ptr == end && !typed.empty())
        TrySelectSlot(number - 1);
    // Any key press that gets this far starts the pause, number or not.
    m_NextTimeCanSelect = now + m_SelectThreshold;
}

void EquipmentSelection::SelectByScrolling(float now)
{
    Ordvane::Player* player = Player();
    ItemContainer* holster = m_HolsterContainer.get();
    if (!m_EnableScrolling || player->Pause.Active())
        return;
    const float scroll = player->ScrollValue.Get();
    const float threshold = std::fabs(m_ScrollThreshold);
    // The clamp makes the sum land exactly on the threshold: at 0.3, two scrolls of 0.2 add up to
    // 0.4 and are cut to 0.3. The comparison with side below relies on that.
    m_CurScrollValue = std::clamp(m_CurScrollValue + scroll, -threshold, threshold);

    constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
    const float side = scroll >= 0.f ? threshold : -threshold;
    if (std::fabs(m_CurScrollValue - side) >= kSmallest || now <= m_NextTimeCanSelect)
        return;

    m_CurScrollValue = 0.f;
    const int count = holster->Count();
    if (count > 0) {
        const int step = scroll >= 0.f ? 1 : -1;
        // Brings the stored index into range in case the holster now has fewer slots.
        const int start = ((m_CurrentScrollIndex % count) + count) % count;
        int index = start;
        do {
            // Adding count handles the step below zero: with 4 slots, going back from 0 gives (-1
            // + 4) % 4 = 3. The start slot is tried last, so a lone item is selected again and an
            // all-empty holster ends the loop after one round.
            index = ((index + step) % count + count) % count;
            m_CurrentScrollIndex = index;
            if (holster->Slot(index)->HasItem()) {
                TrySelectSlot(index);
                break;
            }
        } while (index != start);
    }
    m_NextTimeCanSelect = now + m_ScrollPause;
}

} // namespace Ordvane
