/*
 * Turns pointer movement into a choice of holster slot. While the panel is visible, Update smooths
 * the mouse axes into a direction, maps that to a cell and calls HighlightSlot; the stop tryer
 * then hands the highlighted cell to SelectSlot, which equips its item. Taps and holster changes
 * enter through the same two methods. Two indices carry the state: the highlighted cell follows
 * the pointer, the selected one is the last cell chosen with an item in it, and -1 means none.
 * OnAttachment installs the links, tryers and listeners, and Detach takes the tryers and the
 * wheel's own listeners off again.
 */
#include "framework/ui/inventory/ItemWheel.h"

#include "framework/core/Player.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemContainer.h"
#include "framework/inventory/ItemData.h"
#include "framework/inventory/ItemSlot.h"
#include "framework/inventory/SaveableItem.h"
#include "framework/ui/core/Panel.h"
#include "framework/ui/core/UIManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace Ordvane {

using Platform::Vector2;

HH_REGISTER_COMPONENT(ItemWheel, UserInterfaceBehaviour)
void ItemWheel::RegisterType(Platform::TypeBuilder<ItemWheel>& t)
{
    t.Field("m_Panel", &ItemWheel::m_Panel);
    t.Field("m_WheelArrow", &ItemWheel::m_WheelArrow);
    t.Field("m_WheelToggleCooldown", &ItemWheel::m_WheelToggleCooldown).Range(0, 2).Unit("s");
    t.Field("m_ContainerName", &ItemWheel::m_ContainerName);
    t.Field("m_Sensitivity", &ItemWheel::m_Sensitivity).Range(0, 100).Unit("factor");
    t.Field("m_Range", &ItemWheel::m_Range).Range(0, 4096).Unit("canvas units");
    t.Field("m_DescriptionText", &ItemWheel::m_DescriptionText);
    t.Field("m_ItemNameText", &ItemWheel::m_ItemNameText);
    t.Field("m_RadialSpacing", &ItemWheel::m_RadialSpacing).Range(0, 360).Unit("degrees");
    t.Field("m_RadialDistance", &ItemWheel::m_RadialDistance).Range(0, 10000).Unit("canvas units");
    t.Field("m_RadialOffset", &ItemWheel::m_RadialOffset).Range(-360, 360).Unit("degrees");
}

namespace {
float Now() { return Platform::Time::time(); }
} // namespace

// With 8 cells each one spans 45 degrees. Pointing right gives angle 90 and h 270, so cell 6;
// pointing left gives angle 270 and h 90, so cell 2.
int ItemWheel::CellForDirection(Vector2 d, int n)
{
    if (n <= 0)
        return -1;
    float angle = std::atan2(d.x, d.y) * Platform::Math::Rad2Deg; // clockwise from up
    if (angle < 0.f)
        angle += 360.f;
    const float w = 360.f / static_cast<float>(n);
    const float h = 360.f - angle; // counter-clockwise from up
    // The last half cell before a full turn belongs to cell 0. With 8 cells that is h above 337.5;
    // straight up gives h 360, which would otherwise round to 8 and be clamped to cell 7.
    if (h > 360.f - w * 0.5f)
        return 0;
    // Halves go to the even neighbour (the default rounding mode).
    return Platform::Math::Clamp(static_cast<int>(std::nearbyint(h / w)), 0, n - 1);
}

void ItemWheel::Awake()
{
    // A cell's position in this list is its number everywhere: its holster slot, its place on the
    // circle and the highlighted and selected indices.
    for (UI_WheelSlot* cell : GetComponentsInChildren<UI_WheelSlot>(true))
        m_WheelSlots.emplace_back(cell);
    PositionSlots();
    // The wheel's canvas is laid out and drawn only while the wheel shows: a hidden wheel costs
    // the frame nothing.
    m_Canvas = GetComponentInParent<Platform::Canvas>(true);
    if (m_Panel) {
        m_PanelListener = m_Panel->VisibilityChanged.AddListener([this](const bool& shown) {
            if (m_Canvas)
                m_Canvas->setEnabled(shown);
        });
        // The listener hears only later changes, so the present visibility is applied once by
        // hand.
        if (m_Canvas)
            m_Canvas->setEnabled(m_Panel->IsVisible());
    }
}

