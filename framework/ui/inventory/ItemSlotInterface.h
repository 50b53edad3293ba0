#pragma once
// A cell bound to one inventory slot: the item's icon while the slot holds an item and "x" with
// the stack count above 1. Redraws itself on every change of the slot.
#include "framework/events/CallbackList.h"
#include "framework/ui/inventory/Slot.h"

#include <memory>

namespace Platform {
class Text;
class UIImage;
} // namespace Platform

namespace Ordvane {

class ItemSlot;
class SaveableItem;

class ItemSlotInterface : public Slot {
    HH_COMPONENT(ItemSlotInterface)
public:
    // Logs "No item slot is linked to this interface." and answers null before LinkToSlot.
    ItemSlot* GetItemSlot();
    bool HasItem() const;
    std::shared_ptr<SaveableItem> Item() const;

    void LinkToSlot(ItemSlot* itemSlot);
    void UnlinkFromSlot();
    void DoRefresh();

    void Awake() override;
    void OnDestroy() override { UnlinkFromSlot(); }

protected:
    Platform::Ref<Platform::UIImage> m_Icon;
    Platform::Ref<Platform::Text> m_Stack; // optional
    Platform::Color m_NormalStackColor{0.5f, 0.5f, 0.5f, 1.f};
    Platform::Color m_HighlightStackColor{0.f, 0.f, 0.f, 1.f};
    // The slot lives in the player's inventory, which outlives the HUD's use of it; the link is
    // dropped with the cell.
    ItemSlot* m_ItemSlot = nullptr;
    ListenerId m_SlotListener{};
};

// A cell of the item wheel: besides the item cell, a selection mark.
class UI_WheelSlot : public ItemSlotInterface {
    HH_COMPONENT(UI_WheelSlot)
public:
    enum class SelectionGraphicState { Normal = 0, Highlighted = 1 };
    void SetSlotHighlights(SelectionGraphicState state);
    void Awake() override;

private:
    Platform::Ref<Platform::UIImage> m_SelectionGraphic;
    Platform::Color m_SelectionGraphicColor{1.f, 1.f, 1.f, 1.f};
    Platform::Color m_SelectionGraphicHighlightedColor{0.5f, 0.5f, 0.5f, 1.f};
};

} // namespace Ordvane
