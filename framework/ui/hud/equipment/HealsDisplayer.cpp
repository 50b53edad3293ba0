/*
 * Keeps a count text in step with one named inventory container and sets the alpha of a low-health
 * hint. Attachment subscribes to the inventory, the end of healing and health, then draws both
 * once. The inventory listener is held apart from m_Subs, so it has its own removal, run on
 * destruction and before a new attachment.
 */
#include "framework/ui/hud/equipment/HealsDisplayer.h"

#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemContainer.h"
#include "framework/inventory/ItemSlot.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(HealsDisplayer, HUD_DisplayerBehaviour)
void HealsDisplayer::RegisterType(Platform::TypeBuilder<HealsDisplayer>& t)
{
    t.Field("m_HealsAmountText", &HealsDisplayer::m_HealsAmountText);
    t.Field("m_HealsContainerName", &HealsDisplayer::m_HealsContainerName);
    t.Field("m_LowHealthThreshold", &HealsDisplayer::m_LowHealthThreshold).Range(0, 100000).Unit("hit points");
    t.Field("m_HealCanvas", &HealsDisplayer::m_HealCanvas);
}

void HealsDisplayer::OnPostAttachment()
{
    // Drops the listener of an earlier attachment first, so attaching again neither updates the
    // count twice nor leaves a callback on the old inventory.
    StopListeningToInventory();
    Ordvane::Player* player = Player();
    m_Subs.Begin(player);
    if (!player)
        return;
    if (Ordvane::Inventory* inv = PlayerStorage()) {
        m_Inventory = inv;
        m_InventoryListener = inv->ContainerChanged.AddListener([this] { UpdateCount(); });
    }
    HH_HUD_LISTEN(m_Subs, Healing, AddStopListener, RemoveStopListener, [this] { UpdateCount(); });
    HH_HUD_LISTEN(m_Subs, Health, AddChangeListener, RemoveChangeListener, [this](const float& h) { OnChanged_Health(h); });
    UpdateCount();
    OnChanged_Health(player->Health.Get());
}

void HealsDisplayer::OnDestroy()
{
    StopListeningToInventory();
    m_Subs.Clear();
}

void HealsDisplayer::StopListeningToInventory()
{
    if (Ordvane::Inventory* inv = m_Inventory.get())
        inv->ContainerChanged.RemoveListener(m_InventoryListener);
    m_Inventory = nullptr;
    m_InventoryListener = {};
}

void HealsDisplayer::UpdateCount()
{
    if (!m_HealsAmountText)
        return;
    ItemContainer* container = m_Inventory ? m_Inventory->GetContainerWithName(m_HealsContainerName) : nullptr;
    if (!container) {
        m_HealsAmountText->setText("NULL");
        return;
    }
    int held = 0;
    for (const auto& slot : *container)
        if (slot && slot->HasItem())
            ++held;
    m_HealsAmountText->setText("x " + std::to_string(held));
}

void HealsDisplayer::OnChanged_Health(float health)
{
    Ordvane::Player* player = m_Subs.Player();
    if (!m_HealCanvas || !player)
        return;
    // Zero health would also pass a positive threshold's test below, so it is handled first and
    // hides the hint. With a threshold of 30, 29 shows the hint and 30 hides it.
    if (player->Health.Get() == 0.f) {
        m_HealCanvas->setAlpha(0.f);
        return;
    }
    if (health < m_LowHealthThreshold)
        m_HealCanvas->setAlpha(1.f);
    else if (m_HealCanvas->gameObject()->activeSelf())
        m_HealCanvas->setAlpha(0.f);
}

} // namespace Ordvane
