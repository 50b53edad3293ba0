#pragma once
// An item lying in the world: holds one item instance and hands it to a player's inventory,
// either when the player walks into it (trigger-based) or on interaction through the view ray
// (interaction-based). When the target container is full and the player holds a swappable item,
// the interaction may swap the held item for this one (held for m_SwapTime seconds while the HUD
// sets NeedToSwap). A collected pickup is deactivated, not destroyed; a partial take (a stack
// larger than the room left) keeps the rest here. Dropped instances arrive through SetItem.
#include "framework/audio/SoundPlayer.h"
#include "framework/interaction/InteractiveObject.h"
#include "framework/inventory/IItemHolder.h"
#include "framework/inventory/ItemContainerFlags.h"
#include "framework/inventory/SaveableItem.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

#include <string>

namespace Platform {
class Rigidbody;
}

namespace Ordvane {

class ItemPickup : public InteractiveObject, public IItemHolder {
    HH_COMPONENT(ItemPickup)
public:
    enum class PickUpMethod : int32_t { TriggerBased = 0, InteractionBased = 1 };

    static constexpr float MessageLineHeight = 30.f;        // canvas units: the message template's line (26 pt text), readable on a 720p phone
    static constexpr float InitialCollideSoundDelay = 0.025f; // s: the landing at scene start is silent
    static constexpr float CollideSoundPause = 0.5f;          // s between two impact sounds
    static constexpr float MaxTriggerRadius = 2.f;            // m

    // The instance held; null for an unknown m_Item until SetItem gives one.
    const ItemPtr& ItemInstance() const { return m_ItemInstance; }
    // Name of the item this pickup gives (kept after it is collected).
    const std::string& ItemName() const { return m_Item; }
    float SwapTime() const { return m_SwapTime; }
    ItemContainerFlags TargetContainers() const { return m_TargetContainers; }
    PickUpMethod Method() const { return m_PickUpMethod; }
    // Seconds the current interaction has been held while a swap is needed.
    float InterractionProgress() const { return m_InterractionProgress; }
    // Written by the interaction display while it shows the swap prompt for this pickup.
    bool NeedToSwap() const { return m_NeedToSwap; }
    void SetNeedToSwap(bool needToSwap) { m_NeedToSwap = needToSwap; }

    // Takes `item` as the instance held (a dropped one); when not null also m_Item and the text.
    void SetItem(const ItemPtr& item) override;
    void EnablePickup(bool enable) { m_InteractionEnabled = enable; }
    // Rebuilds the interaction text from the held instance.
    void OnLoad();
    // Collects for `player` now (see the source for the order of swap and add). True when the
    // player took something; false leaves the pickup in place.
    bool OnPickUp(Player* player);
    // Waits `lifeTime` seconds of game time, then destroys this object. Stops with the object's
    // deactivation (a collected pickup is not destroyed later).
    Platform::Routine C_DelayedDestroy(float lifeTime);

    void OnInteractionStart(Player* player) override;
    void OnInteractionUpdate(Player* player) override;
    void OnInteractionEnd(Player* player) override;

    void Awake() override;
    void OnTriggerEnter(Platform::Collider* other) override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    // The collection behind every entry point. "Inventory Full" is shown at most once until the
    // entry point clears m_FullReported (a held swap retries every frame).
    bool Collect(Player* player);
    void BuildInteractionText();
    void CaptureInitialText();
    void PushMessage(const std::string& text) const;

    // Data -------------------------------------------------------------------------------------
    PickUpMethod m_PickUpMethod = PickUpMethod::InteractionBased;
    float m_TriggerRadius = 0.5f; // m, 0..2; the trigger sphere of trigger-based pickups
    float m_SwapTime = 0.f;       // s the interaction is held when a swap is needed
    std::string m_Item;           // item name in the default database
    int m_ItemCount = 1;          // clamped by the instance to 1..stack size
    ItemContainerFlags m_TargetContainers = ItemContainerFlags::AmmoPouch;
    SoundPlayer m_CollideSounds;
    SoundPlayer m_PickupSounds;
    float m_PlayCollideSoundThresshold = 1.f; // squared speed (m²/s²) of the pickup for a sound
    uint32_t m_LayerMask = Platform::AllLayers; // layers whose colliders make impact sounds
    Platform::Color m_BaseMessageColor{1.f, 1.f, 1.f, 0.678f};
    Platform::Color m_ItemCountColor{0.976f, 0.6f, 0.129f, 1.f};
    Platform::Color m_InventoryFullColor{1.f, 0.f, 0.f, 1.f};

    // Run-time state ---------------------------------------------------------------------------
    ItemPtr m_ItemInstance;
    std::string m_InitialInteractionText; // the authored text; {0} stands for the item's name
    bool m_InitialTextCaptured = false;
    Platform::Ref<Platform::Rigidbody> m_RigidB;
    float m_NextTimePlayCollideSound = 0.f; // game clock
    float m_InterractionProgress = 0.f;     // s
    bool m_NeedToSwap = false;
    bool m_FullReported = false; // "Inventory Full" shown during this interaction
};

HH_ENUM_NAMES(ItemPickup::PickUpMethod, "TriggerBased", "InteractionBased");

} // namespace Ordvane