void ItemWheel::PositionSlots()
{
    for (size_t i = 0; i < m_WheelSlots.size(); ++i) {
        UI_WheelSlot* cell = m_WheelSlots[i].get();
        auto* rt = cell ? cell->GetComponent<Platform::RectTransform>() : nullptr;
        if (!rt)
            continue;
        // With the defaults, cell 0 sits at 90 degrees, (0, 255), and cell 1 at 135 degrees, about
        // (-180, 180). CellForDirection knows neither the spacing nor the offset: it assumes cell
        // 0 at the top and steps of 360 / n, so these fields must agree with the number of cells
        // for the pointer to pick the cell it points at.
        const float a = (m_RadialSpacing * static_cast<float>(i) + m_RadialOffset) * Platform::Math::Deg2Rad;
        rt->setAnchoredPosition(Vector2(std::cos(a), std::sin(a)) * m_RadialDistance);
        // Up axis outwards, the icon kept upright.
        cell->transform()->setLocalRotation(Platform::Math::AngleAxis(a * Platform::Math::Rad2Deg - 90.f, {0.f, 0.f, 1.f}));
        if (Platform::Transform* icon = cell->transform()->Find("Icon"))
            icon->setRotation(Platform::Math::Euler(0.f, 0.f, 0.f));
    }
}

void ItemWheel::OnDestroy()
{
    Detach();
    if (m_Panel)
        m_Panel->VisibilityChanged.RemoveListener(m_PanelListener);
}

void ItemWheel::Detach()
{
    // Can run repeatedly or before any attachment: the id is tested first and cleared after, and
    // cells that are already gone are skipped.
    if (m_HolsterContainer && m_HolsterListener != ListenerId{})
        m_HolsterContainer->Changed.RemoveListener(m_HolsterListener);
    m_HolsterListener = {};
    for (auto& [cell, id] : m_TapListeners)
        if (cell)
            cell->PointerUp.RemoveListener(id);
    m_TapListeners.clear();
    // The tryers come off the manager that received them, whatever Manager() answers by now.
    if (UIManager* m = m_InstalledOn.get()) {
        m->ItemWheel.AddStartTryer(nullptr);
        m->ItemWheel.AddStopTryer(nullptr);
    }
    m_InstalledOn = nullptr;
}

void ItemWheel::OnAttachment()
{
    // Needs the old container pointer to remove its listener, so it runs before the pointer is
    // replaced. It also keeps a second attachment from doubling the tap listeners.
    Detach();
    Inventory* inv = PlayerStorage();
    m_HolsterContainer = inv ? inv->GetContainerWithName(m_ContainerName) : nullptr;
    // Without the named container no tryer or listener is installed.
    if (!m_HolsterContainer)
        return;
    // Cells past the holster stay empty; holster slots past the cells are not shown.
    for (size_t i = 0; i < m_WheelSlots.size(); ++i)
        if (UI_WheelSlot* cell = m_WheelSlots[i].get())
            cell->LinkToSlot(static_cast<int>(i) < m_HolsterContainer->Count() ? m_HolsterContainer->Slot(static_cast<int>(i)) : nullptr);
    if (UIManager* m = Manager()) {
        m->ItemWheel.AddStartTryer(this, &ItemWheel::TryStart_ItemWheelInspection);
        m->ItemWheel.AddStopTryer(this, &ItemWheel::TryStop_ItemWheelInspection);
        m_InstalledOn = m;
    }
    m_HolsterListener = m_HolsterContainer->Changed.AddListener([this](ItemSlot* const& s) { OnHolsterChanged(s); });
    // A tap on a cell picks it and closes the wheel (fingers have no pointer direction).
    for (size_t i = 0; i < m_WheelSlots.size(); ++i)
        if (UI_WheelSlot* cell = m_WheelSlots[i].get()) {
            const int index = static_cast<int>(i);
            m_TapListeners.emplace_back(cell, cell->PointerUp.AddListener([this, index](Slot* const&, Platform::PointerEventData* const&) {
                if (!m_Panel || !m_Panel->IsVisible())
                    return;
                // The highlight comes first because the stop tryer equips whichever cell is
                // highlighted at that moment.
                HighlightSlot(index);
                if (UIManager* m = Manager()) {
                    // Ends a cooldown that is still running, as the stop tryer would refuse a tap
                    // made just after opening. A time already past is left alone.
                    m_NextTimeCanToggleWheel = std::min(m_NextTimeCanToggleWheel, Now());
                    m->ItemWheel.TryStop();
                }
            }));
        }
}

