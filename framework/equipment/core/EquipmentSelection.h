#pragma once
// Picks which item of the holster container the player holds: number keys ("1" is the first
// slot), the scroll value (skipping empty slots, wrapping around) and changes of the holster
// container itself (an emptied selected slot puts the hands away; a slot that changed becomes the
// selection). Selections go through the player's EquipItem. Nothing is selected while healing.
#include "framework/core/LivingEntityComponent.h"

#include <memory>
#include <string>

namespace Ordvane {

class ItemContainer;
class ItemSlot;

class EquipmentSelection : public PlayerComponent {
    HH_COMPONENT(EquipmentSelection)
public:
    // The slot at `index` clamped to the holster's slots.
    void TrySelectSlot(int index);
    void TrySelectSlot(ItemSlot* slot);

    ItemSlot* SelectedSlot() const { return m_SelectedSlot; }
    int CurrentScrollIndex() const { return m_CurrentScrollIndex; }
    ItemContainer* HolsterContainer() const { return m_HolsterContainer.get(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void OnHolsterChanged(ItemSlot* const& slot);
    void ChangedHolsterContainer(ItemSlot* const& slot);
    void SelectByDigits(float now);
    void SelectByScrolling(float now);

    // Data -------------------------------------------------------------------------------------
    std::string m_HolsterContainerName = "Holster";
    int m_FirstSelected = 0;
    bool m_EnableScrolling = true;
    float m_ScrollThreshold = 0.3f; // accumulated scroll for one step
    float m_ScrollPause = 0.3f;     // seconds without a new selection after a scroll step
    bool m_SelectByDigits = true;
    float m_SelectThreshold = 0.3f; // seconds without a new key selection after a key press

    // Run-time state ---------------------------------------------------------------------------
    std::shared_ptr<ItemContainer> m_HolsterContainer; // shared with the inventory
    ItemSlot* m_SelectedSlot = nullptr;                 // a slot of m_HolsterContainer
    int m_CurrentScrollIndex = 0;
    float m_CurScrollValue = 0.f;
    float m_NextTimeCanSelect = 0.f;
};

} // namespace Ordvane
