/*
 * Shows the prompt for the object in the view ray, or in its place a swap panel when a pickup can
 * only be taken by exchanging it for the held item. A change of ray data picks the panel and
 * remembers the pickup in m_ItemPickup; Update keeps testing that pickup and fills the swap icon
 * with its progress. While remembered, the pickup carries the need-to-swap flag, and ForgetPickup
 * clears both together, so the reference should be dropped through it.
 */
#include "framework/ui/hud/InteractionInterface.h"

#include "framework/interactables/ItemPickup.h"
#include "framework/interaction/RaycastData.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemContainer.h"
#include "framework/inventory/ItemData.h"
#include "framework/inventory/SaveableItem.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::InteractionInterface::WeaponSwappingModule, RegisterWeaponSwappingModuleFields)
{
    using W = InteractionInterface::WeaponSwappingModule;
    r.Field("SwapIcon", &W::SwapIcon);
    r.Field("EquippedItemImg", &W::EquippedItemImg);
    r.Field("GroundItemImg", &W::GroundItemImg);
}

HH_REGISTER_COMPONENT(InteractionInterface, UserInterfaceBehaviour)
void InteractionInterface::RegisterType(Platform::TypeBuilder<InteractionInterface>& t)
{
    t.Field("m_MainAnimator", &InteractionInterface::m_MainAnimator);
    t.Field("m_SwapAnimator", &InteractionInterface::m_SwapAnimator);
    t.Field("m_MainPanel", &InteractionInterface::m_MainPanel);
    t.Field("m_SwapPanel", &InteractionInterface::m_SwapPanel);
    t.Field("m_MainText", &InteractionInterface::m_MainText);
    t.Field("m_WeaponSwapping", &InteractionInterface::m_WeaponSwapping);
}

namespace {
void ShowIcon(Platform::UIImage* img, const std::shared_ptr<SaveableItem>& item)
{
    if (img && item && item->Data())
        img->setSprite(item->Data()->Icon());
}
} // namespace

void InteractionInterface::OnPostAttachment()
{
    Ordvane::Player* player = Player();
    m_Subs.Begin(player);
    // Both panels are put away before the player test, so they are hidden even when there is no
    // player.
    SetMain(false);
    SetSwap(false);
    if (!player)
        return;
    HH_HUD_LISTEN(m_Subs, RaycastData, AddChangeListener, RemoveChangeListener,
                  [this](const std::shared_ptr<RaycastData>& d) { OnChanged_RaycastData(d); });
    HH_HUD_LISTEN(m_Subs, EquippedItem, AddChangeListener, RemoveChangeListener,
                  [this](const std::shared_ptr<SaveableItem>& i) { OnChanged_EquippedItem(i); });
    OnChanged_RaycastData(player->RaycastData.Get());
}

void InteractionInterface::SetMain(bool show)
{
    m_MainShown = show;
    if (m_MainAnimator)
        m_MainAnimator->SetBool("Show", show);
    if (m_MainPanel)
        m_MainPanel->SetActive(show);
}

void InteractionInterface::SetSwap(bool show)
{
    m_SwapShown = show;
    if (m_SwapAnimator)
        m_SwapAnimator->SetBool("Show", show);
    if (m_SwapPanel)
        m_SwapPanel->SetActive(show);
}

void InteractionInterface::ForgetPickup()
{
    if (ItemPickup* p = m_ItemPickup.get())
        p->SetNeedToSwap(false);
    m_ItemPickup = nullptr;
}

// True only if the held item and the one on the ground are both swappable and the container the
// pickup goes to is full. With room left, or no matching container, the normal prompt is kept.
bool InteractionInterface::NeedsSwap(ItemPickup* pickup)
{
    Ordvane::Player* player = m_Subs.Player();
    if (!player || !pickup || !pickup->gameObject()->activeInHierarchy())
        return false;
    const auto& equipped = player->EquippedItem.Get();
    if (!equipped || !player->ItemIsSwappable.Try(equipped))
        return false;
    if (!pickup->ItemInstance() || !player->ItemIsSwappable.Try(pickup->ItemInstance()))
        return false;
    Ordvane::Inventory* inv = PlayerStorage();
    ItemContainer* target = inv ? inv->GetContainerWithFlags(pickup->TargetContainers()) : nullptr;
    return target && target->ContainerIsFull();
}