bool ItemWheel::TryStart_ItemWheelInspection()
{
    Ordvane::Player* p = Player();
    if (!p || p->Aim.Active() || p->Healing.Active() || Now() < m_NextTimeCanToggleWheel)
        return false;
    if (m_Panel)
        m_Panel->TryShow(true);
    // Opening and closing share this one time: opened at 10.0 s with a cooldown of 0.25 s, the
    // wheel refuses to close before 10.25 s.
    m_NextTimeCanToggleWheel = Now() + m_WheelToggleCooldown;
    return true;
}

bool ItemWheel::TryStop_ItemWheelInspection()
{
    if (Now() < m_NextTimeCanToggleWheel)
        return false;
    if (m_Panel)
        m_Panel->TryShow(false);
    // The highlight outlives the closing, so opening and closing again without moving the pointer
    // equips the same cell once more.
    if (m_LastHighlightedSlot >= 0)
        SelectSlot(m_LastHighlightedSlot);
    m_NextTimeCanToggleWheel = Now() + m_WheelToggleCooldown;
    return true;
}

// Answers null without a holster or for an index outside the cells, so callers may pass -1 for
// "none selected".
ItemSlot* ItemWheel::HolsterSlot(int index) const
{
    return m_HolsterContainer && index >= 0 && index < static_cast<int>(m_WheelSlots.size()) ? m_HolsterContainer->Slot(index) : nullptr;
}

void ItemWheel::Update()
{
    if (!m_Panel || !m_Panel->IsVisible()) {
        m_IsVisible = false;
        return;
    }
    // Runs on the first visible frame of each opening. It shows the selected item's texts, and
    // drops the selection if that slot is now empty, since OnHolsterChanged ignores emptied slots.
    if (!m_IsVisible) {
        m_IsVisible = true;
        ShowInfo(m_LastSelectedSlot);
        ItemSlot* slot = HolsterSlot(m_LastSelectedSlot);
        if (m_LastSelectedSlot >= 0 && (!slot || !slot->HasItem())) {
            if (UI_WheelSlot* cell = m_WheelSlots[static_cast<size_t>(m_LastSelectedSlot)].get()) {
                cell->Deselect();
                cell->SetSlotHighlights(UI_WheelSlot::SelectionGraphicState::Normal);
            }
            m_LastSelectedSlot = -1;
        }
    }
    if (m_ItemWheelState == ItemWheelState::InsertItems)
        return;
    const Vector2 axes(Platform::Input::GetAxis("Mouse X"), Platform::Input::GetAxis("Mouse Y"));
    // A resting mouse keeps the last direction, and a zero vector never reaches normalize.
    if (glm::length(axes) > 0.00001f) {
        const Vector2 target = glm::normalize(axes) * m_Range;
        // Covers a share of the remaining way each frame. With sensitivity 3, range 3 and a frame
        // of 0.02 s the share is 0.06, so a first move right goes from (0, 0) to (0.18, 0). The
        // clamp stops a long frame from overshooting: 0.5 s would give 1.5 and counts as 1. Only
        // the direction of the mouse movement matters, not its speed.
        m_DirectionOfSelection += (target - m_DirectionOfSelection) * Platform::Math::Clamp01(Platform::Time::deltaTime() * m_Sensitivity);
    }
    m_CursorPos = m_DirectionOfSelection;
    if (glm::length(m_DirectionOfSelection) < 0.00001f)
        return; // no direction yet: nothing is picked by pointing
    float angle = std::atan2(m_DirectionOfSelection.x, m_DirectionOfSelection.y) * Platform::Math::Rad2Deg;
    if (angle < 0.f)
        angle += 360.f;
    // The angle runs clockwise from up while a positive turn about z runs counter-clockwise, hence
    // the minus.
    if (m_WheelArrow)
        m_WheelArrow->transform()->setLocalRotation(Platform::Math::AngleAxis(-angle, {0.f, 0.f, 1.f}));
    const int cell = CellForDirection(m_DirectionOfSelection, static_cast<int>(m_WheelSlots.size()));
    // Only a change is passed on, as every HighlightSlot call starts the cell's colour fade anew
    // and rewrites the texts.
    if (cell != m_LastHighlightedSlot)
        HighlightSlot(cell);
}

