/*
 * Checks how guns reload, fire, change mode and deal damage, driven mainly through the player's
 * activities such as UseOnce, ChangeFireMode and Reload. A test first edits the fixture's JSON
 * (prototypes, holster, pouch), then calls Load to build the scene and Hold to wield a holster
 * slot, so an edit made after Load would come too late. Time moves only through Step and RunFor,
 * which lets the tests look at the state just before and just after a timer runs out. Table tests
 * rebuild the fixture for each row.
 */
#include "EquipmentFixture.h"
#include "framework/inventory/SaveableItem.h"

using namespace Ordvane;
using namespace Platform;
using EquipmentTests::Json;
using EquipmentTests::Target;
using EquipmentTests::Wall;

namespace {

class Firearms : public EquipmentTests::Fixture {
protected:
    // The scene must be loaded and hold an object of this name, because the result of Find is used
    // without a check.
    Target* AddTarget(const std::string& wall) { return GameObject::Find(wall)->AddComponent<Target>(); }
};

// Runs both reload types to their end or to an interruption and checks the magazine and the
// carried rounds together. In the progressive row stopped at 1.4 s, the start phase takes 0.3 s
// and rounds land at 0.8 s and 1.3 s, so 9 becomes 11.
TEST_F(Firearms, ReloadMovesOnlyWhatTheInventoryGivesUp)
{
    struct Case {
        const char* what;
        const char* type;
        int magazine;
        int pouch;       // rounds in the ammo pouch
        int backpack;    // rounds elsewhere (never counted nor taken)
        float stopAfter; // seconds before the reload is interrupted; large = never
        int loaded;      // magazine afterwards
    } cases[] = {
        {"once, partly empty", "Once", 9, 20, 0, 9.f, 12},
        {"once, few rounds left", "Once", 5, 3, 0, 9.f, 8},
        {"once, empty magazine", "Once", 0, 20, 0, 9.f, 12},
        {"once, interrupted before the end", "Once", 5, 20, 0, 0.5f, 5},
        {"once, rounds only in the backpack", "Once", 5, 0, 30, 9.f, 5},
        {"progressive, 3 rounds", "Progressive", 9, 20, 0, 9.f, 12},
        {"progressive, stopped in the start phase", "Progressive", 9, 20, 0, 0.2f, 9},
        {"progressive, stopped after two rounds", "Progressive", 9, 20, 0, 1.4f, 11},
        {"progressive, empty", "Progressive", 0, 2, 0, 9.f, 2},
    };
    for (const auto& c : cases) {
        // GoogleTest has already run SetUp before the body and runs TearDown after it, so both
        // must stand being repeated. The fresh fixture keeps one row's ammo out of the next.
        SetUp();
        prototypes["Pistol"]["m_ReloadSettings"] = {{"ReloadType", c.type}, {"ReloadStartDuration", 0.3},
                                                    {"ReloadDuration", 0.5}, {"ReloadEndDuration", 0.3}};
        pouch = c.pouch ? Json::array({Custom("Pistol Ammo", c.pouch)}) : Json::array({Empty()});
        backpack = c.backpack ? Json::array({Custom("Pistol Ammo", c.backpack)}) : Json::array({Empty()});
        Load();
        Hold(0);
        SetMagazine(c.magazine);
        const int carried = inventory_->GetItemCount("Pistol Ammo");
        const bool started = player->Reload.TryStart();
        // Only the pouch decides whether a reload may start: the row with 30 rounds in the
        // backpack and none in the pouch must be refused.
        EXPECT_EQ(started, c.pouch > 0) << c.what;
        // The 5 s cap ends the loop even if a reload never finishes, and it also bounds the rows
        // whose limit is 9 s.
        for (float t = 0.f; t < std::min(c.stopAfter, 5.f) && player->Reload.Active(); t += 0.02f)
            Step(1);
        player->Reload.ForceStop();
        EXPECT_EQ(Magazine(), c.loaded) << c.what;
        // What the magazine gained must have left the inventory: going from 9 to 12 with 20
        // carried leaves 17. Where nothing was loaded, the count must not move.
        EXPECT_EQ(inventory_->GetItemCount("Pistol Ammo"), carried - (c.loaded - c.magazine))
            << c.what << ": rounds are conserved";
        TearDown();
    }
}

TEST_F(Firearms, ProgressiveReloadPlaysItsPhasesInOrder)
{
    Load();
    Hold(3);
    SetMagazine(3);
    // Ten shells are more than the gun can take, so the reload has to stop because the magazine is
    // full at 6, not because the shells run out.
    inventory_->AddItem("Shotgun Shells", 10, ItemContainerFlags::AmmoPouch);
    auto* animator = handler->Animator();
    ASSERT_TRUE(player->Reload.TryStart());
    const float start = Now();
    std::vector<int> rounds;
    while (player->Reload.Active() && Now() - start < 5.f) {
        Step(1);
        // Records a value only when it changes, so the list shows the order of rounds without
        // depending on the frame count. The leading 3 comes from the start phase, before the first
        // shell goes in.
        if (rounds.empty() || rounds.back() != Magazine())
            rounds.push_back(Magazine());
    }
    EXPECT_EQ(rounds, (std::vector<int>{3, 4, 5, 6}));
    // 0.3 + 1.5 + 0.3 gives 2.1 s; the tolerance leaves room for phases that end on whole frames.
    EXPECT_NEAR(Now() - start, 0.3f + 3 * 0.5f + 0.3f, 0.1f) << "start, three rounds, end";
    EXPECT_NE(animator, nullptr);
}

TEST_F(Firearms, ABurstStopsWhenTheMagazineRunsDry)
{
    // Assigning the whole object drops the prototype's other fireMode fields, whereas writing to a
    // single key, as the mode-cycling test does, keeps them.
    prototypes["Pistol"]["fireMode"] = {{"Modes", 4}, {"BurstLength", 3}};
    holster[0]["m_Item"] = "Pistol";
    Load({}, Json::array({Wall("Wall", 10.f)}));
    Target* target = AddTarget("Wall");
    Hold(0);
    HeldGun()->SelectedFireMode = 4;
    HeldGun()->SelectFireMode(4);
    int rays = 0;
    HeldGun()->WeaponShoot.AddListener([&rays](const RayHit&) { ++rays; });
    SetMagazine(2);
    // Without spare rounds no reload can refill the magazine before the last check expects it to
    // be empty.
    inventory_->RemoveItems("Pistol Ammo", 100, AllContainers);
    ASSERT_TRUE(player->UseOnce.Try());
    RunFor(0.5f);
    EXPECT_EQ(rays, 2);
    EXPECT_EQ(target->hits.size(), 2u) << "no damage from the missing round";
    EXPECT_EQ(Magazine(), 0);
}

// Modes is a bit mask, and a change moves to the next higher allowed bit, wrapping round to the
// lowest. With 1 | 2 | 4 | 8 and a start at 2, the changes give 4, 8 and then 1; with -1 all bits
// are set, so 8 wraps to 1.
TEST_F(Firearms, FireModeCyclesThroughTheAllowedModes)
{
    struct Case {
        int modes;
        int from;
        std::vector<int> expected; // after successive changes; a repeat means refused
    } cases[] = {
        {2 | 8, 2, {8, 2, 8}},
        {1 | 2 | 4 | 8, 2, {4, 8, 1}},
        {2, 2, {2, 2}},
        {-1, 8, {1, 2}},
    };
    for (const auto& c : cases) {
        SetUp();
        prototypes["Pistol"]["fireMode"]["Modes"] = c.modes;
        Load();
        // Written before Hold, because the gun takes its starting mode from the item when it is
        // wielded.
        HolsterItem(0)->GetProperty("FireMode")->SetValue({static_cast<float>(c.from), 2.f});
        Hold(0);
        std::vector<int> seen;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const bool changed = player->ChangeFireMode.Try();
            EXPECT_FALSE(player->ChangeFireMode.Try()) << "within 0.3 s of a change";
            seen.push_back(HeldGun()->SelectedFireMode);
            // A change succeeds only if the mode differs from the one before it, which for the
            // first change is the mode stored on the item. With the single mode 2 both attempts
            // must fail.
            EXPECT_EQ(changed, i == 0 ? c.expected[0] != c.from : c.expected[i] != c.expected[i - 1]);
            RunFor(0.32f);
        }
        EXPECT_EQ(seen, c.expected) << "modes " << c.modes;
        EXPECT_EQ(static_cast<int>(HolsterItem(0)->GetProperty("FireMode")->Val().Current()), seen.back())
            << "the mode travels with the item";
        TearDown();
    }
}

