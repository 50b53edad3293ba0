#pragma once
// The interaction prompt: the text of the interactive object in view and, when the player looks
// at a pickup that needs a swap (its target container is full and both items are swappable), a
// swap prompt with both items' icons and a fill that grows while the interaction is held. The
// swap prompt is re-tested every frame it shows: it ends when the pickup is gone, leaves the view
// ray or no longer needs a swap.
#include "framework/ui/core/UserInterfaceBehaviour.h"
#include "framework/ui/core/HudSubscriptions.h"

#include <memory>

namespace Platform {
class Animator;
class Text;
class UIImage;
} // namespace Platform

namespace Ordvane {

class ItemPickup;
class RaycastData;
class SaveableItem;

class InteractionInterface : public UserInterfaceBehaviour {
    HH_COMPONENT(InteractionInterface)
public:
    struct WeaponSwappingModule {
        HH_RECORD_TYPE(WeaponSwappingModule);
        Platform::Ref<Platform::UIImage> SwapIcon; // filled with the hold progress
        Platform::Ref<Platform::UIImage> EquippedItemImg, GroundItemImg;
    };

    void OnPostAttachment() override;
    void Update() override;
    void OnDestroy() override { m_Subs.Clear(); }

    void EnableSwapUI(bool enable);
    void UpdateSwapFill(float amount);

    bool MainShown() const { return m_MainShown; }
    bool SwapShown() const { return m_SwapShown; }
    ItemPickup* PickupNeedingSwap() const { return m_ItemPickup.get(); }

private:
    void OnChanged_RaycastData(const std::shared_ptr<RaycastData>& data);
    void OnChanged_EquippedItem(const std::shared_ptr<SaveableItem>& item);
    // The swap prompt's conditions for `pickup` in view now.
    bool NeedsSwap(ItemPickup* pickup);
    void SetMain(bool show);
    void SetSwap(bool show);
    void ForgetPickup();

    Platform::Ref<Platform::Animator> m_MainAnimator, m_SwapAnimator; // bool "Show"
    // Shown and hidden with the prompts when there is no animator to do it.
    Platform::Ref<Platform::GameObject> m_MainPanel, m_SwapPanel;
    Platform::Ref<Platform::Text> m_MainText;
    WeaponSwappingModule m_WeaponSwapping;
    std::shared_ptr<RaycastData> m_RaycastData;
    Platform::Ref<ItemPickup> m_ItemPickup;
    bool m_MainShown = false, m_SwapShown = false;
    HudSubscriptions m_Subs;
};

} // namespace Ordvane