void InteractionInterface::OnChanged_RaycastData(const std::shared_ptr<RaycastData>& data)
{
    m_RaycastData = data;
    InteractiveObject* object = data && data->IsInteractive ? data->InteractiveObject.get() : nullptr;
    if (!object) {
        SetMain(false);
        SetSwap(false);
        ForgetPickup();
        return;
    }
    SetMain(true);
    if (!m_WeaponSwapping.SwapIcon)
        return;
    if (m_MainText)
        m_MainText->setText(object->InteractionText());
    auto* pickup = dynamic_cast<ItemPickup*>(object);
    if (pickup && NeedsSwap(pickup)) {
        // Moving straight from one such pickup to another must lower the flag on the first before
        // the reference is overwritten.
        if (m_ItemPickup.get() != pickup)
            ForgetPickup();
        m_ItemPickup = pickup;
        pickup->SetNeedToSwap(true);
        // The player and the held item are known to exist here, as NeedsSwap fails without them.
        ShowIcon(m_WeaponSwapping.EquippedItemImg.get(), m_Subs.Player()->EquippedItem.Get());
        ShowIcon(m_WeaponSwapping.GroundItemImg.get(), pickup->ItemInstance());
        EnableSwapUI(true);
    } else {
        EnableSwapUI(false);
    }
}

void InteractionInterface::EnableSwapUI(bool enable)
{
    Ordvane::Player* player = m_Subs.Player();
    const auto& data = player ? player->RaycastData.Get() : nullptr;
    if (!data) {
        SetMain(false);
        SetSwap(false);
    } else if (data->IsInteractive) {
        // Exactly one panel is up over an interactive object. Ray data that is not interactive
        // leaves both as they are, since OnChanged_RaycastData hides them for that case.
        SetMain(!enable);
        SetSwap(enable);
    }
    if (!enable)
        ForgetPickup();
}

void InteractionInterface::OnChanged_EquippedItem(const std::shared_ptr<SaveableItem>& item)
{
    if (item)
        ShowIcon(m_WeaponSwapping.EquippedItemImg.get(), item);
    // Emptying the hands or equipping an item that cannot be swapped ends the swap; otherwise the
    // remembered pickup is tested against the new item.
    EnableSwapUI(item != nullptr && m_ItemPickup && NeedsSwap(m_ItemPickup.get()));
}

void InteractionInterface::UpdateSwapFill(float amount)
{
    ItemPickup* pickup = m_ItemPickup.get();
    if (!pickup || !m_WeaponSwapping.SwapIcon)
        return;
    const float t = pickup->SwapTime();
    // Progress 0.5 of a swap time of 2 fills a quarter; a time of zero shows a full icon instead
    // of dividing by it.
    m_WeaponSwapping.SwapIcon->setFillAmount(t > 0.f ? amount / t : 1.f);
}

void InteractionInterface::Update()
{
    if (!m_ItemPickup) {
        if (m_SwapShown && m_Subs.Player())
            EnableSwapUI(false); // the remembered pickup was destroyed
        return;
    }
    // Re-test while held: the pickup must still be in the ray and still need the swap.
    Ordvane::Player* player = m_Subs.Player();
    const auto& data = player ? player->RaycastData.Get() : nullptr;
    const bool inRay = data && data->InteractiveObject.get() == m_ItemPickup.get();
    if (!inRay || !NeedsSwap(m_ItemPickup.get())) {
        EnableSwapUI(false);
        // The prompt is back, so its text is taken from whatever the ray rests on now, which need
        // not be the pickup just forgotten.
        if (data && data->IsInteractive && m_MainText && data->InteractiveObject)
            m_MainText->setText(data->InteractiveObject->InteractionText());
        return;
    }
    UpdateSwapFill(m_ItemPickup->InterractionProgress());
}

} // namespace Ordvane