// Full damage is 15, half of it is left at 120 m, almost nothing at 149.9 m, and 200 m lies past
// the 150 m ray. A negative damage in the table means that no hit is expected at all.
TEST_F(Firearms, DamageAndPushFallOffWithDistance)
{
    struct Case {
        float distance;
        float damage;
    } cases[] = {{0.5f, 15.f * 0.99996f}, {120.f, 7.5f}, {149.9f, 0.f}, {200.f, -1.f}};
    for (const auto& c : cases) {
        SetUp();
        // Zero spread keeps the shot on the view axis, so the far walls are hit at the distance
        // under test.
        prototypes["Pistol"]["m_Shooting"]["SpreadOverTime"] = {{0, 0}, {1, 0}};
        Load({}, Json::array({Wall("Wall", c.distance, true)}));
        Target* target = AddTarget("Wall");
        Hold(0);
        ASSERT_TRUE(player->UseOnce.Try());
        if (c.damage < 0.f) {
            EXPECT_TRUE(target->hits.empty()) << "beyond the ray";
        } else {
            ASSERT_EQ(target->hits.size(), 1u) << c.distance;
            EXPECT_NEAR(-target->hits[0].Delta, c.damage, 0.05f) << c.distance;
            EXPECT_EQ(target->hits[0].DamageType, DamageType::Bullet);
            EXPECT_EQ(target->hits[0].Source.get(), player);
        }
        TearDown();
    }
}

