/*
 * Keeps an entity's item containers and moves items in, out and into the world. The containers are
 * generated once, in Awake or on the first call that needs them, so other components may ask
 * early. m_SavableContainers holds the generated ones, while m_AllContainers also takes those
 * attached through AddContainer. Their Changed messages are passed on as ContainerChanged. Key
 * drops and death drops both end in DropItem, which creates the world object and hands it the very
 * instance that was carried.
 */
#include "framework/inventory/Inventory.h"

#include "framework/core/LivingEntity.h"
#include "framework/core/Player.h"
#include "framework/player/PlayerInput_PC.h"
#include "framework/inventory/IItemHolder.h"
#include "framework/inventory/ItemData.h"
#include "framework/inventory/ItemDatabase.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <exception>

namespace Ordvane {

HH_REGISTER_COMPONENT(Inventory, LivingEntityComponent)
void Inventory::RegisterType(Platform::TypeBuilder<Inventory>& t)
{
    t.Field("m_InitialContainers", &Inventory::m_InitialContainers);
    t.Field("m_DropItemsOnDeath", &Inventory::m_DropItemsOnDeath);
    t.Field("m_DropSounds", &Inventory::m_DropSounds);
    t.Field("m_DropOffset", &Inventory::m_DropOffset).Range(-10, 10).Unit("m");
    t.Field("m_DropAngularFactor", &Inventory::m_DropAngularFactor).Range(0, 10000).Unit("degrees/s");
    t.Field("m_DropSpeed", &Inventory::m_DropSpeed).Range(0, 100).Unit("m/s");
    t.Field("m_WallsLayer", &Inventory::m_WallsLayer).Unbounded("a layer mask: any bits");
}

// Lifecycle -------------------------------------------------------------------------------------

void Inventory::Awake()
{
    // Without the database this returns before the death listener, the containers and the drop
    // handler are set up.
    if (!ItemDatabase::Default()) {
        Platform::Log::Error("No ItemDatabase found, this storage component will be disabled!");
        setEnabled(false);
        return;
    }
    ListenToDeath();
    InitiateContainers();
    // The Drop key and button drop the held item out of the player's own inventory. Stateless,
    // so one installation serves every player and every scene.
    PlayerInput_PC::SetDropHandler([](Ordvane::Player& player, const std::shared_ptr<SaveableItem>& item) {
        Inventory* inventory = player.Inventory();
        // Passing true means the item must sit in one of this inventory's containers; otherwise
        // nothing is dropped and the handler reports false.
        return inventory && inventory->TryDropItem(item, true);
    });
}

void Inventory::OnEntityStart()
{
    // The entity may have been added after this component, so Awake found none.
    if (ItemDatabase::Default())
        ListenToDeath();
}

void Inventory::OnDestroy()
{
    // Unhooks from the entity that was actually listened to, which m_DeathSource remembers, not
    // from whatever Entity() would return now.
    if (LivingEntity* entity = m_DeathSource.get())
        entity->Death.RemoveListener<&Inventory::OnDeath>(this);
    m_DeathSource = nullptr;
    // Containers are shared and may outlive this inventory, so a listener left behind would call
    // into a destroyed object.
    for (const ContainerPtr& c : m_AllContainers)
        c->Changed.RemoveListener<&Inventory::OnContainerChanged>(this);
}

void Inventory::ListenToDeath()
{
    LivingEntity* entity = Entity();
    // Makes repeated calls harmless: Awake and OnEntityStart may both get here, yet the entity
    // gets one listener and a death is handled once.
    if (!entity || m_DeathSource == entity)
        return;
    entity->Death.AddListener<&Inventory::OnDeath>(this);
    m_DeathSource = entity;
}

void Inventory::InitiateContainers()
{
    if (m_ContainersCreated)
        return;
    // Set before the work, so a call that comes back here during generation does not build a
    // second set.
    m_ContainersCreated = true;
    for (const ContainerGenerator& generator : m_InitialContainers) {
        ContainerPtr container = generator.GenerateContainer();
        // Added after the starting items are in place, so filling the slots does not raise
        // ContainerChanged.
        container->Changed.AddListener<&Inventory::OnContainerChanged>(this);
        m_SavableContainers.push_back(std::move(container));
    }
    // Copies the pointers, not the containers: both lists share the same objects.
    m_AllContainers = m_SavableContainers;
}

void Inventory::OnContainerChanged(ItemSlot* const&)
{
    // An exception is stopped here because it would otherwise unwind into the slot change that
    // sent the message, for instance halfway through DropItem, with the item out of its slot and
    // not yet in the world.
    try {
        ContainerChanged.Send();
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("Inventory: a ContainerChanged listener failed: ") + e.what());
    } catch (...) {
        Platform::Log::Error("Inventory: a ContainerChanged listener failed");
    }
}

