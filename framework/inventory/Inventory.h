#pragma once
// The items an entity carries: named containers created from authored descriptions, and every
// request to add, count, remove and drop items. One ContainerChanged per change of any slot of
// any container it listens to. Drops everything on the entity's Death when asked to.
#include "framework/audio/SoundPlayer.h"
#include "framework/core/LivingEntityComponent.h"
#include "framework/events/Message.h"
#include "framework/inventory/AddResult.h"
#include "framework/inventory/ContainerGenerator.h"
#include "framework/inventory/ItemContainer.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Ordvane {

class Inventory : public LivingEntityComponent {
    HH_COMPONENT(Inventory)
public:
    using ContainerPtr = std::shared_ptr<ItemContainer>;

    // Sent whenever any slot of any listened container changes.
    Message<> ContainerChanged;

    // Every container (initial ones first, then added ones), created on first use.
    const std::vector<ContainerPtr>& Containers();
    // add: appends and listens (unless present). !add: removes and stops listening (if present).
    void AddContainer(const ContainerPtr& container, bool add);

    bool HasContainerWithFlags(ItemContainerFlags mask) { return GetContainerWithFlags(mask) != nullptr; }
    // The first container matching `mask` (see ItemContainerFlags), or null.
    ItemContainer* GetContainerWithFlags(ItemContainerFlags mask);
    ItemContainer* GetContainerWithName(std::string_view name);

    // Offers the instance to each matching container in order until nothing of it is left.
    // Units that fit nowhere stay in `item` (see AddResult).
    AddResult AddItem(const std::shared_ptr<SaveableItem>& item, ItemContainerFlags mask);
    // Units of `name` added to the first matching container only (the rest is not offered to a
    // second one); 0 for an unknown name or an amount below 1.
    int AddItem(std::string_view name, int amount, ItemContainerFlags mask);
    // Removes the instance from the first container holding it.
    bool RemoveItem(const std::shared_ptr<SaveableItem>& item);
    // Units of `name` removed from the matching containers in order, at most `amount`.
    int RemoveItems(std::string_view name, int amount, ItemContainerFlags mask);
    // Units of `name` over every container.
    int GetItemCount(std::string_view name);
    // The slot holding this very instance, searching the initial containers only; or null.
    ItemSlot* GetItemSlot(const std::shared_ptr<SaveableItem>& item);

    // Creates the item's world object in front of the entity (just behind it when a wall is
    // within m_DropOffset.z) and hands it the instance. False, and the item stays where it was,
    // for a null item, an item whose template has no world object, or (with removal asked) an
    // item that no container holds.
    bool TryDropItem(const std::shared_ptr<SaveableItem>& item, bool tryRemoveFromContainers);

    void Awake() override;
    void OnEntityStart() override;
    void OnDestroy() override;

protected:
    void InitiateContainers();
    void ListenToDeath();
    void OnDeath();
    void OnContainerChanged(ItemSlot* const& slot);
    // A wall within `distance` along `direction` from `origin`, on m_WallsLayer; the entity's own
    // colliders and triggers are not walls.
    bool WallAhead(const Platform::Vector3& origin, const Platform::Vector3& direction, float distance);
    // Where the dropped item faces with a wall ahead, and where a throw goes: LookDirection, or
    // the view when it is zero.
    Platform::Vector3 DropFacing();
    // TryDropItem's work. `thrown`: given the throw and tumble (a drop by hand) or laid down
    // (death). `index` fans items dropped together round the body (0 = straight ahead).
    bool DropItem(const std::shared_ptr<SaveableItem>& item, bool tryRemoveFromContainers, bool thrown, int index);

    // Data -------------------------------------------------------------------------------------
    std::vector<ContainerGenerator> m_InitialContainers;
    bool m_DropItemsOnDeath = true;
    SoundPlayer m_DropSounds;
    Platform::Vector3 m_DropOffset{0.f, 0.f, 0.8f}; // local metres: y the drop height (chest), z how far ahead and the wall-test length
    float m_DropAngularFactor = 150.f;               // tumble of a thrown item, degrees per second
    float m_DropSpeed = 8.f;                         // m/s of a throw along the view
    uint32_t m_WallsLayer = 0;                       // layer mask of what counts as a wall

    // Run-time state ---------------------------------------------------------------------------
    std::vector<ContainerPtr> m_SavableContainers; // from m_InitialContainers
    std::vector<ContainerPtr> m_AllContainers;     // the above plus added ones
    bool m_ContainersCreated = false;
    Platform::Ref<LivingEntity> m_DeathSource; // whose Death we listen to
};

} // namespace Ordvane
