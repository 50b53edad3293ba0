/*
 * Builds a row of slot cells by copying a template, passes the cells' pointer and drag signals on
 * as its own, and tracks the selected cell. The derived ItemContainerInterface fits the row to an
 * item container: it generates one cell per slot, then links each cell to the slot of the same
 * index. Generating again destroys the earlier cells under the parent, so signal listeners and
 * slot links are cut first, while those cells still exist.
 */
#include "framework/ui/inventory/ContainerInterface.h"

#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemContainer.h"
#include "platform/core/Log.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(ContainerInterface, UserInterfaceBehaviour)
void ContainerInterface::RegisterType(Platform::TypeBuilder<ContainerInterface>& t)
{
    t.Field("m_SlotTemplate", &ContainerInterface::m_SlotTemplate);
    t.Field("m_SlotsParent", &ContainerInterface::m_SlotsParent);
    t.Field("m_DefaultSlotCount", &ContainerInterface::m_DefaultSlotCount).Range(0, 1000).Unit("slots");
    t.Field("m_DisableTemplateAfterGen", &ContainerInterface::m_DisableTemplateAfterGen);
}

void ContainerInterface::StopListening()
{
    // The callbacks capture this object, so each is removed by the id stored for it. A cell that
    // is already gone is skipped.
    for (const Listening& l : m_Listening)
        if (ItemSlotInterface* c = l.cell.get()) {
            c->Refresh.RemoveListener(l.refresh);
            c->PointerDown.RemoveListener(l.down);
            c->PointerUp.RemoveListener(l.up);
            c->BeginDrag.RemoveListener(l.begin);
            c->Drag.RemoveListener(l.drag);
            c->EndDrag.RemoveListener(l.end);
        }
    m_Listening.clear();
}

bool ContainerInterface::GenerateSlots(int count)
{
    ItemSlotInterface* tmpl = m_SlotTemplate.get();
    if (!tmpl) {
        Platform::Log::Error("No slot template is provided, can't generate any slots.");
        return false;
    }
    Platform::Transform* parent = m_SlotsParent ? m_SlotsParent->transform() : nullptr;
    if (!parent) {
        Platform::Log::Warning("The slots parent is not assigned. Will parent them under this object.");
        parent = transform();
    }
    StopListening();
    // Earlier cells go at once (the template stays), so generating twice never doubles the row.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        // Going from the last child down keeps the remaining indices valid, as each immediate
        // destroy shortens the list.
        Platform::Transform* child = parent->GetChild(i);
        // Children without an ItemSlotInterface are kept, so other objects under the same parent
        // survive.
        if (child && child->gameObject() != tmpl->gameObject() && child->GetComponent<ItemSlotInterface>())
            Platform::DestroyImmediate(child->gameObject());
    }
    const bool wasActive = tmpl->gameObject()->activeSelf();
    // The template is switched on for the copying so that the copies start active; its state is
    // settled again at the end.
    tmpl->gameObject()->SetActive(true);
    m_SlotInterfaces.clear();
    for (int i = 0; i < count; ++i) {
        Platform::GameObject* copy = Platform::Instantiate(tmpl->gameObject(), parent);
        auto* cell = copy->GetComponent<ItemSlotInterface>();
        m_SlotInterfaces.emplace_back(cell);
        Listening l;
        l.cell = cell;
        // The cast down from Slot relies on the cell passing itself as the sender.
        l.refresh = cell->Refresh.AddListener([this](Slot* const& s) { SlotInterfaceRefresh.Send(static_cast<ItemSlotInterface*>(s)); });
        l.down = cell->PointerDown.AddListener([this](Slot* const& s, Platform::PointerEventData* const& e) {
            SlotPointerDown.Send(static_cast<ItemSlotInterface*>(s), e);
        });
        l.up = cell->PointerUp.AddListener([this](Slot* const& s, Platform::PointerEventData* const& e) {
            SlotPointerUp.Send(static_cast<ItemSlotInterface*>(s), e);
        });
        l.begin = cell->BeginDrag.AddListener([this](Platform::PointerEventData* const& e, Slot* const& s) {
            SlotBeginDrag.Send(e, static_cast<ItemSlotInterface*>(s));
        });
        l.drag = cell->Drag.AddListener([this](Platform::PointerEventData* const& e, Slot* const& s) {
            SlotDrag.Send(e, static_cast<ItemSlotInterface*>(s));
        });
        l.end = cell->EndDrag.AddListener([this](Platform::PointerEventData* const& e, Slot* const& s) {
            SlotEndDrag.Send(e, static_cast<ItemSlotInterface*>(s));
        });
        m_Listening.push_back(l);
    }
    if (auto* rt = tmpl->GetComponent<Platform::RectTransform>())
        rt->setAnchoredPosition({0.f, 0.f});
    // A template that was off stays off; one that was on is hidden only if
    // m_DisableTemplateAfterGen asks for it.
    tmpl->gameObject()->SetActive(wasActive && !m_DisableTemplateAfterGen);
    return true;
}

