// The items that are not guns, held through the equipment manager: healing over the use time,
// the flashlight's switch, the compass rose, melee swings and bare-hands punches.
#include "EquipmentFixture.h"

#include "framework/equipment/core/HealsManager.h"
#include "framework/equipment/types/HealingItem.h"
#include "framework/equipment/types/MeleeWeapon.h"
#include "framework/equipment/types/Unarmed.h"
#include "framework/inventory/SaveableItem.h"
#include "platform/physics/Rigidbody.h"

using namespace Platform;
using namespace Ordvane;
using EquipmentTests::Json;

namespace {

// Nothing is loaded in SetUp, so a test can still edit prototypes, holster or backpack before it
// calls LoadTools, as the medkit speed and empty swing tests do. An edit made after LoadTools
// comes too late for the items already built.
class Tools : public EquipmentTests::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Json items = Json::parse(EquipmentTests::kItems);
        items["m_Categories"].push_back({{"m_Name", "Tools"}, {"m_Items", {{{"m_Name", "Knife"}}, {{"m_Name", "Flashlight"}}, {{"m_Name", "Compass"}}}}});
        items["m_Categories"].push_back({{"m_Name", "Healing"}, {"m_Items", {{{"m_Name", "Medkit"}, {"m_StackSize", 3}}}}});
        // The item names used in the holster and backpack below have to be in the default database
        // before the loadout is loaded, so the extended copy replaces it here.
        ItemDatabase::SetDefault(ItemDatabase::FromJson(items, "tool items"));
        prototypes["Hands"] = {{"type", "Unarmed"}, {"m_BaseAnimation", {{"EquipTime", 0.0}}},
                               {"m_PunchingSettings", {{"Cooldown", 0.5}, {"CastDelay", 0.1}, {"HitMask", 1}}}};
        // The swing cooldown of 0.3 s is well below the reset delay of 1 s, so swings made one
        // after another stay in one series and only a real pause ends it.
        prototypes["Knife"] = {{"type", "MeleeWeapon"}, {"m_BaseAnimation", {{"EquipTime", 0.1}}},
                               {"m_MeleeWeaponSettings", {{"HitMask", 1}, {"ResetSwingsIfNotUsed", true}, {"ResetSwingsDelay", 1.0}}},
                               {"m_Swings", {Swing("A"), Swing("B"), Swing("C")}}};
        prototypes["Flashlight"] = {{"type", "Flashlight"}, {"m_BaseAnimation", {{"EquipTime", 0.1}}},
                                    {"m_FlashlightSettings", {{"SwitchDuration", 0.5}}}};
        prototypes["Compass"] = {{"type", "Compass"}, {"m_CompassRoseBoneName", "Rose"}, {"m_CompassRoseRotationAxis", {0, 0, 1}}};
        prototypes["Medkit"] = {{"type", "HealingItem"},
                                {"m_HealingSettings", {{"GiveHealthDelay", 1.0}, {"UseAnimSpeed", 2.0}, {"MinHealingAmount", 20}, {"MaxHealingAmount", 20}}}};
        // Slot order matters: Hold(0) takes the knife, and HolsterItem(0) is what must return
        // after a heal.
        holster = Json::array({Custom("Knife"), Custom("Flashlight"), Custom("Compass"), Empty()});
        // Two medkits, so that one use leaves a count of 1 and not an empty slot.
        backpack = Json::array({Custom("Medkit", 2)});
    }
    static Json Swing(const char* name)
    {
        return {{"Name", name}, {"Cooldown", 0.3}, {"CastDelay", 0.1}, {"DamagePerHit", 15}, {"ImpactForcePerHit", 30}};
    }
    // Loads, then gives the player vitals of its own (health moves by the delta, 0..100) and a
    // heals manager (the shipped rig's is tested with the rig).
    void LoadTools(Json extra = Json::array())
    {
        Load(Json::object(), extra);
        // This tryer applies the change itself and approves every request, so health moves even
        // with no listener. A heal of 20 at 50 gives 70, while one at 90 would stop at 100.
        player->ChangeHealth.SetTryer([this](const HealthEventData& d) {
            player->Health.Set(std::clamp(player->Health.Get() + d.Delta, 0.f, 100.f));
            return true;
        });
        // Added after Load, because the player's object exists only from then on.
        heals = player->gameObject()->AddComponent<HealsManager>();
    }
    int Medkits() { return inventory_->GetItemCount("Medkit"); }
    HealsManager* heals = nullptr;
};

