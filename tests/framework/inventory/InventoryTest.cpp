/*
 * Checks an inventory of several containers as one whole: which container a flag mask selects, how
 * adding and removing spread over containers, how a change travels up to ContainerChanged, and
 * what a drop puts into the world. The fixture loads a player with four containers whose order
 * matters, because mask queries, adds and removals walk them from first to last. Drop tests give
 * the Pistol template a world object first, and a probe component on that object records the item
 * handed over. The last test stays outside the fixture because it needs the engine without an item
 * database.
 */
#include "InventoryFixture.h"
#include "framework/core/Player.h"
#include "framework/inventory/IItemHolder.h"
#include "framework/inventory/Inventory.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

using namespace Ordvane;
using namespace Platform;

namespace InventoryTests {

// Stands in for the item pickup: keeps what a drop hands it.
class HeldItemProbe : public Behaviour, public IItemHolder {
    HH_COMPONENT(HeldItemProbe)
public:
    void SetItem(const std::shared_ptr<SaveableItem>& item) override { held = item; }
    // Keeps the shared pointer itself, so tests can compare by identity and tell the carried
    // instance from an equal copy.
    std::shared_ptr<SaveableItem> held;
};
HH_REGISTER_COMPONENT(InventoryTests::HeldItemProbe, Platform::Behaviour)
void HeldItemProbe::RegisterType(Platform::TypeBuilder<HeldItemProbe>&) {}

} // namespace InventoryTests

namespace {

using InventoryTests::HeldItemProbe;

// Has to agree with m_WallsLayer in the template below, which is a bit mask: 1 << 8 = 256.
constexpr int kWallLayer = 8;

// The player's containers as the player template describes them.
const char* kPlayer = R"({"objects": [{"name": "Player", "components": [
  {"type": "Player"},
  {"type": "Inventory", "m_WallsLayer": 256, "m_InitialContainers": [
    {"m_Name": "Holster", "m_Flag": "Equipment", "m_Size": 3, "m_ValidCategories": ["Guns"],
     "m_ItemGenerators": [{"m_Method": "CustomItem", "m_Item": "Pistol"}]},
    {"m_Name": "Backpack", "m_Flag": "Storage", "m_Size": 4,
     "m_ItemGenerators": [{"m_Method": "Empty"}, {"m_Method": "CustomItem", "m_Item": "Rock", "m_CountMin": 2, "m_CountMax": 2}]},
    {"m_Name": "Ammo Pouch", "m_Flag": "AmmoPouch", "m_Size": 2, "m_ValidCategories": ["Ammunition"]},
    {"m_Name": "Spare Pouch", "m_Flag": ["AmmoPouch"], "m_Size": 2, "m_ValidCategories": ["Ammunition"]}]}],
  "children": [{"name": "Head", "position": [0, 1.6, 0], "rotation": [0, 90, 0], "components": [{"type": "Camera"}]}]}]})";

class Inventories : public InventoryTests::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // Physics is installed before the scene is loaded, and TearDown goes the other way round,
        // removing it after the base fixture is torn down.
        Physics::Install();
        SceneManager::LoadSceneFromJson(nlohmann::json::parse(kPlayer), "T", "player.json");
        player = GameObject::Find("Player")->GetComponent<Player>();
        inventory = player->GetComponent<Inventory>();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        Physics::Uninstall();
    }
    // Dereferences the lookup unchecked, so the name must be one of the containers in kPlayer.
    ItemContainer& Named(const char* name) { return *inventory->GetContainerWithName(name); }
    // A live object standing in for a pickup template, far below the scene.
    GameObject* PickupObject()
    {
        GameObject* go = GameObject::Create("PistolPickup");
        go->transform()->setPosition({0, -50, 0});
        go->AddComponent<BoxCollider>()->setSize({0.2f, 0.1f, 0.3f});
        // Kinematic keeps the template object hanging where it is. A dropped copy must have this
        // switched off, which the drop test checks.
        go->AddComponent<Rigidbody>()->setIsKinematic(true);
        go->AddComponent<HeldItemProbe>();
        return go;
    }

    Player* player = nullptr;
    Inventory* inventory = nullptr;
};

