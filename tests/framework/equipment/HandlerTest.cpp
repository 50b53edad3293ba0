/*
 * Checks the equipment handler: its queues of delayed effects, its use reporting, what it does on
 * a wield, and how it falls back to bare hands. The earlier tests run on the fixture's own small
 * data through Load and Hold. The last two drop the default databases and work on the shipped
 * content, and the very last builds its own scene and then points the fixture's player and handler
 * at it, so that helpers such as Item and Magazine read from that scene.
 */
#include "EquipmentFixture.h"
#include "framework/equipment/misc/DelayedSound.h"
#include "framework/inventory/SaveableItem.h"
#include "platform/resources/Resources.h"

using namespace Ordvane;
using namespace Platform;
using EquipmentTests::Json;

namespace {

class Handler : public EquipmentTests::Fixture {};

TEST_F(Handler, DelayedSoundsPlayWhenDueAndAWieldDropsTheQueue)
{
    Load();
    Hold(0);
    DelayedSound fixed;
    fixed.DelayRange = {0.2f, 0.2f};
    DelayedSound ranged;
    // The range starts below zero, yet no draw may come out under 0.1 s. Twenty draws make a stray
    // value likely to show.
    ranged.DelayRange = {-0.1f, 0.3f};
    for (int i = 0; i < 20; ++i) {
        const float d = ranged.GetDelay();
        EXPECT_GE(d, 0.1f);
        EXPECT_LE(d, 0.3f);
    }
    handler->PlayDelayedSound(fixed);
    handler->PlayDelayedSound(fixed);
    // Stops just short of the 0.2 s delay; the next 0.04 s carries the clock past it, so both
    // sounds must leave the queue then.
    RunFor(0.18f);
    EXPECT_EQ(handler->QueuedSoundCount(), 2u);
    RunFor(0.04f);
    EXPECT_EQ(handler->QueuedSoundCount(), 0u) << "both due in the same frame";

    handler->PlayDelayedSound(fixed);
    handler->PlayCameraForce(DelayedCameraForce(0.5f, SpringForce{{1.f, 0.f, 0.f}, 1}));
    player->EquipItem.Try(HolsterItem(1), true);
    // Two frames are far shorter than the sound's 0.2 s delay, so an empty queue means the wield
    // dropped it and not that it was played.
    Step(2);
    EXPECT_EQ(handler->QueuedSoundCount(), 0u);
    EXPECT_EQ(handler->QueuedCameraForceCount(), 0u);
}

// Times how long UsingItem stays active after one shot. A time between uses of 0.05 s ends it
// after twice that, 0.1 s; for 1 s the doubled value would be 2 s, but the end comes at 0.3 s.
TEST_F(Handler, UsingItemEndsAfterTwiceTheTimeBetweenUsesAtMostAQuarterSecondAndAHalf)
{
    struct Case {
        float threshold; // m_UseThreshold of a full-auto gun: its time between uses
        float endsAfter;
    } cases[] = {{0.05f, 0.1f}, {1.f, 0.3f}};
    for (const auto& c : cases) {
        SetUp();
        // Turns the wanted interval into a rate: 0.05 s becomes 1200 rounds per minute and 1 s
        // becomes 60.
        prototypes["Rifle"]["fireMode"]["RoundsPerMinute"] = static_cast<int>(60.f / c.threshold);
        Load();
        Hold(1);
        ASSERT_TRUE(player->UseContinuously.Try());
        EXPECT_TRUE(handler->UsingItem.Active());
        const float used = Now();
        // Fine 10 ms frames keep the overshoot of the measured end well inside the 0.025 s
        // tolerance.
        while (handler->UsingItem.Active() && Now() - used < 1.f)
            Step(1, 0.01f);
        EXPECT_NEAR(Now() - used, c.endsAfter, 0.025f) << c.threshold;
        TearDown();
    }
}

TEST_F(Handler, AFailedUseIsStillReported)
{
    Load();
    std::vector<std::pair<bool, bool>> used;
    handler->ItemUsed.AddListener([&used](const bool& ok, const bool& continuously) { used.push_back({ok, continuously}); });
    Hold(0);
    SetMagazine(0);
    // Removing the spare rounds along with the loaded ones leaves the gun nothing to fire, so both
    // uses must fail and still reach the listener, in call order.
    inventory_->RemoveItems("Pistol Ammo", 100, AllContainers);
    player->UseOnce.Try();
    player->UseContinuously.Try();
    EXPECT_EQ(used, (std::vector<std::pair<bool, bool>>{{false, false}, {false, true}}));
}

TEST_F(Handler, WieldClampsTheMagazineAndReportsStorageUpToItsSize)
{
    pouch = Json::array({Custom("Pistol Ammo", 150)});
    Load();
    // The item claims 35 rounds for a magazine of 12. The value has to be set after Load, when the
    // item exists, and before Hold, because the wield does the clamping.
    HolsterItem(0)->GetProperty("Ammo")->SetValue({35.f, 12.f});
    Hold(0);
    EXPECT_EQ(Magazine(), 12);
    // The pouch holds 150, but the report stops at the storage size of 100.
    EXPECT_EQ(Storage(), 100);
    EXPECT_EQ(Item()->TryGetMagazineSize(), 12);

    player->EquipItem.Try(nullptr, true);
    RunFor(0.1f);
    EXPECT_EQ(Item()->gameObject()->name(), "Hands");
    EXPECT_EQ(Item()->TryGetMagazineSize(), 100) << "no inventory item attached";
}

TEST_F(Handler, AnUnlistedItemGetsTheBareHands)
{
    holster[2] = Custom("Rock");
    Load();
    Hold(2, 0.1f);
    // The inventory side still has the rock equipped; only what the hands show falls back.
    EXPECT_EQ(player->EquippedItem.Get()->Name(), "Rock");
    EXPECT_EQ(Item()->gameObject()->name(), "Hands");
}

TEST_F(Handler, ArmSetsDressTheArmsAndKeepOneAccessory)
{
    Load();
    // Brings in the shipped arm sets. They must become the default before the first change of
    // arms, or the test would not run on these two sets.
    auto arms = FirstPersonArms::FromJson(Resources::LoadJson("equipment/FirstPersonArms.json").json, "arms");
    ASSERT_EQ(arms->GetFirstPersonArmsCount(), 2);
    FirstPersonArms::SetDefault(arms);
    Transform* parent = handler->Base().AccesoryParent.get();
    ASSERT_NE(parent, nullptr);
    auto accessories = [parent] {
        int n = 0;
        for (Transform* child : parent->children())
            n += child->gameObject()->name() == "Watch" && !child->gameObject()->IsDestroyRequested();
        return n;
    };
    Log::ResetCounts();
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(player->ChangeArms.Try());
        Step(1);
        counts.push_back(accessories());
    }
    // The first change goes from set 0 to set 1, the second wraps back to 0, and the third reaches
    // 1 again.
    EXPECT_EQ(counts, (std::vector<int>{1, 0, 1})) << "set 1 wears a watch, set 0 none";
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(Handler, ShippedDatabaseListsTheGunsAndTheirTemplatesCarryItems)
{
    FPItemDatabase::ResetDefault();
    FPItemDatabase* db = FPItemDatabase::Default();
    ASSERT_NE(db, nullptr);
    for (const char* name : {"Pistol", "Rifle", "Shotgun"}) {
        const FPItem& entry = db->GetFPItemData(name);
        EXPECT_EQ(entry.Name(), name);
        ASSERT_NE(entry.FPItemData(), nullptr) << name;
        EXPECT_NE(entry.FPItemData()->GetComponent<Ordvane::Gun>(), nullptr) << name;
        ASSERT_NE(entry.GetEquipmentSkin(0), nullptr) << name;
        EXPECT_NE(entry.GetEquipmentSkin(0)->Mesh(), nullptr) << name;
        EXPECT_NE(ItemDatabase::Load("items/ItemDatabase.json")->GetItemData(name), nullptr) << "same name in the items";
    }
    // Compares addresses: an empty or unknown name must yield the Unarmed entry itself, not an
    // equal copy of it.
    EXPECT_EQ(&db->GetFPItemData(""), &db->Unarmed());
    EXPECT_EQ(&db->GetFPItemData("Teapot"), &db->Unarmed());
    ASSERT_NE(db->Unarmed().FPItemData(), nullptr);
    EXPECT_NE(db->Unarmed().FPItemData()->GetComponent<EquipmentItem>(), nullptr);
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(Handler, ShippedRigTakesOutTheFirstHolsterGunAndFires)
{
    FPItemDatabase::ResetDefault();
    FirstPersonArms::ResetDefault();
    ItemDatabase::ResetDefault(); // the shipped items
    // A player with two holster guns, a pouch of 30 rounds and the shipped rig below the camera.
    // The pistol is listed first, and nothing here calls EquipItem, so the rig has to take it out
    // on its own.
    Json doc = {{"objects", Json::array({
        {{"name", "Player"},
         {"components", Json::array({{{"type", "Player"}},
             {{"type", "Inventory"}, {"m_InitialContainers", Json::array({
                 {{"m_Name", "Holster"}, {"m_Flag", "Equipment"}, {"m_Size", 3},
                  {"m_ItemGenerators", Json::array({Custom("Pistol"), Custom("Shotgun")})}},
                 {{"m_Name", "Pouch"}, {"m_Flag", "AmmoPouch"}, {"m_Size", 3},
                  {"m_ItemGenerators", Json::array({Custom("Pistol Ammo", 30)})}}})}}})},
         {"children", Json::array({{{"name", "FirstPersonCamera"}, {"components", Json::array({{{"type", "Camera"}}, {{"type", "FirstPersonCamera"}}})},
                                    {"children", Json::array({{{"name", "Equipment"}, {"template", "equipment/Rig.json"}}})}}})}}})}};
    Log::ResetCounts();
    SceneManager::LoadSceneFromJson(doc, "Rig", "rig-test");
    // Replaces the fixture's pointers, which Load would otherwise have set; the checks below
    // depend on both.
    player = GameObject::Find("Player")->GetComponent<Player>();
    handler = player->GetComponentInChildren<EquipmentHandler>();
    RunFor(1.5f);
    EXPECT_EQ(Log::ErrorCount(), 0);
    ASSERT_NE(Item(), nullptr);
    EXPECT_EQ(Item()->gameObject()->name(), "Pistol");
    EXPECT_EQ(Magazine(), 12);
    EXPECT_EQ(Storage(), 30);
    EXPECT_TRUE(player->UseOnce.Try());
    EXPECT_EQ(Magazine(), 11);
    EXPECT_TRUE(player->ChangeArms.Try()) << "two arm sets ship";
    EXPECT_FLOAT_EQ(player->GetComponentInChildren<FirstPersonCamera>()->Camera()->fieldOfView(), 75.f);
}

} // namespace