// Containers ------------------------------------------------------------------------------------

const std::vector<Inventory::ContainerPtr>& Inventory::Containers()
{
    InitiateContainers();
    return m_AllContainers;
}

void Inventory::AddContainer(const ContainerPtr& container, bool add)
{
    InitiateContainers();
    if (!container)
        return;
    // Compares by identity. Adding a listed container again, or removing an unlisted one, does
    // nothing, so the listener is never doubled.
    auto it = std::find(m_AllContainers.begin(), m_AllContainers.end(), container);
    if (add && it == m_AllContainers.end()) {
        m_AllContainers.push_back(container);
        container->Changed.AddListener<&Inventory::OnContainerChanged>(this);
    } else if (!add && it != m_AllContainers.end()) {
        container->Changed.RemoveListener<&Inventory::OnContainerChanged>(this);
        // Only m_AllContainers shrinks; a generated container that is removed here remains in
        // m_SavableContainers.
        m_AllContainers.erase(it);
    }
}

ItemContainer* Inventory::GetContainerWithFlags(ItemContainerFlags mask)
{
    // The first match in list order wins, generated containers before attached ones. The inventory
    // keeps ownership of the result.
    for (const ContainerPtr& c : Containers())
        if (MatchesMask(c->Flag(), mask))
            return c.get();
    return nullptr;
}