TEST_F(Tools, HealArrivesAfterTheDelayOverTheSpeedAndUsesOneUp)
{
    struct Case {
        float speed;
        float arrives; // seconds after the medkit is out
        float ends;
    };
    // The arrival is the 1 s delay divided by the speed: 1 / 2 = 0.5 s and 1 / 0.5 = 2 s. A speed
    // of 0 counts as 1 instead of dividing by zero. In these rows the end is the later of the
    // undivided delay and the arrival.
    for (const Case c : {Case{2.f, 0.5f, 1.0f}, Case{0.5f, 2.0f, 2.0f}, Case{0.f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.speed);
        // Each case gets a fresh scene, as health, medkits and the held item change. GoogleTest
        // runs its own SetUp and TearDown around the body as well, so both must stand being called
        // twice in a row.
        SetUp();
        prototypes["Medkit"]["m_HealingSettings"]["UseAnimSpeed"] = c.speed;
        LoadTools();
        Hold(0, 0.2f);
        player->Health.Set(50.f);
        ASSERT_TRUE(player->Healing.TryStart());
        // The step limit turns a medkit that never appears into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 100 && !dynamic_cast<HealingItem*>(Item()); ++i)
            Step(); // the knife is put away and the medkit taken out
        ASSERT_NE(dynamic_cast<HealingItem*>(Item()), nullptr);
        // Timing starts with the medkit in hand, so the time spent putting the knife away does not
        // count toward the expected values.
        const float out = Now();
        while (player->Health.Get() == 50.f && Now() < out + 5.f)
            Step();
        EXPECT_NEAR(Now() - out, c.arrives, 0.05f);
        EXPECT_FLOAT_EQ(player->Health.Get(), 70.f) << "min = max = 20";
        while (player->Healing.Active() && Now() < out + 5.f)
            Step();
        EXPECT_NEAR(Now() - out, c.ends, 0.05f);
        EXPECT_EQ(Medkits(), 1);
        RunFor(0.5f);
        EXPECT_EQ(player->EquippedItem.Get(), HolsterItem(0)) << "the knife comes back";
        TearDown();
    }
}

TEST_F(Tools, HealIsRefusedAtFullHealthAndWithoutAHealingItem)
{
    LoadTools();
    EXPECT_FALSE(player->Healing.TryStart()) << "full health";
    EXPECT_EQ(Medkits(), 2);
    EXPECT_EQ(heals->HealsLeft(), 2);
    inventory_->RemoveItems("Medkit", 2, ItemContainerFlags::Storage);
    // Health is lowered first, so that the missing medkit is the only reason left for the refusal.
    player->Health.Set(40.f);
    EXPECT_FALSE(player->Healing.TryStart()) << "nothing to heal with";
    EXPECT_FLOAT_EQ(player->Health.Get(), 40.f);
}

TEST_F(Tools, MeleeSwingsKeepTheResetSwingApartAndHitWhatIsAhead)
{
    LoadTools(Json::array({EquipmentTests::Wall("Wall", 1.0f, true)}));
    auto* target = GameObject::Find("Wall")->AddComponent<EquipmentTests::Target>();
    auto* body = GameObject::Find("Wall")->GetComponent<Rigidbody>();
    body->setMass(1000.f); // a push moves it 3 cm/s: it stays in reach of every swing
    Hold(0);
    auto* knife = dynamic_cast<MeleeWeapon*>(Item());
    ASSERT_NE(knife, nullptr);
    std::vector<std::string> names;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(player->UseOnce.Try());
            names.push_back(knife->LastSwingName());
            EXPECT_FALSE(player->UseOnce.Try()) << "within the cooldown";
            // Just past the 0.3 s cooldown, and long enough for the blow that lands 0.1 s into the
            // swing.
            RunFor(0.32f);
        }
        RunFor(1.1f); // past the reset delay
    }
    // Every pause brings back the first authored swing, however the selection reordered the list.
    EXPECT_EQ(names[0], "A");
    EXPECT_EQ(names[3], "A");
    EXPECT_EQ(names[6], "A");
    // Between two selected swings (not the reset swing before them) never the same one twice.
    for (size_t i = 2; i < names.size(); ++i)
        if (i % 3 == 2)
            EXPECT_NE(names[i], names[i - 1]);
    // Three rounds of three swings, one hit each. The tries refused within the cooldown add none.
    ASSERT_EQ(target->hits.size(), 9u);
    // Damage arrives as a negative health change, so 15 per hit is recorded as -15.
    EXPECT_FLOAT_EQ(target->hits[0].Delta, -15.f);
    EXPECT_EQ(target->hits[0].Source.get(), player);
    EXPECT_GT(body->velocity().z, 0.f) << "pushed along the view";
    // The last pause has already outlasted the cooldown, so the cooldown cannot be what refuses
    // this try.
    EXPECT_FALSE(player->UseContinuously.Try()) << "holding does not repeat without CanContinuouslyAttack";
}

