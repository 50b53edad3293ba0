// The item spawner's batch lists, timing, cool-down and clean-up; the shipped pickup templates and
// the pickups placed in the house.
#include "PickupFixture.h"

#include "framework/demo/ItemSpawner.h"
#include "framework/inventory/ItemData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Find.h"

#include <filesystem>
#include <set>

using namespace Platform;
using namespace Ordvane;
using PickupTests::Json;

namespace {

// The shipped item database and pickup templates.
class ItemSpawnerTest : public PickupTests::Fixture {
protected:
    // The base set-up installs a small test database, so the reset has to come after it. From then
    // on the default database is the shipped one.
    void SetUp() override
    {
        Fixture::SetUp();
        ItemDatabase::ResetDefault();
    }
    // `pickupTemplate` is the file name without folder or extension: "Medkit" becomes
    // templates/pickups/Medkit.json.
    static Json Entry(const char* pickupTemplate, int amount)
    {
        return {{"ItemPickup", {{"asset", std::string("templates/pickups/") + pickupTemplate + ".json"}}}, {"Amount", amount}};
    }
    // A spawner with a 2 m box around (0, 5, 0); `fields` override ItemSpawner fields.
    ItemSpawner* Spawner(Json fields)
    {
        Json c = {{"type", "ItemSpawner"},
                  {"m_StartSpawnAudio", {{"m_Clips", {"Audio/ghost_idle.wav"}}}},
                  {"m_EndSpawnAudio", {{"m_Clips", {"Audio/ear_ringing.wav"}}}}};
        // A merge patch replaces an array as a whole, so `m_ItemsToSpawn` from a test is the full
        // list. A null value would remove a default.
        c.merge_patch(fields);
        Json spawner = {{"name", "Spawner"}, {"position", {0, 5, 0}},
                        {"components", Json::array({{{"type", "BoxCollider"}, {"m_Size", {2, 2, 2}}, {"m_IsTrigger", true}},
                                                    {{"type", "AudioSource"}}, c})}};
        Load(Json::array({Container("Pouch", "AmmoPouch", 2)}), Json::array({spawner}));
        return GameObject::Find("Spawner")->GetComponent<ItemSpawner>();
    }
    // Names of the items of the live spawned pickups, in creation order.
    static std::vector<std::string> Spawned()
    {
        // Destruction is requested first and carried out later, so a pickup on its way out can
        // still be found. Counting it would spoil the checks on expired batches.
        std::vector<std::string> out;
        for (ItemPickup* p : FindObjectsOfType<ItemPickup>())
            if (!p->IsDestroyRequested())
                out.push_back(p->ItemInstance() ? p->ItemInstance()->Name() : "?");
        return out;
    }
    static std::vector<std::string> SpawnerSounds()
    {
        std::vector<std::string> out;
        for (const auto& s : GameObject::Find("Spawner")->GetComponent<AudioSource>()->playingSounds())
            out.push_back(s.clip->name());
        return out;
    }
};

TEST_F(ItemSpawnerTest, InOrderListsEachEntryItsAmountUpToTheClampedCount)
{
    struct Case {
        int max;
        std::vector<std::string> spawned;
    };
    // Both entries have amount 3, but a batch of two is already full after two Medkits, so the
    // Bandage entry is not reached. Zero and negative counts both give an empty batch.
    const Case cases[] = {
        {5, {"Medkit", "Medkit"}}, // clamped to the two entries: both of the first
        {1, {"Medkit"}},
        {0, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        // A fresh scene for each case keeps the pickups and sounds of one batch out of the next
        // one's counts.
        SetUp();
        ItemSpawner* spawner = Spawner({{"m_ItemsToSpawn", {Entry("Medkit", 3), Entry("Bandage", 3)}}});
        spawner->SpawnItems(c.max);
        // The list is filled inside SpawnItems, before a frame has run, and is empty again once
        // the batch is through.
        EXPECT_EQ(spawner->ItemsToSpawnCount(), static_cast<int>(c.spawned.size()));
        RunFor(1.f);
        EXPECT_EQ(Spawned(), c.spawned);
        EXPECT_EQ(spawner->ItemsToSpawnCount(), 0);
        // Start and end sounds play even for an empty batch.
        EXPECT_EQ(SpawnerSounds().size(), 2u);
        TearDown();
    }
    // The last case ended with a TearDown and the test framework runs another after the body, so
    // there must be a set-up for it to undo.
    SetUp();
}

TEST_F(ItemSpawnerTest, RandomTakesDistinctEntriesOnceEachAndKeepsTheShuffledOrder)
{
    // With amount 5 an in-order batch of two would hold the first item twice. The checks below
    // hold whichever two entries are drawn, so they do not depend on the random seed.
    ItemSpawner* spawner = Spawner({{"m_SpawnType", "Random"},
                                    {"m_ItemsToSpawn", {Entry("Medkit", 5), Entry("Bandage", 5), Entry("PistolAmmo", 5)}}});
    spawner->SpawnItems(2);
    RunFor(1.f);
    const std::vector<std::string> spawned = Spawned();
    ASSERT_EQ(spawned.size(), 2u) << "Amount is not used";
    EXPECT_NE(spawned[0], spawned[1]);
    // The first two entries of the array are now the spawned ones, in order.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(spawner->ItemsToSpawn()[i].Pickup->ItemInstance(), nullptr); // templates never wake
    // Three different template names show that the shuffle swapped entries in place and neither
    // lost nor doubled one.
    std::set<std::string> all;
    for (const auto& e : spawner->ItemsToSpawn())
        all.insert(e.Pickup->gameObject()->name());
    EXPECT_EQ(all.size(), 3u) << "a permutation of the entries";
    // This compares a template's object name with an item's name, so the templates listed in this
    // test must carry the same name in both places.
    EXPECT_EQ(spawner->ItemsToSpawn()[0].Pickup->gameObject()->name(), spawned[0]);
    EXPECT_EQ(spawner->ItemsToSpawn()[1].Pickup->gameObject()->name(), spawned[1]);
}

TEST_F(ItemSpawnerTest, TimingCoolDownBoundsAndSelfDestruction)
{
    // The empty entry takes its place in the list and is skipped without a wait.
    ItemSpawner* spawner = Spawner({{"m_ItemsToSpawn", {Entry("Medkit", 1), Json::object(), Entry("Bandage", 1)}},
                                    {"m_InitialItemSpawnDelay", 0.5}, {"m_DelayBetweenItemSpawns", 0.2},
                                    {"m_ItemDestroyDelay", 3}, {"m_CanSpawnDelay", 2}});
    // The Medkit is due after the initial delay, at 0.5 s, and the Bandage 0.2 s later, at 0.7 s.
    // The checks at 0.4, 0.6 and 1.2 s lie clear of those moments, so frame rounding cannot tip
    // them.
    spawner->SpawnItems(3);
    EXPECT_EQ(spawner->ItemsToSpawnCount(), 3);
    RunFor(0.4f);
    EXPECT_TRUE(Spawned().empty());
    RunFor(0.2f); // 0.6 s
    EXPECT_EQ(Spawned(), std::vector<std::string>{"Medkit"});
    RunFor(0.6f); // 1.2 s
    EXPECT_EQ(Spawned(), (std::vector<std::string>{"Medkit", "Bandage"}));
    for (ItemPickup* p : FindObjectsOfType<ItemPickup>()) {
        const Vector3 at = p->transform()->position();
        EXPECT_TRUE(std::abs(at.x) <= 1.f && std::abs(at.z) <= 1.f) << "inside the box (it may fall below it)";
    }

    // Had this call at 1.2 s been accepted, its Medkit would be out at 1.7 s and its Bandage at
    // 1.9 s, so a count of two at 2.1 s proves the refusal.
    spawner->SpawnItems(3); // cooling down
    RunFor(0.9f);           // 2.1 s
    EXPECT_EQ(Spawned().size(), 2u);
    // The 2 s cool-down runs from the accepted call at 0 s; counted from the end of that batch it
    // would still refuse this one. The new Medkit is due at 2.6 s and the Bandage at 2.8 s, hence
    // three pickups at 2.7 s.
    spawner->SpawnItems(3); // ready again while the first pickups still live
    RunFor(0.6f);           // 2.7 s
    EXPECT_EQ(Spawned().size(), 3u);
    // Each pickup has its own 3 s life: the first two go at 3.5 and 3.7 s, the later two not
    // before 5.6 s.
    RunFor(1.2f); // 3.9 s: the first batch has destroyed itself, the second lives on
    EXPECT_EQ(Spawned(), (std::vector<std::string>{"Medkit", "Bandage"}));
}

TEST_F(ItemSpawnerTest, AOneTimeSpawnerIsSpentAfterItsFirstBatch)
{
    ItemSpawner* spawner = Spawner({{"m_ItemsToSpawn", {Entry("Medkit", 1)}}, {"m_CanSpawnDelay", 0.5}, {"OneTimeSpawn", true}});
    spawner->SpawnItems(1);
    // Two seconds outlast the 0.5 s cool-down, so only the one-time flag can refuse the second
    // call.
    RunFor(2.f);
    spawner->SpawnItems(1);
    RunFor(2.f);
    EXPECT_EQ(Spawned().size(), 1u);
}

TEST_F(ItemSpawnerTest, ShippedTemplatesNameTheirItemAndCarryABody)
{
    // One container per kind of target, kept for the whole loop. What is picked up piles up in
    // them, so their sizes must leave room for the full item list.
    Load(Json::array({Container("Holster", "Equipment", 10), Container("Backpack", "Storage", 10),
                      Container("Pouch", "AmmoPouch", 10)}));
    ItemDatabase* db = ItemDatabase::Default();
    ASSERT_NE(db, nullptr);
    for (const std::string& name : db->GetAllItemNames()) {
        SCOPED_TRACE(name);
        GameObject* world = db->GetItemData(name)->WorldObject();
        ASSERT_NE(world, nullptr);
        auto* pickup = world->GetComponent<ItemPickup>();
        ASSERT_NE(pickup, nullptr);
        EXPECT_NE(world->GetComponent<Rigidbody>(), nullptr);
        EXPECT_NE(world->GetComponent<Collider>(), nullptr);
        // The world object is a template and has not woken, so it holds no item instance. The copy
        // wakes and makes one, which is why the name is checked there.
        ItemPickup* copy = Instantiate(pickup, Vector3(0.f, 0.5f, 3.f), Quaternion(1.f, 0.f, 0.f, 0.f));
        ASSERT_NE(copy->ItemInstance(), nullptr);
        EXPECT_EQ(copy->ItemInstance()->Name(), name);
        EXPECT_TRUE(copy->OnPickUp(player)) << "its target containers match one of the player's";
        EXPECT_GE(Count(name.c_str()), 1);
    }
}

TEST_F(ItemSpawnerTest, HousePickupsRestInsideTheHouse)
{
    Json house = {{"name", "House"}, {"template", "templates/House.json"}};
    Json pickups = {{"name", "Pickups"}, {"template", "templates/HousePickups.json"}};
    Load(Json::array({Container("Pouch", "AmmoPouch", 2)}), Json::array({house, pickups}));
    const std::vector<ItemPickup*> all = GameObject::Find("Pickups")->GetComponentsInChildren<ItemPickup>();
    ASSERT_GE(all.size(), 6u);
    // Load has already run one frame, so these are the positions after that frame.
    std::vector<Vector3> start;
    for (ItemPickup* p : all)
        start.push_back(p->transform()->position());
    RunFor(3.f);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i]->gameObject()->name());
        ASSERT_NE(all[i]->ItemInstance(), nullptr);
        const Vector3 at = all[i]->transform()->position();
        // A pickup left hanging in the air would fall more than 0.1 m well within the 3 s, and one
        // overlapping furniture would be pushed aside.
        EXPECT_LT(std::abs(at.y - start[i].y), 0.1f) << "settled where it was placed";
        EXPECT_LT(std::abs(at.x - start[i].x) + std::abs(at.z - start[i].z), 0.1f);
        EXPECT_TRUE(at.x > 0.f && at.x < 16.f && at.z > 0.f && at.z < 12.f);
    }
}

} // namespace
