#pragma once
// Keeps one of a set of cells selected: the cell a pointer was pressed and released on, with an
// optional frame moved under it.
#include "framework/ui/inventory/Slot.h"

#include <vector>

namespace Platform {
class RectTransform;
}

namespace Ordvane {

class SlotGroup : public Platform::Behaviour {
    HH_COMPONENT(SlotGroup)
public:
    Message<Slot*> SlotSelected;

    void SelectSlot(Slot* slot);
    void SetSlots(const std::vector<Slot*>& slots);
    Slot* SelectedSlot() const { return m_SelectedSlot.get(); }

    void Start() override;
    void OnDestroy() override { StopListening(); }

private:
    void StopListening();

    bool m_FindChildrenAtStart = true;
    bool m_SelectFirstChildAtStart = true;
    Platform::Ref<Platform::RectTransform> m_SelectionFrame; // optional
    std::vector<Platform::Ref<Slot>> m_Slots;
    Platform::Ref<Slot> m_SelectedSlot, m_PointerDownSlot;
    std::vector<std::pair<ListenerId, ListenerId>> m_Listeners; // down, up per cell of m_Slots
};

} // namespace Ordvane