ItemContainer* Inventory::GetContainerWithName(std::string_view name)
{
    for (const ContainerPtr& c : Containers())
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

// Items -----------------------------------------------------------------------------------------

AddResult Inventory::AddItem(const std::shared_ptr<SaveableItem>& item, ItemContainerFlags mask)
{
    AddResult total;
    if (!item)
        return total;
    // If no container matches the mask, the result says that nothing was added and the whole stack
    // is left.
    total.Remaining = std::max(item->CurrentStackSize(), 0);
    for (const ContainerPtr& c : Containers()) {
        if (!MatchesMask(c->Flag(), mask))
            continue;
        // Each container is offered what the previous ones left. With a stack of 30, a first
        // container taking 20 leaves 10; a second taking those gives Added 30 and Remaining 0, and
        // the loop ends.
        const AddResult r = c->AddItem(item);
        total.Added += r.Added;
        total.Remaining = r.Remaining;
        total.Stored = r.Stored;
        // Stored has to end the loop: the instance now sits in a slot, and offering it again could
        // place it in a second container.
        if (r.Stored || (r.Added > 0 && r.Remaining == 0))
            break;
    }
    return total;
}

int Inventory::AddItem(std::string_view name, int amount, ItemContainerFlags mask)
{
    // Unlike the overload above, this one uses just the first matching container; units that do
    // not fit there are not offered to the next.
    ItemContainer* container = GetContainerWithFlags(mask);
    return container ? container->AddItem(name, amount) : 0;
}

bool Inventory::RemoveItem(const std::shared_ptr<SaveableItem>& item)
{
    for (const ContainerPtr& c : Containers())
        if (c->RemoveItem(item))
            return true;
    return false;
}

int Inventory::RemoveItems(std::string_view name, int amount, ItemContainerFlags mask)
{
    if (amount < 1)
        return 0;
    int removed = 0;
    for (const ContainerPtr& c : Containers()) {
        if (removed >= amount)
            break;
        // Each container is asked only for what is still missing: of 10 wanted, if the first gives
        // 4, the next is asked for 6.
        if (MatchesMask(c->Flag(), mask))
            removed += c->RemoveItem(name, amount - removed);
    }
    return removed;
}

int Inventory::GetItemCount(std::string_view name)
{
    int count = 0;
    for (const ContainerPtr& c : Containers())
        count += c->GetItemCount(name);
    return count;
}

ItemSlot* Inventory::GetItemSlot(const std::shared_ptr<SaveableItem>& item)
{
    // The loop below bypasses Containers(), so generation has to be triggered by hand. Items in
    // containers attached through AddContainer are not searched and give null.
    InitiateContainers();
    for (const ContainerPtr& c : m_SavableContainers)
        if (int i = c->GetPositionOfItem(item); i >= 0)
            return c->Slot(i);
    return nullptr;
}

// Dropping --------------------------------------------------------------------------------------

bool Inventory::WallAhead(const Platform::Vector3& origin, const Platform::Vector3& direction, float distance)
{
    // Without physics or with no distance to cover, the way counts as free and the drop goes to
    // its normal place.
    if (!Platform::Physics::IsInstalled() || distance <= 0.f)
        return false;
    Platform::Physics::Filter filter;
    filter.layerMask = m_WallsLayer;
    filter.triggers = Platform::QueryTriggerInteraction::Ignore;
    // The ray starts inside the entity's own body, which is no wall.
    LivingEntity* entity = Entity();
    const Platform::GameObject* self = entity ? entity->gameObject() : gameObject();
    for (Platform::Collider* c : self->GetComponentsInChildren<Platform::Collider>(true))
        filter.exclude.push_back(c);
    Platform::RayHit hit;
    return Platform::Physics::Raycast(origin, direction, hit, distance, filter);
}

Platform::Vector3 Inventory::DropFacing()
{
    const float eps = 1e-6f;
    LivingEntity* entity = Entity();
    // The squared length is compared, so a look vector shorter than about 0.001 counts as unset.
    if (entity && Platform::Math::SqrMagnitude(entity->LookDirection.Get()) > eps)
        return entity->LookDirection.Get();
    // Nothing writes LookDirection in this game: face the entity's view instead.
    const Platform::GameObject* body = entity ? entity->gameObject() : gameObject();
    // The first enabled camera on the body or below it decides; with none, the body's own forward
    // does.
    for (Platform::Camera* camera : body->GetComponentsInChildren<Platform::Camera>(false))
        if (camera->enabled())
            return camera->transform()->forward();
    return body->transform()->forward();
}

bool Inventory::TryDropItem(const std::shared_ptr<SaveableItem>& item, bool tryRemoveFromContainers)
{
    // A copy: the caller's reference may be the player's EquippedItem, which the removal from
    // the holster clears before the dropped object is handed the instance.
    const std::shared_ptr<SaveableItem> held = item;
    return DropItem(held, tryRemoveFromContainers, true, 0);
}

bool Inventory::DropItem(const std::shared_ptr<SaveableItem>& item, bool tryRemoveFromContainers, bool thrown, int index)
{
    if (!item)
        return false;
    // Checked before any slot is touched, so an item without a world object is refused with the
    // inventory unchanged.
    const ItemData* data = item->Data();
    Platform::GameObject* worldObject = data ? data->WorldObject() : nullptr;
    if (!worldObject)
        return false; // kept where it is: there is nothing to put into the world
    // Where the item was, so a failed creation can put it back.
    ItemSlot* formerSlot = nullptr;
    if (tryRemoveFromContainers) {
        for (const ContainerPtr& c : Containers())
            if (int i = c->GetPositionOfItem(item); i >= 0) {
                formerSlot = c->Slot(i);
                break;
            }
        if (!formerSlot)
            return false;
        // Emptied before the object is created, so the instance is not carried and in the world at
        // once. formerSlot remembers the place for the failure path below.
        formerSlot->SetItem(nullptr);
    }

    // Items dropped together (on death) fan out around the body instead of being created inside
    // one another, which would throw them apart at any speed.
    Platform::Transform* self = transform();
    // Item 0 goes straight ahead, item 1 to 47 degrees, item 2 to 94. As 47 and 360 share no
    // factor, a direction comes round again only after 360 items.
    const Platform::Quaternion fan = Platform::Math::AngleAxis(static_cast<float>(index) * 47.f, Platform::Math::Up());
    const Platform::Vector3 ahead = self->TransformDirection(fan * Platform::Math::Forward());
    const Platform::Vector3 chest = self->TransformPoint({0.f, m_DropOffset.y, 0.f});
    // The distance varies in steps of three as well: index 1 adds 0.15 m, index 2 adds 0.3 m,
    // index 3 nothing. Index 4 thus lands at 188 degrees with 0.15 m extra.
    const float reach = m_DropOffset.z + (index > 0 ? 0.15f * static_cast<float>(index % 3) : 0.f);
    const bool wall = WallAhead(chest, ahead, reach);
    Platform::Vector3 position;
    Platform::Quaternion rotation;
    if (wall) {
        // With a wall within reach the normal place could lie inside or beyond it, so the item
        // appears 0.2 m from the chest on the side away from the wall.
        position = chest - ahead * 0.2f;
        rotation = Platform::Math::LookRotation(DropFacing());
    } else {
        // The sideways offset follows the body's own axes, not the fanned direction, so it shifts
        // all items of a group alike.
        position = chest + ahead * reach + self->TransformDirection({m_DropOffset.x, 0.f, 0.f});
        rotation = Platform::Random::rotation();
    }

    Platform::GameObject* dropped = Platform::Instantiate(worldObject, position, rotation);
    if (!dropped) {
        Platform::Log::Error("Inventory: the world object of '" + item->Name() + "' could not be created");
        // Undoes the removal. If the item was not taken from a slot here, the false result tells
        // the caller to keep it.
        if (formerSlot)
            formerSlot->SetItem(item);
        return false;
    }

    if (auto* body = dropped->GetComponent<Platform::Rigidbody>()) {
        auto* ownCollider = GetComponent<Platform::Collider>();
        auto* droppedCollider = dropped->GetComponent<Platform::Collider>();
        // The object appears close to the body, and a collision between the two would push both
        // apart.
        if (ownCollider && droppedCollider)
            Platform::Physics::IgnoreCollision(ownCollider, droppedCollider);
        // Comes before the forces, since they do not move a kinematic body.
        body->setIsKinematic(false);
        // Items laid down on death and items dropped at a wall get no push. VelocityChange ignores
        // mass, so light and heavy items leave at the same speed.
        if (!wall && thrown) {
            // A tumble of m_DropAngularFactor degrees per second about a random axis, and the
            // throw along the view.
            const Platform::Vector3 axis = Platform::Math::Normalize(Platform::Random::onUnitSphere());
            body->AddTorque(axis * (m_DropAngularFactor * Platform::Math::Deg2Rad), Platform::ForceMode::VelocityChange);
            body->AddForce(DropFacing() * m_DropSpeed, Platform::ForceMode::VelocityChange);
        }
    }

    m_DropSounds.Play2D(ItemSelection::Method::RandomExcludeLast, 1.f);

    // Only components on the root of the new object are looked at, and the first holder found
    // takes the instance, so it keeps its stack count and properties.
    for (const auto& component : dropped->components())
        if (auto* holder = dynamic_cast<IItemHolder*>(component.get())) {
            holder->SetItem(item);
            break;
        }
    return true;
}

void Inventory::OnDeath()
{
    if (!m_DropItemsOnDeath)
        return;
    // Laid down round the body, not thrown: they stay where the player fell, to be found again.
    int index = 0;
    for (const ContainerPtr& c : Containers())
        for (const auto& slot : *c) {
            if (!slot->HasItem())
                continue;
            // An item that cannot be put into the world stays carried instead of vanishing.
            std::shared_ptr<SaveableItem> item = slot->Item();
            // The slot is already at hand, so DropItem need not search for it, and it is emptied
            // only after success. The local pointer keeps the instance alive meanwhile.
            if (DropItem(item, false, false, index))
                slot->SetItem(nullptr);
            // Counts failed items too, which just leaves a gap in the fan. It runs on across
            // containers, so items from different ones do not share a place.
            ++index;
        }
}

} // namespace Ordvane