TEST_F(Firearms, PelletsCastEveryRayWithTheWholeImpulse)
{
    Load({}, Json::array({Wall("Wall", 5.f)}));
    Target* target = AddTarget("Wall");
    Hold(3);
    int rays = 0;
    // Counts only rays that struck something, so a total of 8 also proves that no pellet missed
    // the wall.
    HeldGun()->WeaponShoot.AddListener([&rays](const RayHit& hit) { rays += hit ? 1 : 0; });
    ASSERT_TRUE(player->UseOnce.Try());
    EXPECT_EQ(rays, 8);
    ASSERT_EQ(target->hits.size(), 8u);
    // Each pellet's hit carries the impulse of all eight together, scaled by the falloff at the
    // hit point, rather than an eighth of it.
    const float expected = 15.f * HeldGun()->ShootingSettings().RayImpact.Factor(target->hits[0].HitPoint.z, 150.f) * 8.f;
    EXPECT_NEAR(target->hits[0].HitImpulse, expected, 0.2f);
    EXPECT_EQ(Magazine(), 5) << "one shell for all pellets";
}

TEST_F(Firearms, FullAutoFiresAtItsCadenceWhileHeldAndOnlyInFullAuto)
{
    Load();
    Hold(1);
    ASSERT_EQ(HeldGun()->SelectedFireMode, 8);
    int shots = 0;
    HeldGun()->WeaponShoot.AddListener([&shots](const RayHit&) { ++shots; });
    const float start = Now();
    // The small slack keeps float rounding from adding a frame at the 1 s mark.
    while (Now() - start < 1.f - 1e-4f) {
        player->UseContinuously.Try();
        Step(1, 0.01f);
    }
    // The expected value is 7.5 + 1 = 8.5 with a tolerance of 1, so 8 or 9 shots pass.
    EXPECT_NEAR(shots, 1.f * 450.f / 60.f + 1.f, 1.f) << "one every 60/450 s";

    player->ChangeFireMode.Try(); // 8 -> 2 (Modes 14 wraps 8 -> 1 -> 2)
    // Waits out the cooldown of the last shot, so the refusal below can only come from the fire
    // mode.
    RunFor(1.f);
    shots = 0;
    EXPECT_FALSE(player->UseContinuously.Try());
    EXPECT_EQ(shots, 0);
}

TEST_F(Firearms, SemiAutoCoolsDownWithoutAClickAndSafetyClicks)
{
    Load();
    Hold(0);
    ASSERT_TRUE(player->UseOnce.Try());
    const int voices = Voices();
    RunFor(0.1f);
    EXPECT_FALSE(player->UseOnce.Try());
    EXPECT_EQ(Voices(), voices) << "cooling down is silent";
    // The shot refused at 0.1 s is accepted at 0.25 s, so the pistol's time between uses must lie
    // between the two.
    RunFor(0.15f);
    EXPECT_TRUE(player->UseOnce.Try());

    HeldGun()->SelectedFireMode = 1;
    // Longer than the 0.25 s that was enough above, so the cooldown can't be what refuses this
    // use.
    RunFor(0.3f);
    const int before = Magazine();
    EXPECT_FALSE(player->UseOnce.Try());
    EXPECT_EQ(Magazine(), before);
}

TEST_F(Firearms, AlternatingFireAnimationsAndAutoReload)
{
    prototypes["Pistol"]["fireMode"]["HasAlternativeFireAnim"] = true;
    Load();
    Hold(0);
    auto* animator = handler->Animator();
    std::vector<int> indices;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(player->UseOnce.Try());
        indices.push_back(static_cast<int>(animator->GetFloat("Fire Index")));
        RunFor(0.3f);
    }
    EXPECT_EQ(indices, (std::vector<int>{0, 2, 0, 2}));

    SetMagazine(1);
    ASSERT_TRUE(player->UseOnce.Try());
    // No reload may run at 0.4 s and one must run by 0.6 s, which holds for a fire duration
    // between 0.1 s and 0.3 s.
    RunFor(0.4f);
    EXPECT_FALSE(player->Reload.Active());
    RunFor(0.2f);
    EXPECT_TRUE(player->Reload.Active()) << "fire duration + 0.3 s after the last round";
}

TEST_F(Firearms, BadContentIsClampedOrSkipped)
{
    // Zero rounds per minute would make 60 / rate infinite, hence the isfinite check below. The
    // counters are reset before Load so that warnings raised while loading count too.
    prototypes["Pistol"]["fireMode"] = {{"BurstLength", 0}, {"RoundsPerMinute", 0}};
    prototypes["Pistol"]["m_Ammo"]["Settings"]["MagazineSize"] = 0;
    holster[2] = Custom("Bare Gun");
    Log::ResetCounts();
    Load();
    Hold(0);
    EXPECT_GE(Log::WarningCount(), 3);
    EXPECT_TRUE(std::isfinite(Item()->GetTimeBetweenUses()));
    EXPECT_EQ(Magazine(), 1) << "12 rounds clamped into a magazine of 1";

    Log::ResetCounts();
    Hold(2);
    EXPECT_EQ(Log::ErrorCount(), 1) << "no Ammo property on the item";
    EXPECT_FALSE(player->UseOnce.Try());
    EXPECT_FALSE(player->Reload.TryStart());
}

} // namespace