TEST_F(Inventories, ContainersComeFromTheirDescriptionsInOrder)
{
    ASSERT_EQ(inventory->Containers().size(), 4u);
    EXPECT_EQ(Named("Holster")[0].Item()->Name(), "Pistol");
    // The first generator is Empty and uses up slot 0, so the two rocks land in slot 1.
    EXPECT_EQ(Named("Backpack")[1].Item()->CurrentStackSize(), 2);
    // This flag is written as a list of names in the JSON, while the other containers use a plain
    // string; both forms are read.
    EXPECT_EQ(Named("Spare Pouch").Flag(), ItemContainerFlags::AmmoPouch);
}

TEST_F(Inventories, MaskQueriesFindTheFirstContainerWhoseFlagBitsAreAllInTheMask)
{
    using F = ItemContainerFlags;
    // A container matches when its flag has no bit outside the mask, and the first match in list
    // order wins. Storage | Equipment fits both Holster and Backpack, and Holster comes first.
    struct Case { F mask; const char* expected; } cases[] = {
        {F::Storage, "Backpack"},
        {F::AmmoPouch, "Ammo Pouch"},
        {F::Storage | F::Equipment, "Holster"},
        {static_cast<F>(3), "Holster"},
        {F::Hotbar, nullptr},
        {F::None, nullptr},
        {AllContainers, "Holster"},
    };
    for (const auto& c : cases) {
        ItemContainer* found = inventory->GetContainerWithFlags(c.mask);
        // A missing container becomes the text "(none)" on both sides, so a null result is
        // compared without being dereferenced and a failure prints readable names.
        EXPECT_EQ(found ? found->Name() : std::string("(none)"), c.expected ? c.expected : "(none)")
            << "mask " << static_cast<uint32_t>(c.mask);
        EXPECT_EQ(inventory->HasContainerWithFlags(c.mask), c.expected != nullptr);
    }
    // A container of flag 0 matches every mask, Hotbar and None included.
    auto loose = std::make_shared<ItemContainer>("Loose", 1, F::None);
    inventory->AddContainer(loose, true);
    inventory->AddContainer(loose, true);
    EXPECT_EQ(inventory->Containers().size(), 5u) << "added once";
    EXPECT_EQ(inventory->GetContainerWithFlags(F::Hotbar), loose.get());
    EXPECT_EQ(inventory->GetContainerWithFlags(F::None), loose.get());
    // The second argument selects adding or removing. With false the container leaves the list,
    // and Hotbar has no match again.
    inventory->AddContainer(loose, false);
    EXPECT_EQ(inventory->GetContainerWithFlags(F::Hotbar), nullptr);
}

TEST_F(Inventories, RemovingUnitsWalksTheMatchingContainersInOrder)
{
    Named("Ammo Pouch")[1].SetItem(Make("Pistol Ammo", 2));
    Named("Spare Pouch")[0].SetItem(Make("Pistol Ammo", 10));
    Named("Backpack")[0].SetItem(Make("Pistol Ammo", 4));
    EXPECT_EQ(inventory->GetItemCount("Pistol Ammo"), 16);
    // The 2 units in Ammo Pouch go first and empty its slot, then the other 3 come from Spare
    // Pouch: 10 - 3 = 7. Backpack is a Storage container, so its 4 units are not touched.
    EXPECT_EQ(inventory->RemoveItems("Pistol Ammo", 5, ItemContainerFlags::AmmoPouch), 5);
    EXPECT_FALSE(Named("Ammo Pouch")[1].HasItem());
    EXPECT_EQ(Named("Spare Pouch")[0].Item()->CurrentStackSize(), 7);
    EXPECT_EQ(Named("Backpack")[0].Item()->CurrentStackSize(), 4) << "outside the mask";
    // Only 7 units are left inside the mask, and the return value is what was really removed, not
    // the 50 asked for.
    EXPECT_EQ(inventory->RemoveItems("Pistol Ammo", 50, ItemContainerFlags::AmmoPouch), 7);
    EXPECT_EQ(inventory->RemoveItems("Pistol Ammo", -3, AllContainers), 0);
    EXPECT_EQ(inventory->GetItemCount("Pistol Ammo"), 4);
}

