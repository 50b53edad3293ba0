#pragma once
// A row of item cells copied from a template, re-sending the cells' events; ItemContainerInterface
// binds such a row to one of the player's containers by name on attachment (one cell per slot).
// The game's rows hold item cells only, so the row is written for ItemSlotInterface.
#include "framework/ui/inventory/ItemSlotInterface.h"

#include <string>
#include <vector>

namespace Platform {
class RectTransform;
}

namespace Ordvane {

class ItemContainer;

class ContainerInterface : public UserInterfaceBehaviour {
    HH_COMPONENT(ContainerInterface)
public:
    Message<ItemSlotInterface*> SlotInterfaceRefresh;
    Message<ItemSlotInterface*, Platform::PointerEventData*> SlotPointerDown, SlotPointerUp;
    Message<Platform::PointerEventData*, ItemSlotInterface*> SlotBeginDrag, SlotDrag, SlotEndDrag;

    virtual bool GenerateSlots() { return GenerateSlots(m_DefaultSlotCount); }
    // Replaces the cells under the parent (the template stays) by `count` copies of the template.
    virtual bool GenerateSlots(int count);
    void Select(int index);
    void Select(ItemSlotInterface* slot);
    void DeselectAll();
    const std::vector<Platform::Ref<ItemSlotInterface>>& SlotInterfaces() const { return m_SlotInterfaces; }

    void OnDestroy() override { StopListening(); }

protected:
    void StopListening();

    Platform::Ref<ItemSlotInterface> m_SlotTemplate;
    Platform::Ref<Platform::RectTransform> m_SlotsParent;
    int m_DefaultSlotCount = 1;
    bool m_DisableTemplateAfterGen = false;
    std::vector<Platform::Ref<ItemSlotInterface>> m_SlotInterfaces;
    Platform::Ref<ItemSlotInterface> m_Selected;

private:
    struct Listening {
        Platform::Ref<ItemSlotInterface> cell;
        ListenerId refresh, down, up, begin, drag, end;
    };
    std::vector<Listening> m_Listening;
};

class ItemContainerInterface : public ContainerInterface {
    HH_COMPONENT(ItemContainerInterface)
public:
    // Logs "There's no item container linked. Can't retrieve any!" and answers null when unbound.
    ItemContainer* GetItemContainer();
    void AttachToContainer(ItemContainer* container);
    void DetachFromContainer();
    void OnAttachment() override;

private:
    bool m_IsPlayerContainer = true;
    std::string m_ContainerName;
    ItemContainer* m_ItemContainer = nullptr; // the player's; the inventory outlives the HUD's use
};

} // namespace Ordvane