void ContainerInterface::Select(int index)
{
    // An index outside the row, a missing cell or the cell already selected leaves the selection
    // as it is.
    if (index < 0 || index >= static_cast<int>(m_SlotInterfaces.size()))
        return;
    ItemSlotInterface* cell = m_SlotInterfaces[static_cast<size_t>(index)].get();
    if (!cell || cell == m_Selected.get())
        return;
    if (m_Selected)
        m_Selected->Deselect();
    cell->Select();
    m_Selected = cell;
}

void ContainerInterface::Select(ItemSlotInterface* slot)
{
    // A cell that is not in this row matches nothing, and the selection stays.
    for (size_t i = 0; i < m_SlotInterfaces.size(); ++i)
        if (m_SlotInterfaces[i].get() == slot)
            return Select(static_cast<int>(i));
}

void ContainerInterface::DeselectAll()
{
    // Each cell is told, not just m_Selected. Clearing m_Selected then lets the same cell be
    // selected again, which Select would otherwise skip.
    for (auto& c : m_SlotInterfaces)
        if (c)
            c->Deselect();
    m_Selected = nullptr;
}

HH_REGISTER_COMPONENT(ItemContainerInterface, ContainerInterface)
void ItemContainerInterface::RegisterType(Platform::TypeBuilder<ItemContainerInterface>& t)
{
    t.Field("m_IsPlayerContainer", &ItemContainerInterface::m_IsPlayerContainer);
    t.Field("m_ContainerName", &ItemContainerInterface::m_ContainerName);
}

ItemContainer* ItemContainerInterface::GetItemContainer()
{
    // The error is only logged: the caller still gets the null pointer and has to test for it.
    if (!m_ItemContainer)
        Platform::Log::Error("There's no item container linked. Can't retrieve any!");
    return m_ItemContainer;
}

void ItemContainerInterface::OnAttachment()
{
    if (!m_IsPlayerContainer)
        return;
    Inventory* inv = PlayerStorage();
    if (ItemContainer* c = inv ? inv->GetContainerWithName(m_ContainerName) : nullptr)
        AttachToContainer(c);
}

void ItemContainerInterface::AttachToContainer(ItemContainer* container)
{
    // Unlinks the old cells before GenerateSlots destroys them. With a null container the work
    // ends here, leaving the old cells in place but unlinked.
    DetachFromContainer();
    if (!container || !GenerateSlots(container->Count()))
        return;
    m_ItemContainer = container;
    for (size_t i = 0; i < m_SlotInterfaces.size(); ++i)
        if (ItemSlotInterface* cell = m_SlotInterfaces[i].get())
            cell->LinkToSlot(container->Slot(static_cast<int>(i)));
}

void ItemContainerInterface::DetachFromContainer()
{
    // The cells themselves stay; only their slot links are cut.
    for (auto& c : m_SlotInterfaces)
        if (c)
            c->UnlinkFromSlot();
}

} // namespace Ordvane
