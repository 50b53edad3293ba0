/*
 * Checks the equipment manager and slot selection from the outside: tests make attempts or start
 * activities on the player, let time pass, and look at what is held, counted and shown. The
 * Manager suite uses the scene as Load builds it, while Selection adds a selection component and
 * feeds it scroll values and key events. Prototype and holster changes come before Load, which
 * reads them. Wielding, put-away and aiming take time, so the Step and RunFor calls between
 * attempts are part of what is tested.
 */
#include "EquipmentFixture.h"
#include "framework/equipment/core/EquipmentSelection.h"
#include "framework/inventory/SaveableItem.h"
#include "platform/input/Input.h"

using namespace Ordvane;
using namespace Platform;
using EquipmentTests::Json;

namespace {

class Manager : public EquipmentTests::Fixture {};

TEST_F(Manager, StartWieldsTheBareHandsAndAnEquipAttemptTakesAnItemOut)
{
    Load();
    ASSERT_NE(Item(), nullptr);
    EXPECT_EQ(Item()->gameObject()->name(), "Hands");
    EXPECT_EQ(player->ActiveEquipmentItem.Get().get(), Item());
    EXPECT_FLOAT_EQ(worldCamera->fieldOfView(), 75.f);

    Hold(0);
    ASSERT_NE(HeldGun(), nullptr);
    EXPECT_EQ(Magazine(), 12);
    // The magazine count comes from the pistol's own Ammo property, the 20 from the pouch.
    EXPECT_EQ(Storage(), 20);
    EXPECT_FALSE(player->EquipItem.Try(HolsterItem(0), false)) << "already equipped";
    EXPECT_FLOAT_EQ(manager_->ViewCamera()->fieldOfView(), 45.f);
}

TEST_F(Manager, UseIsRefusedUnlessTheRulesAllowIt)
{
    // Each case states the expected result and the stamina left. With a cost of 5, stamina 6 is
    // enough and leaves 1, but exactly 5 is refused, so the cost must be strictly exceeded.
    // Refused cases must leave stamina untouched.
    struct Case {
        const char* what;
        std::function<void(Manager&)> arrange;
        bool allowed;
        float staminaAfter;
    } cases[] = {
        {"ready, stamina 6", [](Manager& t) { t.player->Stamina.Set(6.f); }, true, 1.f},
        {"stamina equal to the cost", [](Manager& t) { t.player->Stamina.Set(5.f); }, false, 5.f},
        {"paused", [](Manager& t) { t.player->Pause.ForceStart(); }, false, 100.f},
        {"running", [](Manager& t) { t.player->Run.ForceStart(); }, false, 100.f},
        {"airborne", [](Manager& t) { t.player->IsGrounded.Set(false); }, false, 100.f},
        {"pending wield", [](Manager& t) { t.player->EquipItem.Try(t.HolsterItem(1), false); }, false, 100.f},
    };
    for (const auto& c : cases) {
        // Every case needs a fresh scene, since a forced pause or run would carry over to the
        // next. The test framework also calls SetUp before and TearDown after this body, so both
        // must cope with being called twice in a row.
        SetUp();
        // Must follow SetUp, which assigns the whole prototype map anew, and precede Load.
        prototypes["Pistol"]["m_GeneralSettings"] = {{"StaminaTakePerUse", 5}};
        Load();
        Hold(0);
        c.arrange(*this);
        EXPECT_EQ(player->UseOnce.Try(), c.allowed) << c.what;
        EXPECT_FLOAT_EQ(player->Stamina.Get(), c.staminaAfter) << c.what;
        TearDown();
    }
}

TEST_F(Manager, UseBeforeTheWieldTimeIsRefusedAndAllowedAfterIt)
{
    Load();
    Hold(0, 0.5f);
    EXPECT_FALSE(player->UseOnce.Try()) << "0.5 s after the wield, wield time 0.6 s";
    // Brings the total to 0.7 s. The magazine count of 11 below also shows that the refused
    // attempt used no round.
    RunFor(0.2f);
    EXPECT_TRUE(player->UseOnce.Try());
    EXPECT_EQ(Magazine(), 11);
}

TEST_F(Manager, DryFireReloadsWithStorageAndClicksWithout)
{
    Load();
    Hold(0);
    SetMagazine(0);
    EXPECT_FALSE(player->UseOnce.Try());
    EXPECT_TRUE(player->Reload.Active()) << "rounds in storage: the use starts a reload";

    // Ends the reload begun by the first attempt, so the second half starts from an empty magazine
    // with no reload active.
    player->Reload.ForceStop();
    // 100 is more than the 20 rounds in the pouch, so none remain to reload with.
    inventory_->RemoveItems("Pistol Ammo", 100, AllContainers);
    RunFor(0.1f);
    // The click is measured as a difference, so a sound still playing from earlier does not
    // matter; no time passes between the two counts.
    const int voices = Voices();
    EXPECT_FALSE(player->UseOnce.Try());
    EXPECT_FALSE(player->Reload.Active());
    EXPECT_EQ(Voices(), voices + 1) << "the empty click";
}

TEST_F(Manager, AimMovesTheWorldFieldOfViewAtItsSpeedAndBack)
{
    prototypes["Pistol"]["m_GeneralSettings"] = {{"EnableAiming", true}};
    Load();
    Hold(0);
    ASSERT_TRUE(player->Aim.TryStart());
    EXPECT_FLOAT_EQ(player->MovementSpeedFactor.Get(), 0.8f);
    RunFor(0.5f);
    // The view narrows by 30 degrees a second, from 75 towards 45, so it is near 60 after half a
    // second. The tolerance allows for frame timing.
    EXPECT_NEAR(worldCamera->fieldOfView(), 75.f - 30.f * 0.5f, 0.7f);
    // 1.1 s in total is more than the one second needed, so the exact 45 shows that the movement
    // stops at its target.
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(worldCamera->fieldOfView(), 45.f);

    player->Aim.ForceStop();
    EXPECT_FLOAT_EQ(player->MovementSpeedFactor.Get(), 1.f);
    RunFor(1.1f);
    EXPECT_FLOAT_EQ(worldCamera->fieldOfView(), 75.f);
}

TEST_F(Manager, AimingWaitsForTheItemAndEndsWhenAReloadStarts)
{
    prototypes["Pistol"]["m_GeneralSettings"] = {{"EnableAiming", true}};
    Load();
    Hold(0, 0.3f);
    EXPECT_FALSE(player->Aim.TryStart()) << "within the wield time";
    // 0.3 s and 0.4 s together pass the wield time of 0.6 s.
    RunFor(0.4f);
    ASSERT_TRUE(player->Aim.TryStart());
    // A magazine of 5 out of 12 leaves room for the reload to start.
    SetMagazine(5);
    ASSERT_TRUE(player->Reload.TryStart());
    EXPECT_FALSE(player->Aim.Active());
    EXPECT_FALSE(player->Aim.TryStart()) << "no aim during a reload";
}

TEST_F(Manager, HoldingWaitsForThePutAwayUnlessInstant)
{
    Load();
    Hold(0);
    SetMagazine(3);
    ASSERT_TRUE(player->Reload.TryStart());
    // The attempt succeeds at once, although the rifle only reaches the hands after the pistol's
    // put-away.
    ASSERT_TRUE(player->EquipItem.Try(HolsterItem(1), false));
    EXPECT_FALSE(player->Reload.Active()) << "a new item ends the reload";
    Step(1);
    EXPECT_EQ(Item()->gameObject()->name(), "Pistol") << "the put-away (0.5 s) is still playing";
    // Together with the step above, this passes the 0.5 s put-away.
    RunFor(0.5f);
    EXPECT_EQ(Item()->gameObject()->name(), "Rifle");

    player->EquipItem.Try(HolsterItem(3), true);
    Step(2);
    EXPECT_EQ(Item()->gameObject()->name(), "Shotgun");
}

TEST_F(Manager, ReloadAndFireModeAreRefusedWithoutAnItemInTheHands)
{
    prototypes.erase("Hands");
    prototypes["Hands"] = {{"type", "SphereCollider"}}; // no equipment item on the template
    // Cleared just before Load, so the warning counted below comes from loading this scene.
    Log::ResetCounts();
    Load();
    EXPECT_EQ(Item(), nullptr);
    EXPECT_GE(Log::WarningCount(), 1);
    Step(1);
    // The prototype of the same name still exists under the inactive root, where Find does not see
    // it, so null here speaks only of the copy.
    EXPECT_EQ(GameObject::Find("Hands"), nullptr) << "the unusable copy is destroyed";
    EXPECT_FALSE(player->Reload.TryStart());
    EXPECT_FALSE(player->ChangeFireMode.Try());
    EXPECT_FALSE(player->UseOnce.Try());
}

TEST_F(Manager, DestroyingTheHeldItemNowOrAfterItsDelay)
{
    Load();
    Hold(0);
    // Kept before the destruction, because the slot will no longer hold the pistol afterwards.
    auto pistol = HolsterItem(0);
    // With a delay the attempt reports success at once and removes the item later.
    EXPECT_TRUE(player->DestroyEquippedItem.Try(1.f));
    EXPECT_EQ(player->EquippedItem.Get(), pistol) << "nothing happens before the delay";
    RunFor(1.1f);
    EXPECT_EQ(player->EquippedItem.Get(), nullptr);
    EXPECT_EQ(inventory_->GetItemCount("Pistol"), 0);
    Step(2);
    EXPECT_EQ(Item()->gameObject()->name(), "Hands");

    Hold(1);
    // A zero delay removes the item within the call; no step is needed before the count drops to
    // 0.
    EXPECT_TRUE(player->DestroyEquippedItem.Try(0.f));
    EXPECT_EQ(inventory_->GetItemCount("Rifle"), 0);
    EXPECT_FALSE(player->DestroyEquippedItem.Try(0.f)) << "nothing equipped";
}

TEST_F(Manager, SwapRulesAndARefusalThatKeepsTheHeldItem)
{
    // Only "Guns" may be swapped in, which leaves out the rock from "Junk".
    Load({{"m_EquipableCategories", {{{"Category", "Guns"}}}}});
    auto rock = std::make_shared<SaveableItem>(*ItemDatabase::Default()->GetItemData("Rock"), 1);
    auto rifle = std::make_shared<SaveableItem>(*ItemDatabase::Default()->GetItemData("Rifle"), 1);
    EXPECT_FALSE(player->SwapItems.Try(rifle)) << "nothing equipped";
    Hold(0);
    EXPECT_FALSE(player->SwapItems.Try(rock)) << "category not listed";
    // Cleared so that exactly one error can be tied to the null item.
    Log::ResetCounts();
    EXPECT_FALSE(player->ItemIsSwappable.Try(nullptr));
    EXPECT_EQ(Log::ErrorCount(), 1);

    // Held but in no slot: refused before anything is dropped.
    auto loose = std::make_shared<SaveableItem>(*ItemDatabase::Default()->GetItemData("Pistol"), 1);
    player->EquipItem.Try(loose, true);
    RunFor(0.1f);
    EXPECT_FALSE(player->SwapItems.Try(rifle));
    EXPECT_EQ(player->EquippedItem.Get(), loose);
}

TEST_F(Manager, ArmsChangeNeedsTwoSetsAndWraps)
{
    Load();
    EXPECT_FALSE(player->ChangeArms.Try());
    // Three default-made sets are enough, as only the index is checked. Starting from 0, four
    // changes give 1, 2, 0, 1, so the fourth shows the cycle going on after the wrap.
    FirstPersonArms::SetDefault(std::make_shared<FirstPersonArms>(std::vector<FirstPersonArmsData>(3)));
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(player->ChangeArms.Try());
        seen.push_back(manager_->ArmsIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

// Selection ---------------------------------------------------------------------------------------

class Selection : public EquipmentTests::Fixture {
protected:
    void LoadWithSelection()
    {
        Input::Install();
        // Drops input left by an earlier test, so only the events sent here count.
        Input::Reset();
        Load();
        GameObject* go = GameObject::Find("Player");
        // Added after Load, so the frame run there passed without it; the step below gives it its
        // first one.
        selection = go->AddComponent<EquipmentSelection>();
        Step(1);
    }
    int Selected() const { return inventory_->GetContainerWithName("Holster")->SelectedSlot; }
    void Scroll(float value)
    {
        // The value stands for a single frame and is then zeroed, so one call is one scroll
        // movement. The wait keeps successive scrolls apart in time.
        player->ScrollValue.Set(value);
        Step(1);
        player->ScrollValue.Set(0.f);
        RunFor(0.35f);
    }
    void Press(KeyCode key, const std::string& text)
    {
        InputEvent down;
        down.kind = InputEvent::Kind::Key;
        down.key = key;
        down.down = true;
        InputEvent typed;
        typed.kind = InputEvent::Kind::Text;
        typed.text = text;
        // The key press and its character both arrive before the same frame, as they do from a
        // keyboard.
        Input::Inject(down);
        Input::Inject(typed);
        Step(1);
        // The release repeats the key with `down` cleared. Without it the key would stay held, and
        // pressing it again later would not be a new press.
        InputEvent up = down;
        up.down = false;
        Input::Inject(up);
        RunFor(0.35f);
    }
    EquipmentSelection* selection = nullptr;
};

TEST_F(Selection, ScrollingSkipsEmptySlotsAndWraps)
{
    LoadWithSelection();
    EXPECT_EQ(Selected(), 0);
    std::vector<int> forward;
    for (int i = 0; i < 4; ++i) {
        Scroll(0.5f);
        forward.push_back(Selected());
    }
    EXPECT_EQ(forward, (std::vector<int>{1, 3, 0, 1})) << "slot 2 is empty";
    Scroll(-0.5f);
    EXPECT_EQ(Selected(), 0);
    Scroll(-0.5f);
    EXPECT_EQ(Selected(), 3) << "backward from the first slot wraps to the last";
    // Scrolling changes the selected slot first; the wait gives the equipped item time to follow.
    RunFor(1.f);
    EXPECT_EQ(player->EquippedItem.Get(), HolsterItem(3));
}

TEST_F(Selection, AnEmptyHolsterSelectsNothingByScrolling)
{
    // With no filled slot to find, the search must end by itself and leave the index at 0.
    holster = Json::array({Empty(), Empty()});
    LoadWithSelection();
    Scroll(0.5f);
    EXPECT_EQ(selection->CurrentScrollIndex(), 0);
    EXPECT_EQ(player->EquippedItem.Get(), nullptr);
}

TEST_F(Selection, NumberKeysSelectClampedSlots)
{
    LoadWithSelection();
    struct Case {
        KeyCode key;
        const char* text;
        int slot;
    } cases[] = {{KeyCode::Alpha2, "2", 1}, {KeyCode::Alpha9, "9", 3}, {KeyCode::Alpha0, "0", 0}, {KeyCode::Alpha4, "4", 3}};
    for (const auto& c : cases) {
        Press(c.key, c.text);
        EXPECT_EQ(Selected(), c.slot) << c.text;
    }
    // The last case left slot 3 selected, so a "2" that got through would show as slot 1.
    player->Healing.ForceStart();
    Press(KeyCode::Alpha2, "2");
    EXPECT_EQ(Selected(), 3) << "no selection while healing";
}

} // namespace
