/*
 * Keeps at most one cell selected by listening to the presses and releases of its cells. SetSlots
 * installs the listeners, either from Start or on a caller's request, and a matching press and
 * release leads to SelectSlot. That method moves both the selection and the frame, then reports
 * the cell through SlotSelected.
 */
#include "framework/ui/inventory/SlotGroup.h"

#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(SlotGroup, Platform::Behaviour)
void SlotGroup::RegisterType(Platform::TypeBuilder<SlotGroup>& t)
{
    t.Field("m_FindChildrenAtStart", &SlotGroup::m_FindChildrenAtStart);
    t.Field("m_SelectFirstChildAtStart", &SlotGroup::m_SelectFirstChildAtStart);
    t.Field("m_SelectionFrame", &SlotGroup::m_SelectionFrame);
}

void SlotGroup::Start()
{
    if (m_FindChildrenAtStart)
        SetSlots(GetComponentsInChildren<Slot>(true));
    // Comes after the search for children, which may have only just filled m_Slots.
    if (m_SelectFirstChildAtStart && !m_Slots.empty())
        SelectSlot(m_Slots.front().get());
}

void SlotGroup::StopListening()
{
    for (size_t i = 0; i < m_Slots.size() && i < m_Listeners.size(); ++i)
        if (Slot* s = m_Slots[i].get()) {
            s->PointerDown.RemoveListener(m_Listeners[i].first);
            s->PointerUp.RemoveListener(m_Listeners[i].second);
        }
    m_Listeners.clear();
}

void SlotGroup::SetSlots(const std::vector<Slot*>& slots)
{
    // Listener ids are matched to cells by position, so they must be removed while m_Slots still
    // holds the old cells.
    StopListening();
    m_Slots.clear();
    for (Slot* s : slots) {
        m_Slots.emplace_back(s);
        m_Listeners.emplace_back(
            s->PointerDown.AddListener([this](Slot* const& cell, Platform::PointerEventData* const&) { m_PointerDownSlot = cell; }),
            s->PointerUp.AddListener([this](Slot* const& cell, Platform::PointerEventData* const&) {
                // A press on one cell followed by a release reported by another selects nothing.
                if (m_PointerDownSlot.get() == cell)
                    SelectSlot(cell);
            }));
    }
}

void SlotGroup::SelectSlot(Slot* slot)
{
    if (!slot)
        return;
    // Selecting the current cell again skips only the Deselect; SlotSelected is still sent.
    if (Slot* previous = m_SelectedSlot.get(); previous && previous != slot)
        previous->Deselect();
    slot->Select();
    m_SelectedSlot = slot;
    if (Platform::RectTransform* frame = m_SelectionFrame.get()) {
        if (!frame->gameObject()->activeSelf())
            frame->gameObject()->SetActive(true);
        // As a child of the cell, the frame moves along with it.
        frame->transform()->SetParent(slot->transform(), false);
        frame->setAnchoredPosition({0.f, 0.f});
    }
    SlotSelected.Send(slot);
}

} // namespace Ordvane
