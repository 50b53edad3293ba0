/*
 * Draws one inventory slot as a cell. LinkToSlot subscribes to the slot's Changed message, and
 * every change runs DoRefresh, which redraws the icon and count and then passes the news on
 * through Refresh. The colour of the count takes another path: it follows the StateChanged
 * messages of the base Slot. UI_WheelSlot adds a mark whose visibility depends on both the
 * requested highlight and the cell's own selected flag.
 */
#include "framework/ui/inventory/ItemSlotInterface.h"

#include "framework/inventory/ItemData.h"
#include "framework/inventory/ItemSlot.h"
#include "framework/inventory/SaveableItem.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(ItemSlotInterface, Slot)
void ItemSlotInterface::RegisterType(Platform::TypeBuilder<ItemSlotInterface>& t)
{
    t.Field("m_Icon", &ItemSlotInterface::m_Icon);
    t.Field("m_Stack", &ItemSlotInterface::m_Stack);
    t.Field("m_NormalStackColor", &ItemSlotInterface::m_NormalStackColor).Range(0, 1);
    t.Field("m_HighlightStackColor", &ItemSlotInterface::m_HighlightStackColor).Range(0, 1);
}

void ItemSlotInterface::Awake()
{
    // StateChanged carries the pointer state, not the selection, so a selected cell in the Normal
    // state keeps the normal stack colour although its graphic shows the highlighted one.
    StateChanged.AddListener([this](const State& s) {
        if (m_Stack)
            m_Stack->setColor(s == State::Normal ? m_NormalStackColor : m_HighlightStackColor);
    });
}

ItemSlot* ItemSlotInterface::GetItemSlot()
{
    if (!m_ItemSlot)
        Platform::Log::Error("No item slot is linked to this interface.");
    return m_ItemSlot;
}

bool ItemSlotInterface::HasItem() const { return m_ItemSlot && m_ItemSlot->HasItem(); }

std::shared_ptr<SaveableItem> ItemSlotInterface::Item() const { return m_ItemSlot ? m_ItemSlot->Item() : nullptr; }

void ItemSlotInterface::LinkToSlot(ItemSlot* itemSlot)
{
    // Must come before the pointer is replaced: the listener id belongs to the old slot, which
    // would otherwise go on redrawing this cell. A null slot is accepted and draws an empty cell.
    UnlinkFromSlot();
    m_ItemSlot = itemSlot;
    if (m_ItemSlot)
        m_SlotListener = m_ItemSlot->Changed.AddListener([this](ItemSlot* const&) { DoRefresh(); });
    DoRefresh();
}

void ItemSlotInterface::UnlinkFromSlot()
{
    if (m_ItemSlot && m_SlotListener != ListenerId{})
        m_ItemSlot->Changed.RemoveListener(m_SlotListener);
    m_SlotListener = {};
}

void ItemSlotInterface::DoRefresh()
{
    const std::shared_ptr<SaveableItem> item = Item();
    if (m_Icon) {
        m_Icon->setEnabled(item != nullptr);
        if (item && item->Data())
            m_Icon->setSprite(item->Data()->Icon());
    }
    if (m_Stack) {
        // A single item shows no count: a stack of 1 hides the label, a stack of 3 reads "x3".
        const bool many = item && item->CurrentStackSize() > 1;
        m_Stack->setEnabled(many);
        if (many)
            m_Stack->setText("x" + std::to_string(item->CurrentStackSize()));
    }
    Refresh.Send(this);
}

HH_REGISTER_COMPONENT(UI_WheelSlot, ItemSlotInterface)
void UI_WheelSlot::RegisterType(Platform::TypeBuilder<UI_WheelSlot>& t)
{
    t.Field("m_SelectionGraphic", &UI_WheelSlot::m_SelectionGraphic);
    t.Field("m_SelectionGraphicColor", &UI_WheelSlot::m_SelectionGraphicColor).Range(0, 1);
    t.Field("m_SelectionGraphicHighlightedColor", &UI_WheelSlot::m_SelectionGraphicHighlightedColor).Range(0, 1);
}

void UI_WheelSlot::Awake()
{
    ItemSlotInterface::Awake();
    if (m_SelectionGraphic)
        m_SelectionGraphic->setEnabled(false);
}

void UI_WheelSlot::SetSlotHighlights(SelectionGraphicState state)
{
    if (!m_SelectionGraphic)
        return;
    if (state == SelectionGraphicState::Highlighted) {
        m_SelectionGraphic->setEnabled(true);
        m_SelectionGraphic->setColor(m_SelectionGraphicHighlightedColor);
    } else {
        // A selected cell keeps its mark here, only in the normal colour. To remove the mark, call
        // Deselect first and this afterwards.
        m_SelectionGraphic->setEnabled(m_Selected);
        m_SelectionGraphic->setColor(m_SelectionGraphicColor);
    }
}

} // namespace Ordvane
