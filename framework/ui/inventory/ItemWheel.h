#pragma once
// The item wheel: a radial selector over the holster. Each wheel cell shows one holster slot;
// the pointer's direction (the "Mouse X"/"Mouse Y" axes) picks a cell while the wheel is open,
// a tap on a cell picks it at once, and closing the wheel equips the picked item. The wheel also
// follows the holster while hidden: an item put into a holster slot is highlighted and equipped.
// Opening and closing are the interface manager's ItemWheel activity; this installs its tryers.
#include "framework/ui/core/UserInterfaceBehaviour.h"
#include "framework/ui/inventory/ItemSlotInterface.h"

#include <map>
#include <string>
#include <vector>

namespace Platform {
class Canvas;
class RectTransform;
class Text;
} // namespace Platform

namespace Ordvane {

class ItemContainer;
class Panel;

class ItemWheel : public UserInterfaceBehaviour {
    HH_COMPONENT(ItemWheel)
public:
    enum class ItemWheelState { SelectItems = 0, InsertItems = 1 };

    bool TryStart_ItemWheelInspection();
    bool TryStop_ItemWheelInspection();
    void SetItemWheelState(ItemWheelState state);
    // The cell a pointer direction picks among `cells` cells (cell 0 straight up, then
    // counter-clockwise); -1 without cells.
    static int CellForDirection(Platform::Vector2 direction, int cells);

    bool IsOpen() const { return m_IsVisible; }
    int HighlightedCell() const { return m_LastHighlightedSlot; }
    int SelectedCell() const { return m_LastSelectedSlot; }
    const std::vector<Platform::Ref<UI_WheelSlot>>& WheelSlots() const { return m_WheelSlots; }

    void Awake() override;
    void OnAttachment() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Detach();
    void PositionSlots();
    void HighlightSlot(int index);
    void SelectSlot(int index);
    void ShowInfo(int index);
    ItemSlot* HolsterSlot(int index) const;
    void OnHolsterChanged(ItemSlot* slot);

    Platform::Ref<Panel> m_Panel;
    Platform::Ref<Platform::RectTransform> m_WheelArrow;
    float m_WheelToggleCooldown = 0.25f; // seconds between opening and closing, 0..2
    std::string m_ContainerName;
    float m_Sensitivity = 3.f;
    float m_Range = 3.f;
    Platform::Ref<Platform::Text> m_DescriptionText, m_ItemNameText;
    float m_RadialSpacing = 45.f;  // degrees between neighbouring cells
    float m_RadialDistance = 255.f; // canvas units from the centre
    float m_RadialOffset = 90.f;   // angle of cell 0, counter-clockwise from the right

    std::vector<Platform::Ref<UI_WheelSlot>> m_WheelSlots; // hierarchy order
    ItemContainer* m_HolsterContainer = nullptr;           // the player's, outlives the HUD's use
    int m_LastHighlightedSlot = -1, m_LastSelectedSlot = -1;
    Platform::Vector2 m_CursorPos{0.f}, m_DirectionOfSelection{0.f};
    float m_NextTimeCanToggleWheel = 0.f;
    bool m_IsVisible = false;
    ItemWheelState m_ItemWheelState = ItemWheelState::SelectItems;
    ListenerId m_HolsterListener{};
    std::vector<std::pair<Platform::Ref<UI_WheelSlot>, ListenerId>> m_TapListeners;
    Platform::Ref<UIManager> m_InstalledOn;
    Platform::Ref<Platform::Canvas> m_Canvas;
    ListenerId m_PanelListener{};
};

} // namespace Ordvane
