// Thrown and launched weapons on the equipment fixture: throw timing and one throw per wield,
// the item leaving the inventory, a launcher without its projectile.
#include "EquipmentFixture.h"
#include "framework/equipment/types/LauncherWeapon.h"
#include "framework/equipment/types/ThrowingWeapon.h"
#include "framework/interactables/Explosive.h"
#include "framework/inventory/SaveableItem.h"

using namespace Ordvane;
using namespace Platform;
using EquipmentTests::Json;

namespace {

// Adds a grenade and a crossbow to the fixture's data, the grenade in holster slot 0 and the
// crossbow in slot 1.
class ThrowAndLaunch : public EquipmentTests::Fixture {
protected:
    void SetUp() override
    {
        // Runs first, so that the data set below is added to the fixture's defaults and not
        // overwritten by them.
        Fixture::SetUp();
        // Parsed into a local copy, so the added items stay out of the shared text. The result
        // becomes the default database before a test calls Load.
        Json items = Json::parse(EquipmentTests::kItems);
        items["m_Categories"].push_back({{"m_Name", "Throwables"}, {"m_Items", {{{"m_Name", "Grenade"}, {"m_StackSize", 5}}}}});
        items["m_Categories"][0]["m_Items"].push_back(
            {{"m_Name", "Crossbow"}, {"m_Properties", {{{"m_Name", "Ammo"}, {"m_Float", {{"m_Current", 1}, {"m_Default", 1}}}}}}});
        ItemDatabase::SetDefault(ItemDatabase::FromJson(items, "test items"));
        // The ref names the id of the object that LoadWithTemplate puts into the scene. Delays are
        // divided by the throw speed: with speed 2 the spawn delay of 1 becomes 0.5 s and the
        // model delay of 0.9 becomes 0.45 s.
        prototypes["Grenade"] = {{"type", "ThrowingWeapon"},
                                 {"m_BaseAnimation", {{"EquipTime", 0.1}}},
                                 {"m_ThrowingWeaponSettings", {{"Projectile", {{"ref", "thrown"}}}}},
                                 {"m_LongThrowSettings", {{"AnimThrowSpeed", 2}, {"ModelDisableDelay", 0.9}, {"SpawnDelay", 1}}},
                                 {"m_ShortThrowSettings", {{"AnimThrowSpeed", 2}, {"ModelDisableDelay", 0.9}, {"SpawnDelay", 1}}}};
        // Has no projectile on purpose; the launcher test relies on that.
        prototypes["Crossbow"] = {{"type", "LauncherWeapon"},
                                  {"m_BaseAnimation", {{"EquipTime", 0.1}}},
                                  {"m_Ammo", {{"NeedAmmoToUse", true}, {"Settings", {{"AmmoItem", "Pistol Ammo"}, {"MagazineSize", 1}, {"StorageSize", 10}}}}},
                                  {"m_Projectile", {{"SpawnDelay", 0.1}}}};
        holster = Json::array({Custom("Grenade"), Custom("Crossbow")});
    }
    void LoadWithTemplate()
    {
        // The template is inactive, so only its copies take part in the scene. The 100 s
        // detonation delay outlasts the tests, so no copy explodes and drops out of the count.
        Load(Json::object(), Json::array({{{"name", "Thrown"}, {"id", "thrown"}, {"active", false},
                                           {"components", Json::array({{{"type", "SphereCollider"}, {"m_Radius", 0.05}},
                                                                       {{"type", "Rigidbody"}},
                                                                       {{"type", "Explosive"}, {"m_DetonationDelay", 100}}})}}}));
    }
    // Copies of the thrown template (the inactive original not counted).
    static int Thrown() { return static_cast<int>(FindObjectsOfType<Explosive>(true).size()) - 1; }
};

// Follows a single throw in time: refused while one is under way, nothing spawned at 0.48 s, one
// grenade at 0.54 s, and an empty holster slot at the end with no second copy.
TEST_F(ThrowAndLaunch, AThrowWaitsForItsAnimationAndTakesTheItemAway)
{
    LoadWithTemplate();
    Hold(0, 0.5f);
    auto* grenade = dynamic_cast<ThrowingWeapon*>(Item());
    ASSERT_NE(grenade, nullptr);
    EXPECT_TRUE(grenade->EnableAiming()); // turned on before the first frame: the aim is the short throw
    // Use and aim in one frame start a single throw.
    EXPECT_TRUE(grenade->TryUseOnce(worldCamera));
    // Aiming would start a short throw of its own, but one is already under way, so it must have
    // no effect. The count of 1 at the end proves it.
    grenade->OnAimStart();
    EXPECT_FALSE(grenade->TryUseOnce(worldCamera));
    RunFor(0.48f); // speed 2: the model goes at 0.45 s, the grenade leaves at 0.5 s
    EXPECT_EQ(Thrown(), 0);
    RunFor(0.06f);
    EXPECT_EQ(Thrown(), 1);
    RunFor(0.5f);
    EXPECT_EQ(HolsterItem(0), nullptr); // the thrown grenade left the inventory
    EXPECT_EQ(Thrown(), 1);
}

TEST_F(ThrowAndLaunch, AStackLosesOneGrenadePerThrow)
{
    holster = Json::array({Custom("Grenade", 2), Custom("Crossbow")});
    LoadWithTemplate();
    Hold(0, 0.5f);
    ASSERT_TRUE(Item()->TryUseOnce(worldCamera));
    // Covers the 0.5 s until the grenade leaves and the wield of the next one from the stack.
    RunFor(1.f);
    ASSERT_NE(HolsterItem(0), nullptr);
    EXPECT_EQ(HolsterItem(0)->CurrentStackSize(), 1);
    // Item() is asked again instead of keeping a pointer from before the throw, as the handler has
    // wielded anew in between.
    EXPECT_TRUE(Item()->TryUseOnce(worldCamera)); // held again, ready for the next throw
    RunFor(1.f);
    EXPECT_EQ(HolsterItem(0), nullptr);
    EXPECT_EQ(Thrown(), 2);
}

TEST_F(ThrowAndLaunch, ALauncherWithoutAProjectileLogsEachShotAndSpendsTheRound)
{
    pouch = Json::array({Custom("Pistol Ammo", 5)});
    Load();
    Hold(1, 0.5f);
    auto* launcher = dynamic_cast<LauncherWeapon*>(Item());
    ASSERT_NE(launcher, nullptr);
    // Two shots show that the error is logged for each shot and not just the first time.
    for (int shot = 0; shot < 2; ++shot) {
        // The magazine holds a single round, which the previous shot has spent.
        SetMagazine(1);
        Log::BeginCapture();
        // Calls the weapon directly, past the player's UseOnce and its checks.
        launcher->Shoot(worldCamera);
        // Longer than the 0.1 s spawn delay, after which the projectile is needed, so the error
        // falls inside the capture.
        RunFor(0.2f);
        const auto lines = Log::EndCapture();
        int errors = 0;
        for (const auto& line : lines)
            errors += line.text == "No Projectile prefab assigned in the inspector! Please assign one." ? 1 : 0;
        EXPECT_EQ(errors, 1) << shot;
        // The round is gone even though nothing could be launched.
        EXPECT_EQ(Magazine(), 0) << shot;
    }
}

} // namespace