TEST_F(Tools, AKnifeWithoutSwingsDoesNothing)
{
    prototypes["Knife"]["m_Swings"] = Json::array();
    LoadTools();
    Hold(0);
    ASSERT_NE(dynamic_cast<MeleeWeapon*>(Item()), nullptr);
    EXPECT_FALSE(player->UseOnce.Try());
    // Asked twice to show that a refused use leaves nothing behind that lets the next one through.
    EXPECT_FALSE(player->UseOnce.Try());
}

TEST_F(Tools, BareHandsRaiseOnTheFirstTapThenPunchInTurn)
{
    LoadTools(Json::array({EquipmentTests::Wall("Wall", 1.0f)}));
    auto* target = GameObject::Find("Wall")->AddComponent<EquipmentTests::Target>();
    RunFor(0.7f); // past the cooldown the hands start with
    auto* hands = dynamic_cast<Unarmed*>(Item());
    ASSERT_NE(hands, nullptr);
    // False here does not mean that nothing happened: the tap is refused as a punch yet changes
    // the arms' visibility.
    EXPECT_FALSE(player->UseOnce.Try()) << "the first tap only raises the fists";
    EXPECT_TRUE(hands->ArmsAreVisible());
    std::vector<int> indexes;
    for (int i = 0; i < 4; ++i) {
        RunFor(0.52f);
        ASSERT_TRUE(player->UseOnce.Try());
        indexes.push_back(hands->LastPunchIndex());
    }
    // The first punch has index 1, not 0, and the two then alternate.
    EXPECT_EQ(indexes, (std::vector<int>{1, 0, 1, 0}));
    // The fourth punch lands 0.1 s after its try, so the count has to wait for it.
    RunFor(0.2f);
    EXPECT_EQ(target->hits.size(), 4u);
    player->IsGrounded.Set(false);
    // Longer than the 0.5 s cooldown, so only being airborne can refuse the next try.
    RunFor(0.6f);
    EXPECT_FALSE(player->UseOnce.Try()) << "airborne";
    player->IsGrounded.Set(true);
    EXPECT_FALSE(player->UseOnce.Try()) << "one cooldown after landing";
    RunFor(3.5f);
    EXPECT_FALSE(hands->ArmsAreVisible()) << "lowered a few seconds after the last punch";
}

} // namespace
