// Pickups counted once, special-key icons shown and hidden by index, a chest taking one key,
// digits in any order of chests and the main door at two versus three, and the drawers.
#include "InteractionFixture.h"

#include "game/interaction/ChestBox.h"
#include "game/interaction/ChestOfDrwers.h"
#include "game/interaction/MainDoor.h"
#include "platform/render/TextMesh.h"

#include <array>

namespace InteractionTests {
namespace {

using HollowHouse::ChestBox;

// Builds the JSON for a 0.2 m box at height 1.6, 1 m ahead in z. The caller picks x: at 0 the ray
// finds the box by itself, while the icon test lines its keys up from x = 10 and hands them over
// through Use.
Json Pickup(const char* name, double x, bool withScript)
{
    Json components = Json::array({{{"type", "BoxCollider"}, {"m_Size", {0.2, 0.2, 0.2}}}});
    if (withScript)
        components.push_back({{"type", "KeyPickup"}});
    return {{"name", name}, {"position", {x, 1.6, 1}}, {"components", components}};
}

// The number n goes into the digit's id as well as the position, so numberTxt of chest 1 refers to
// "digit1", its own child. With a shared id the reference could not tell the three digits apart.
Json Chest(int n)
{
    const std::string id = "digit" + std::to_string(n);
    return {{"name", "Chest_Main"},
            {"position", {3.0 * n, 0, 5}},
            {"components", {{{"type", "BoxCollider"}}, {{"type", "ChestBox"}, {"numberTxt", {{"ref", id}}}}}},
            {"children", {{{"name", "chestBoxNumber"}, {"id", id}, {"components", {{{"type", "TextMesh"}}}}}}}};
}

using Chests = InteractionFixture;

TEST_F(Chests, APickupIsCountedOnce)
{
    struct Row {
        const char* name;
        bool withScript; // without it the ray forgets the taken object at its next step
    };
    for (const Row& row : {Row{"DoorKey", true}, Row{"AccessCard", true}, Row{"SpecialKey", true}, Row{"DoorKey", false},
                           Row{"SpecialKey", false}}) {
        SCOPED_TRACE(std::string(row.name) + (row.withScript ? " with" : " without") + " its pickup script");
        // The rows share one test body, so each builds its own fixture state by hand. googletest
        // has already run SetUp before the body, which means the first pass runs it a second time
        // with no TearDown in between.
        SetUp();
        Build(Json::array({Pickup(row.name, 0, row.withScript)}));
        GameObject* item = GameObject::Find(row.name);
        // Reads the counter from gm at the moment of the call, so the same lambda serves before
        // and after further presses. A name that is neither DoorKey nor AccessCard falls through
        // to the special-key count.
        auto count = [&] {
            const std::string n = row.name;
            return n == "DoorKey" ? gm->doorKeyCount : n == "AccessCard" ? gm->sliderDoorAccessCardCount : gm->specialKeyCount;
        };
        ASSERT_EQ(gm->interactionItemName, row.name);
        gm->CheckInteraction();
        EXPECT_EQ(count(), 1);
        EXPECT_FALSE(item->activeSelf());
        // With the script, one CheckInteraction has to clear the name, the item and the prompt at
        // once, which leaves an immediate second press nothing to count. The rows without it skip
        // this block because their object is forgotten only at the next step.
        if (row.withScript) {
            EXPECT_EQ(gm->interactionItemName, "");
            EXPECT_EQ(gm->currentItem.get(), nullptr);
            EXPECT_EQ(Prompt(), "");
            gm->CheckInteraction(); // the same frame, before the ray looks again
            EXPECT_EQ(count(), 1);
        }
        // Two more presses, each after a step, cover both kinds of row: by now the ray has looked
        // again, and the inactive object must not be counted a second time.
        Step();
        gm->CheckInteraction();
        Step();
        gm->CheckInteraction();
        EXPECT_EQ(count(), 1);
        // Among the three item names only the special key has icons, so one pickup shows exactly
        // one icon and the door key and access card show none.
        EXPECT_EQ(VisibleIcons(), std::string(row.name) == "SpecialKey" ? 1 : 0);
        TearDown();
    }
    // The loop ended with TearDown, and googletest will call TearDown once more after the body.
    // This call gives it a fixture to take down.
    SetUp();
}

TEST_F(Chests, SpecialKeyIconsFollowTheCountAndAnOpenChestTakesNoSecondKey)
{
    Build(Json::array({Chest(0), Chest(1), Chest(2), Pickup("SpecialKey", 10, true), Pickup("SpecialKey", 11, true),
                       Pickup("SpecialKey", 12, true), Pickup("SpecialKey", 13, true), Pickup("SpecialKey", 14, true)}),
          /*keyIcons=*/3);
    // The pointers are gathered once, before anything is used, so the table can come back to a
    // chest that is already open. The search order does not matter, as the keys are alike and the
    // chests differ only in place and digit.
    std::vector<GameObject*> keys, chests;
    for (GameObject* go : SceneManager::GetActiveScene()->AllObjects()) {
        if (go->name() == "SpecialKey")
            keys.push_back(go);
        if (go->name() == "Chest_Main")
            chests.push_back(go);
    }
    ASSERT_EQ(keys.size(), 5u); // the table below picks up five
    ASSERT_EQ(chests.size(), 3u);
    // Writes one character per icon in list order, so "110" means the first two are shown and the
    // third is hidden.
    auto icons = [&] {
        std::string s;
        for (const auto& k : ui->keys)
            s += k->activeSelf() ? '1' : '0';
        return s;
    };

    // Each step: what is used, then the count and the icons shown (index = count - 1).
    struct Step {
        char what; // k: pick up the next key, c<n>: open chest n
        int chest;
        int count;
        const char* icons;
    };
    size_t nextKey = 0;
    // Two keys are picked up and chest 0 takes one (2 to 1); using it again leaves 1. Three more
    // keys bring the count to 4 with the three icons still lit. Chest 1 takes the fourth key, so
    // the icons stay "111" at 3, and chest 2 then hides the last one at 2. The final row returns
    // to the open chest 1 and changes nothing. The chest field is unused in the 'k' rows.
    for (const Step& s : {Step{'k', 0, 1, "100"}, Step{'k', 0, 2, "110"}, Step{'c', 0, 1, "100"}, Step{'c', 0, 1, "100"},
                          Step{'k', 0, 2, "110"}, Step{'k', 0, 3, "111"}, Step{'k', 0, 4, "111"}, Step{'c', 1, 3, "111"},
                          Step{'c', 2, 2, "110"}, Step{'c', 1, 2, "110"}}) {
        SCOPED_TRACE(std::string(1, s.what) + std::to_string(s.chest) + " -> " + std::to_string(s.count));
        if (s.what == 'k')
            Use("SpecialKey", keys[nextKey++]);
        else
            Use("Chest_Main", chests[static_cast<size_t>(s.chest)]);
        EXPECT_EQ(gm->specialKeyCount, s.count);
        EXPECT_EQ(icons(), s.icons);
    }
    // The fourth key has no icon and its chest-side index lies past the list: warnings, no harm.
    EXPECT_GE(Log::WarningCount(), 2);
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(Chests, DigitsInAnyOrderOfChestsAndTheMainDoorAtTwoVersusThree)
{
    // The rows are rotations of each other, so each chest is visited first, second and third once.
    const std::array<std::array<int, 3>, 3> orders{{{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        SetUp();
        // An openTime of 0 lets the door's final angle be checked at the end without running the
        // clock for a swing.
        Build(Json::array({Chest(0), Chest(1), Chest(2),
                           {{"name", "MainDoor"}, {"components", {{{"type", "MainDoor"}, {"openAngle", 90}, {"openTime", 0}}}}}}));
        std::vector<ChestBox*> chests = FindObjectsOfType<ChestBox>();
        ASSERT_EQ(chests.size(), 3u);
        // The drawn digit is compared with its text first, because the next statement replaces it.
        // Random digits could be equal and would then hide a wrong order; 4, 5 and 6 cannot.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(chests[i]->numberTxt->text(), std::to_string(chests[i]->randomNumber)) << "the drawn digit shows inside";
            chests[i]->randomNumber = static_cast<int>(4 + i); // distinct, to tell the order
        }
        GameObject* door = GameObject::Find("MainDoor");
        auto* mainDoor = door->GetComponent<HollowHouse::MainDoor>();

        for (size_t k = 0; k < 3; ++k) {
            GameObject* chest = chests[static_cast<size_t>(order[k])]->gameObject();
            Use("chestBoxNumber", chest);
            Use("chestBoxNumber", chest); // the same digit twice counts once
            EXPECT_EQ(gm->collectedNumberCount, static_cast<int>(k + 1));
            EXPECT_FALSE(chests[static_cast<size_t>(order[k])]->numberTxt->gameObject()->activeSelf());
            // The door is tried after each digit, so the same door is refused at one and two
            // digits before it opens at three.
            Use("MainDoor", door);
            EXPECT_EQ(mainDoor->IsOpen(), k == 2) << "open after the third digit only";
        }
        // The slots follow the order of collection, not the order of the chests: for {2, 0, 1}
        // they must hold 6, 4 and 5.
        EXPECT_EQ(gm->firstNumber, 4 + order[0]);
        EXPECT_EQ(gm->secondNumber, 4 + order[1]);
        EXPECT_EQ(gm->thirdNumber, 4 + order[2]);
        EXPECT_EQ(ui->firstNumberTxt->text(), std::to_string(4 + order[0]));
        EXPECT_EQ(ui->secondNumberTxt->text(), std::to_string(4 + order[1]));
        EXPECT_EQ(ui->thirdNumberTxt->text(), std::to_string(4 + order[2]));
        EXPECT_NEAR(door->transform()->localEulerAngles().y, 90.f, 1e-3f);
        TearDown();
    }
    SetUp();
}

TEST_F(Chests, DrawersToggleOnTheChestAboveAndALoneDrawerDoesNothing)
{
    Json drawers = Json::array();
    // The drawers sit at heights 0.7, 0.4 and 0.1, with their fronts at local z = -0.2375, the
    // shut position that the checks below measure from.
    for (int i = 1; i <= 3; ++i)
        drawers.push_back({{"name", "Drawer" + std::to_string(i)}, {"position", {0, 1.0 - 0.3 * i, -0.2375}},
                           {"components", {{{"type", "BoxCollider"}, {"m_Size", {0.8, 0.25, 0.025}}}}}});
    // The second Drawer1 stands at the top of the scene with no parent. It shares its name with a
    // real drawer, so only the missing chest above it can make the difference.
    Build(Json::array({
        {{"name", "ChestOfDrwers"},
         {"position", {0, 0, 3}},
         {"components", {{{"type", "Animator"}, {"m_Controller", "animation/Drawers.controller.json"}}, {{"type", "ChestOfDrwers"}}}},
         {"children", drawers}},
        {{"name", "Drawer1"}, {"position", {5, 0, 5}}, {"components", {{{"type", "BoxCollider"}}}}},
    }));
    auto* chest = FindObjectOfType<HollowHouse::ChestOfDrwers>();
    // Looked up through the chest's own transform, since a search of the scene by name could
    // return the loose Drawer1.
    GameObject* d2 = chest->transform()->Find("Drawer2")->gameObject();
    GameObject* d1 = chest->transform()->Find("Drawer1")->gameObject();

    Use("Drawer2", d2);
    EXPECT_TRUE(chest->door2Open);
    // The drawer keeps its name when it opens, unlike a key door, so that a second use can shut it
    // again.
    EXPECT_EQ(Prompt(), "Drawer2");
    // Long enough for the slide to finish: -0.2375 - 0.3 = -0.5375.
    RunFor(0.6f);
    EXPECT_NEAR(d2->transform()->localPosition().z, -0.5375f, 1e-3f) << "slid 0.3 m out";
    EXPECT_NEAR(d1->transform()->localPosition().z, -0.2375f, 1e-4f) << "the others stay shut";
    Use("Drawer2", d2);
    EXPECT_FALSE(chest->door2Open);
    RunFor(0.6f);
    EXPECT_NEAR(d2->transform()->localPosition().z, -0.2375f, 1e-3f);

    GameObject* lone = nullptr;
    // The name alone matches two objects; comparing with d1 rules out the drawer inside the chest.
    for (GameObject* go : SceneManager::GetActiveScene()->AllObjects())
        if (go->name() == "Drawer1" && go != d1)
            lone = go;
    ASSERT_NE(lone, nullptr);
    Log::BeginCapture();
    Use("Drawer1", lone);
    const auto log = Log::EndCapture();
    EXPECT_FALSE(chest->door1Open) << "a drawer without a chest above it moves nothing";
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_FALSE(log.empty()) << "and says so in the log";
}

} // namespace
} // namespace InteractionTests