TEST_F(Inventories, AnOfferedStackSpreadsOverMatchingContainersAndKeepsWhatFitsNowhere)
{
    Named("Ammo Pouch")[0].SetItem(Make("Rifle Ammo", 25));
    Named("Spare Pouch")[0].SetItem(Make("Rifle Ammo", 20));
    auto offered = Make("Rifle Ammo", 30);
    // A container holds at most one stack's worth of a kind, here 30. Ammo Pouch goes from 25 to
    // 30 and Spare Pouch from 20 to 30, so 5 + 10 = 15 are added although both still have an empty
    // slot. The other 15 stay in the offered stack.
    AddResult r = inventory->AddItem(offered, ItemContainerFlags::AmmoPouch);
    EXPECT_EQ(r.Added, 15);
    EXPECT_EQ(r.Remaining, 15);
    EXPECT_EQ(offered->CurrentStackSize(), 15);
    EXPECT_EQ(inventory->GetItemCount("Rifle Ammo"), 60);

    // The named add stays with the first matching container.
    Named("Ammo Pouch")[0].SetItem(Make("Rifle Ammo", 28));
    // 28 units leave room for 2 below the limit of 30, so 2 of the 5 are added and the caller
    // learns that from the return value.
    EXPECT_EQ(inventory->AddItem("Rifle Ammo", 5, ItemContainerFlags::AmmoPouch), 2);

    auto pistol = Make("Pistol");
    EXPECT_TRUE(inventory->AddItem(pistol, ItemContainerFlags::Equipment).Stored);
    // The generated pistol holds slot 0, so this one goes to slot 1. An item with stack size 1 is
    // stored as the instance itself, which is why it can be looked up by pointer.
    EXPECT_EQ(inventory->GetItemSlot(pistol), &Named("Holster")[1]);
}

TEST_F(Inventories, AnyChangeInAnyContainerIsOneContainerChanged)
{
    int changes = 0;
    inventory->ContainerChanged.AddListener([&] { ++changes; });
    std::shared_ptr<SaveableItem> pistol = Named("Holster")[0].Item();
    pistol->GetProperty("Ammo")->AdjustValue(-1, 0, 12);
    EXPECT_EQ(changes, 1) << "property -> item -> slot -> container -> inventory";
    inventory->AddItem("Pistol Ammo", 3, ItemContainerFlags::AmmoPouch);
    // Three units arrive as one new stack in one slot, which counts as one change, not three.
    EXPECT_EQ(changes, 2);
}

