/*
 * Turns a world object into an inventory entry. Awake makes an item instance from the authored
 * name unless SetItem has already supplied one, and prepares the text and, if needed, a trigger
 * sphere. Trigger contacts and interactions all end in Collect, which first tries a swap with the
 * held item, then a plain add, and deactivates the object once nothing is left. The interaction
 * callbacks share a progress timer and a flag that limits the full-inventory message. Collision
 * handling is separate and only plays impact sounds.
 */
#include "framework/interactables/ItemPickup.h"

#include "framework/core/Player.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemContainer.h"
#include "framework/inventory/ItemData.h"
#include "framework/inventory/ItemDatabase.h"
#include "framework/ui/core/MessageDisplayer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Lifecycle.h"

#include <algorithm>

namespace Ordvane {

HH_REGISTER_COMPONENT(ItemPickup, InteractiveObject)
void ItemPickup::RegisterType(Platform::TypeBuilder<ItemPickup>& t)
{
    t.Field("m_PickUpMethod", &ItemPickup::m_PickUpMethod);
    t.Field("m_TriggerRadius", &ItemPickup::m_TriggerRadius).Range(0, 2).Unit("m");
    t.Field("m_SwapTime", &ItemPickup::m_SwapTime).Range(0, 60).Unit("s");
    t.Field("m_Item", &ItemPickup::m_Item);
    t.Field("m_ItemCount", &ItemPickup::m_ItemCount).Range(0, 100000).Unit("items");
    t.Field("m_TargetContainers", &ItemPickup::m_TargetContainers);
    t.Field("m_CollideSounds", &ItemPickup::m_CollideSounds);
    t.Field("m_PickupSounds", &ItemPickup::m_PickupSounds);
    t.Field("m_PlayCollideSoundThresshold", &ItemPickup::m_PlayCollideSoundThresshold).Range(0, 10000).Unit("m²/s²");
    t.Field("m_LayerMask", &ItemPickup::m_LayerMask).Unbounded("a layer mask: any bits");
    t.Field("m_BaseMessageColor", &ItemPickup::m_BaseMessageColor).Range(0, 1);
    t.Field("m_ItemCountColor", &ItemPickup::m_ItemCountColor).Range(0, 1);
    t.Field("m_InventoryFullColor", &ItemPickup::m_InventoryFullColor).Range(0, 1);
    t.Method("OnLoad", &ItemPickup::OnLoad);
    t.Method("EnablePickup", [](ItemPickup& p) { p.EnablePickup(true); });
    t.Method("DisablePickup", [](ItemPickup& p) { p.EnablePickup(false); });
}

namespace {

// Every "{0}" of `format` replaced by `name`; other braces are left as written (authored text is
// never used as a format string).
std::string FormatName(const std::string& format, const std::string& name)
{
    std::string out;
    out.reserve(format.size() + name.size());
    for (size_t i = 0; i < format.size();) {
        // Near the end of the string compare sees a shorter tail, which cannot match, so nothing
        // is read past the end. An inserted name is not scanned again. For example, "Take {0} x 3"
        // with "ROPE" gives "Take ROPE x 3".
        if (format.compare(i, 3, "{0}") == 0) {
            out += name;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

} // namespace

// Preparation --------------------------------------------------------------------------------------

void ItemPickup::Awake()
{
    // Does nothing if SetItem ran before Awake: by then m_InteractionText already holds a finished
    // text, and capturing that would lose the "{0}" placeholder.
    CaptureInitialText();
    if (m_PickUpMethod != PickUpMethod::InteractionBased)
        m_InteractionEnabled = false;

    // A dropped instance may already have been handed over; it wins over the authored item.
    if (!m_ItemInstance)
        if (ItemDatabase* db = ItemDatabase::Default())
            if (const ItemData* data = db->GetItemData(m_Item))
                m_ItemInstance = std::make_shared<SaveableItem>(*data, m_ItemCount, nullptr);

    if (m_PickUpMethod == PickUpMethod::TriggerBased) {
        // This sphere is what feeds OnTriggerEnter, so it exists only for trigger-based pickups.
        auto* sphere = gameObject()->AddComponent<Platform::SphereCollider>();
        sphere->setIsTrigger(true);
        sphere->setRadius(std::clamp(m_TriggerRadius, 0.f, MaxTriggerRadius));
    }

    BuildInteractionText();
    m_RigidB = GetComponent<Platform::Rigidbody>();
    m_NextTimePlayCollideSound = Platform::Time::time() + InitialCollideSoundDelay;
}

void ItemPickup::CaptureInitialText()
{
    if (m_InitialTextCaptured)
        return;
    m_InitialInteractionText = m_InteractionText;
    m_InitialTextCaptured = true;
}

void ItemPickup::BuildInteractionText()
{
    if (!m_ItemInstance)
        return;
    // Starts from the authored text each time, so a rebuild after a partial take replaces the old
    // count and does not append a second one. The count is added before the name is filled in.
    std::string text = m_InitialInteractionText;
    if (m_ItemInstance->CurrentStackSize() > 1)
        text += " x " + std::to_string(m_ItemInstance->CurrentStackSize());
    m_InteractionText = FormatName(text, MessageDisplayer::ToUpper(m_ItemInstance->Name()));
}

void ItemPickup::SetItem(const ItemPtr& item)
{
    // Must precede BuildInteractionText, which overwrites the text being saved here.
    CaptureInitialText();
    m_ItemInstance = item;
    // A null item empties the pickup but leaves m_Item and the shown text as they were; Collect
    // then refuses until another item is set.
    if (!item)
        return;
    m_Item = item->Name();
    BuildInteractionText();
}

void ItemPickup::OnLoad() { BuildInteractionText(); }

Platform::Routine ItemPickup::C_DelayedDestroy(float lifeTime)
{
    co_await Platform::WaitForSeconds(lifeTime);
    Platform::Destroy(gameObject());
}

// Collecting ---------------------------------------------------------------------------------------

void ItemPickup::PushMessage(const std::string& text) const
{
    if (MessageDisplayer* displayer = MessageDisplayer::Instance())
        displayer->PushMessage(text, m_BaseMessageColor, MessageLineHeight);
}

bool ItemPickup::OnPickUp(Player* player)
{
    // Each direct attempt may report a full inventory again.
    m_FullReported = false;
    return Collect(player);
}

bool ItemPickup::Collect(Player* player)
{
    if (!m_ItemInstance) {
        Platform::Log::Error("Item Instance is null, can't pick up anything.");
        return false;
    }
    Inventory* inventory = player ? player->Inventory() : nullptr;
    if (!inventory) {
        Platform::Log::Error("[ItemPickup] - The player has no inventory, can't pick up anything.");
        return false;
    }

    // Swap: the target container is full and the held item can trade places with this one.
    ItemContainer* target = inventory->GetContainerWithFlags(m_TargetContainers);
    // The order of the tests matters: Try performs the swap, so it is reached only when the
    // container is full and something is equipped. If it refuses, the normal add below still runs.
    // A successful swap returns without the pickup message or sound.
    if (target && target->ContainerIsFull() && player->EquippedItem.Get() &&
        player->SwapItems.Try(m_ItemInstance)) {
        m_InterractionProgress = 0.f;
        gameObject()->SetActive(false);
        return true;
    }

    // Units that do not fit stay in the instance, so a partial take keeps the rest here.
    const AddResult added = inventory->AddItem(m_ItemInstance, m_TargetContainers);
    if (!added) {
        // A held swap comes back here every frame once the timer has run out, so the message is
        // pushed the first time only.
        if (!m_FullReported)
            PushMessage(MessageDisplayer::ColorTag("Inventory Full", m_InventoryFullColor));
        m_FullReported = true;
        return false;
    }

    const ItemData* data = m_ItemInstance->Data();
    std::string message = "Picked up " + MessageDisplayer::ColorTag(m_ItemInstance->Name(), m_ItemCountColor);
    // Shows the units really taken: from a stack of 30 with room for 18 the message says 18, and
    // the remaining 12 go into the rebuilt text.
    if (data && data->StackSize() > 1)
        message += " x " + std::to_string(added.Added);
    PushMessage(message);
    m_PickupSounds.Play2D(ItemSelection::Method::RandomExcludeLast, 1.f);

    m_InterractionProgress = 0.f;
    if (added.Complete())
        gameObject()->SetActive(false);
    else
        BuildInteractionText(); // shows what is left
    return true;
}

void ItemPickup::OnInteractionStart(Player* player)
{
    InteractiveObject::OnInteractionStart(player);
    m_FullReported = false;
    // Without a swap the item is taken on the first press. Otherwise only the timer is reset here,
    // and OnInteractionUpdate collects later.
    if (!m_NeedToSwap)
        Collect(player);
    else
        m_InterractionProgress = 0.f;
}

void ItemPickup::OnInteractionUpdate(Player* player)
{
    // The interaction outlives a collection made during it; a collected pickup takes no more.
    if (!m_NeedToSwap || !gameObject()->activeInHierarchy())
        return;
    m_InterractionProgress += Platform::Time::deltaTime();
    // The comparison is strict, so a m_SwapTime of 0 collects on the first update with a positive
    // frame time. A failed attempt leaves the progress alone, which makes the next frame try
    // again.
    if (m_InterractionProgress > m_SwapTime)
        Collect(player);
}

void ItemPickup::OnInteractionEnd(Player* player)
{
    InteractiveObject::OnInteractionEnd(player);
    m_InterractionProgress = 0.f;
    m_FullReported = false;
}

void ItemPickup::OnTriggerEnter(Platform::Collider* other)
{
    // Other trigger colliders on the object can also raise this event, so interaction-based
    // pickups have to ignore it.
    if (m_PickUpMethod != PickUpMethod::TriggerBased || !other)
        return;
    // The Player component is looked for on the touching collider's own object only.
    if (Player* player = other->gameObject()->GetComponent<Player>())
        OnPickUp(player);
}

// Impact sounds ------------------------------------------------------------------------------------

void ItemPickup::OnCollisionEnter(const Platform::Collision& collision)
{
    Platform::Rigidbody* body = m_RigidB.get();
    Platform::Collider* other = collision.collider;
    if (!body || !other || other->isTrigger())
        return;
    // Shifts the bit of the other object's layer down to bit 0: for layer 3 a mask of 8 gives 1
    // and passes, a mask of 4 gives 0 and is ignored.
    if (((m_LayerMask >> other->gameObject()->layer()) & 1u) == 0)
        return;
    const float now = Platform::Time::time();
    if (now <= m_NextTimePlayCollideSound)
        return;
    if (Platform::Math::SqrMagnitude(body->velocity()) > m_PlayCollideSoundThresshold) {
        // Volume grows with the squared impact speed: 1 m/s gives 0.2, while anything above about
        // 1.22 m/s stays at 0.3 and anything below about 0.71 m/s at 0.1.
        const float volume = std::clamp(Platform::Math::SqrMagnitude(collision.relativeVelocity) / 5.f, 0.1f, 0.3f);
        m_CollideSounds.PlayAtPosition(ItemSelection::Method::Random, transform()->position(), volume);
    }
    // The pause also restarts after a contact too slow to be heard.
    m_NextTimePlayCollideSound = now + CollideSoundPause;
}

} // namespace Ordvane