void ItemWheel::HighlightSlot(int index)
{
    if (index < 0 || index >= static_cast<int>(m_WheelSlots.size()))
        return;
    UI_WheelSlot* cell = m_WheelSlots[static_cast<size_t>(index)].get();
    if (!cell)
        return;
    cell->SetSlotHighlights(UI_WheelSlot::SelectionGraphicState::Highlighted);
    cell->Select();
    if (m_LastHighlightedSlot >= 0 && m_LastHighlightedSlot != index)
        if (UI_WheelSlot* before = m_WheelSlots[static_cast<size_t>(m_LastHighlightedSlot)].get()) {
            // The selected cell stays selected when the pointer leaves it. With cell 2 selected,
            // moving from 2 to 3 leaves 2 its mark in the normal colour; moving on from 3 to 4
            // clears 3 entirely.
            if (m_LastHighlightedSlot != m_LastSelectedSlot)
                before->Deselect();
            before->SetSlotHighlights(UI_WheelSlot::SelectionGraphicState::Normal);
        }
    m_LastHighlightedSlot = index;
    ShowInfo(index);
}

void ItemWheel::SelectSlot(int index)
{
    Ordvane::Player* p = Player();
    ItemSlot* slot = HolsterSlot(index);
    if (!p || index < 0 || index >= static_cast<int>(m_WheelSlots.size()))
        return;
    // An empty slot passes null, so choosing an empty cell still tries the equip activity, with no
    // item.
    p->EquipItem.Try(slot ? slot->Item() : nullptr, false);
    if (m_HolsterContainer)
        m_HolsterContainer->SelectedSlot = index;
    // Choosing the selected cell again has already tried the equip above; only the change of marks
    // is skipped.
    if (index == m_LastSelectedSlot)
        return;
    UI_WheelSlot* cell = m_WheelSlots[static_cast<size_t>(index)].get();
    UI_WheelSlot* previous = m_LastSelectedSlot >= 0 ? m_WheelSlots[static_cast<size_t>(m_LastSelectedSlot)].get() : nullptr;
    const bool holds = slot && slot->HasItem();
    if (!previous) {
        if (holds && cell) {
            cell->Select();
            cell->SetSlotHighlights(UI_WheelSlot::SelectionGraphicState::Highlighted);
            m_LastSelectedSlot = index;
        }
        return;
    }
    // An empty cell never becomes the selected one. With cell 1 selected, choosing a filled cell 4
    // moves the selection to 4; choosing an empty cell 5 after that clears 4 and leaves -1.
    if (!holds) {
        previous->Deselect();
        previous->SetSlotHighlights(UI_WheelSlot::SelectionGraphicState::Normal);
        m_LastSelectedSlot = -1;
        return;
    }
    if (cell) {
        cell->Select();
        cell->SetSlotHighlights(UI_WheelSlot::SelectionGraphicState::Highlighted);
    }
    previous->Deselect();
    previous->SetSlotHighlights(UI_WheelSlot::SelectionGraphicState::Normal);
    m_LastSelectedSlot = index;
}

void ItemWheel::ShowInfo(int index)
{
    ItemSlot* slot = HolsterSlot(index);
    // Both texts are cleared, or the previous item's name and description would stay beside an
    // empty cell.
    if (!slot || !slot->HasItem()) {
        if (m_ItemNameText)
            m_ItemNameText->setText("");
        if (m_DescriptionText)
            m_DescriptionText->setText("");
        return;
    }
    const auto& item = slot->Item();
    if (m_ItemNameText)
        m_ItemNameText->setText(item->Name());
    const ItemData* data = item->Data();
    if (m_DescriptionText && data && data->Descriptions().Count() > 0)
        m_DescriptionText->setText(data->Descriptions()[0].Description);
}

void ItemWheel::OnHolsterChanged(ItemSlot* slot)
{
    if (!slot || !slot->HasItem() || !m_HolsterContainer)
        return;
    // Stops at the shorter of cells and holster, so a change in a slot without a cell equips
    // nothing.
    for (int i = 0; i < static_cast<int>(m_WheelSlots.size()) && i < m_HolsterContainer->Count(); ++i)
        if (m_HolsterContainer->Slot(i) == slot) {
            // Also moves the highlight, so that closing an open wheel afterwards equips this item
            // and not the cell highlighted before.
            HighlightSlot(i);
            SelectSlot(i);
            return;
        }
}

} // namespace Ordvane