TEST_F(Inventories, DropPlacesTheItemByTheWallTestOrKeepsItWithoutAWorldObject)
{
    GameObject* pickup = PickupObject();
    // Written to the template, so it applies to any Pistol item, including those made later in the
    // loop.
    Edit("Pistol").SetWorldObject(pickup);
    auto* ownCollider = player->gameObject()->AddComponent<BoxCollider>();
    ownCollider->setSize({0.6f, 1.8f, 0.6f});
    player->gameObject()->setLayer(kWallLayer); // the entity's own body is never a wall

    struct Case {
        const char* what;
        bool wall;
        const char* item;
        bool dropped;
    } cases[] = {
        {"no wall: in front, spinning", false, "Pistol", true},
        {"wall within reach: just behind, facing the view", true, "Pistol", true},
        {"no world object: kept", false, "Rock", false},
    };
    for (const auto& c : cases) {
        GameObject* wall = nullptr;
        if (c.wall) {
            wall = GameObject::Create("Wall");
            wall->setLayer(kWallLayer);
            // The wall is 0.1 thick, so its near face is at z = 0.55, in front of the usual drop
            // point at z = 0.8.
            wall->transform()->setPosition({0, 0, 0.6f});
            wall->AddComponent<BoxCollider>()->setSize({4, 4, 0.1f});
        }
        auto item = Make(c.item);
        ItemContainer& bag = Named("Backpack");
        // SetItem stores this very instance. AddItem would copy the units of a stackable Rock, and
        // the drop would then not find the item in a slot.
        bag[3].SetItem(item);

        EXPECT_EQ(inventory->TryDropItem(item, true), c.dropped) << c.what;
        EXPECT_EQ(bag[3].HasItem(), !c.dropped) << c.what;
        if (c.dropped) {
            HeldItemProbe* copy = nullptr;
            // The template object carries a probe as well, so the copy is picked out by the item
            // it holds.
            for (HeldItemProbe* p : FindObjectsOfType<HeldItemProbe>())
                if (p->held == item)
                    copy = p;
            ASSERT_NE(copy, nullptr) << "the pickup holds the very instance: " << c.what;
            Transform* t = copy->transform();
            // Both points lie on the player's own z axis, 0.8 ahead or 0.2 behind, although the
            // camera looks along x.
            const Vector3 expected = c.wall ? Vector3(0, 0, -0.2f) : Vector3(0, 0, 0.8f);
            EXPECT_LT(Math::Magnitude(t->position() - expected), 1e-4f) << c.what;
            auto* body = copy->GetComponent<Rigidbody>();
            EXPECT_FALSE(body->isKinematic()) << c.what;
            // The player's body spans z from -0.3 to 0.3, so a pickup placed at -0.2 overlaps it.
            // Ignoring the pair keeps the two from pushing each other apart.
            EXPECT_TRUE(Physics::GetIgnoreCollision(ownCollider, copy->GetComponent<BoxCollider>())) << c.what;
            if (c.wall) {
                // The Head is turned 90 degrees about y in the template, which takes its forward
                // from (0, 0, 1) to (1, 0, 0).
                EXPECT_LT(Math::Magnitude(t->forward() - Vector3(1, 0, 0)), 1e-4f)
                    << "a zero LookDirection faces the camera's forward";
            }
            DestroyImmediate(copy->gameObject());
        }
        if (wall)
            DestroyImmediate(wall);
        bag[3].SetItem(nullptr);
    }
    EXPECT_FALSE(inventory->TryDropItem(nullptr, false));
    EXPECT_FALSE(inventory->TryDropItem(Make("Pistol"), true)) << "not carried: nothing to remove";
}

TEST_F(Inventories, DeathDropsWhatCanBeDroppedAndKeepsTheRest)
{
    Edit("Pistol").SetWorldObject(PickupObject());
    // Taken before the death, because the slot is empty afterwards and the pointer is needed to
    // recognise the pistol.
    std::shared_ptr<SaveableItem> pistol = Named("Holster")[0].Item();
    player->Death.Send();
    EXPECT_FALSE(Named("Holster")[0].HasItem());
    EXPECT_TRUE(Named("Backpack")[1].HasItem()) << "the rock has no world object and stays carried";
    int holding = 0;
    for (HeldItemProbe* p : FindObjectsOfType<HeldItemProbe>())
        holding += p->held == pistol;
    // Exactly one holder shows that the pistol was dropped once and was not also given to the
    // template object.
    EXPECT_EQ(holding, 1);
}

TEST(InventoryWithoutDatabase, LogsAndDisablesItself)
{
    Engine::Shutdown();
    SceneManager::CreateScene("NoDb");
    // Must come before AddComponent, because the error is logged while the component is being
    // added.
    ItemDatabase::SetDefault(nullptr);
    Log::BeginCapture();
    auto* inv = GameObject::Create("Chest")->AddComponent<Inventory>();
    EXPECT_TRUE(Log::Contains("No ItemDatabase found, this storage component will be disabled!", LogLevel::Error));
    Log::EndCapture();
    EXPECT_FALSE(inv->enabled());
    // Calls on the disabled inventory still return normally and report that nothing was added.
    EXPECT_EQ(inv->AddItem("Pistol", 1, AllContainers), 0);
    Engine::Shutdown();
    // Restores the default, so the missing database does not carry over into later tests.
    ItemDatabase::ResetDefault();
}

} // namespace
