/*
 * Drives the healing activity of a player loaded from a JSON scene and reads back whether it is
 * active, what is in the hand and how many Medkits are left. SetUp loads the scene, installs
 * tryers for equipping, running and reloading, then puts the generated pistol in the hand at
 * health 50, so a heal can start unless a test changes something. Two tests loop over cases and
 * call SetUp and TearDown around each one, so that spent medkits or a changed hand do not carry
 * over into the next case.
 */
#include "InventoryFixture.h"
#include "framework/core/Player.h"
#include "framework/equipment/core/HealsManager.h"
#include "framework/inventory/Inventory.h"

using namespace Ordvane;
using namespace Platform;

namespace {

// Slot 0 of the Backpack stays empty and slot 1 gets the Medkits. Minimum and maximum are both 2,
// which fixes the count that the expectations of 1 and 2 further down depend on.
const char* kHealer = R"({"objects": [{"name": "Player", "components": [
  {"type": "Player"},
  {"type": "Inventory", "m_InitialContainers": [
    {"m_Name": "Holster", "m_Flag": "Equipment", "m_Size": 2, "m_ItemGenerators": [{"m_Method": "CustomItem", "m_Item": "Pistol"}]},
    {"m_Name": "Backpack", "m_Flag": "Storage", "m_Size": 3,
     "m_ItemGenerators": [{"m_Method": "Empty"}, {"m_Method": "CustomItem", "m_Item": "Medkit", "m_CountMin": 2, "m_CountMax": 2}]}]},
  {"type": "HealsManager"}]}]})";

class Heals : public InventoryTests::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        SceneManager::LoadSceneFromJson(nlohmann::json::parse(kHealer), "T", "healer.json");
        player = GameObject::Find("Player")->GetComponent<Player>();
        inventory = player->GetComponent<Inventory>();
        // Stands in for the equipment manager: holds what it is asked to, unless told to refuse.
        player->EquipItem.SetTryer([this](const std::shared_ptr<SaveableItem>& item, const bool&) {
            // A refusal returns before EquippedItem is touched, so the previous item stays in the
            // hand. Asking for the item already held is refused too.
            if (refuseEquip || player->EquippedItem.Get() == item)
                return false;
            player->EquippedItem.Set(item);
            return true;
        });
        player->Run.AddStartTryer([] { return true; });
        player->Reload.AddStartTryer([] { return true; });
        Step(1);
        pistol = inventory->GetContainerWithName("Holster")->operator[](0).Item();
        // Set directly, not through EquipItem, so the pistol is in the hand even when refuseEquip
        // is still true from an earlier case.
        player->EquippedItem.Set(pistol);
        player->Health.Set(50.f);
    }
    int Medkits() { return inventory->GetItemCount("Medkit"); }

public:
    // Public because the interruption lambdas reach these members through a Heals reference, which
    // protected access from a derived test class does not allow.
    Player* player = nullptr;
    Inventory* inventory = nullptr;
    std::shared_ptr<SaveableItem> pistol;
    bool refuseEquip = false;
};

TEST_F(Heals, StartIsRefusedUnlessEveryConditionHolds)
{
    struct Case {
        const char* what;
        float health;
        bool running;
        bool emptyBackpack;
        bool refuse;
        bool expected;
    } cases[] = {
        {"wounded, walking, medkit at hand", 99.9f, false, false, false, true},
        {"full health", 100.f, false, false, false, false},
        {"running", 50.f, true, false, false, false},
        {"no healing item", 50.f, false, true, false, false},
        {"equipping the medkit is refused", 50.f, false, false, true, false},
    };
    for (const auto& c : cases) {
        SetUp();
        // 99.9 against 100 pins the limit: any loss of health is enough to allow a heal.
        player->Health.Set(c.health);
        if (c.running)
            player->Run.TryStart();
        if (c.emptyBackpack)
            inventory->RemoveItems("Medkit", 10, AllContainers);
        // SetUp does not reset this flag, so it is assigned for each case.
        refuseEquip = c.refuse;
        // A reload is under way before the heal is tried, so the accepted case can show that
        // healing ends it.
        player->Reload.TryStart();

        EXPECT_EQ(player->Healing.TryStart(), c.expected) << c.what;
        EXPECT_EQ(player->Healing.Active(), c.expected) << c.what;
        if (c.expected) {
            EXPECT_EQ(player->EquippedItem.Get()->Name(), "Medkit") << c.what;
            EXPECT_FALSE(player->Reload.Active()) << c.what;
            EXPECT_FALSE(player->Healing.TryStart()) << "already healing";
        } else {
            EXPECT_EQ(player->EquippedItem.Get(), pistol) << c.what;
        }
        TearDown();
    }
}

TEST_F(Heals, EndingTheHealUsesOneUnitAndTakesThePreviousItemOutAgain)
{
    ASSERT_TRUE(player->Healing.TryStart());
    player->Healing.ForceStop(); // what the healing item does once it has healed
    // Two Medkits were generated and a finished heal uses one: 2 - 1 = 1.
    EXPECT_EQ(Medkits(), 1);
    EXPECT_EQ(player->EquippedItem.Get(), pistol);
}

TEST_F(Heals, AHealCutShortEndsAtOnceAndUsesNothing)
{
    struct Case {
        const char* what;
        std::function<void(Heals&)> interrupt;
    } cases[] = {
        {"medkit put away", [](Heals& t) { t.player->EquippedItem.Set(t.pistol); }},
        {"medkit destroyed", [](Heals& t) { t.player->EquippedItem.Set(nullptr); }},
        {"death", [](Heals& t) { t.player->Death.Send(); }},
    };
    for (const auto& c : cases) {
        SetUp();
        ASSERT_TRUE(player->Healing.TryStart()) << c.what;
        c.interrupt(*this);
        EXPECT_FALSE(player->Healing.Active()) << c.what;
        // Both Medkits are still there, since a unit is spent only when the heal runs to its end.
        EXPECT_EQ(Medkits(), 2) << c.what;
        EXPECT_TRUE(player->Healing.TryStart()) << "healing can start again: " << c.what;
        TearDown();
    }
}

TEST_F(Heals, AtFullHealthHealingIsAllowedWhenConfigured)
{
    // The two m_Heal switches lift the refusals for full health and for running. The medkit lies
    // in a container called Bag, which m_HealsContainerName has to name. The object is called
    // Medic so that Find does not return the Player loaded by SetUp.
    const char* doc = R"({"objects": [{"name": "Medic", "components": [{"type": "Player"},
      {"type": "Inventory", "m_InitialContainers": [{"m_Name": "Bag", "m_Flag": "Storage", "m_Size": 1,
        "m_ItemGenerators": [{"m_Method": "CustomItem", "m_Item": "Medkit"}]}]},
      {"type": "HealsManager", "m_HealsContainerName": "Bag", "m_HealWithMaxHealth": true, "m_HealWhileRunning": true}]}]})";
    SceneManager::LoadSceneFromJson(nlohmann::json::parse(doc), "M", "medic.json");
    auto* medic = GameObject::Find("Medic")->GetComponent<Player>();
    medic->EquipItem.SetTryer([medic](const std::shared_ptr<SaveableItem>& item, const bool&) {
        medic->EquippedItem.Set(item);
        return true;
    });
    // No start tryer was added to this Run, so the run is forced.
    medic->Run.ForceStart();
    EXPECT_TRUE(medic->Healing.TryStart());
}

} // namespace
