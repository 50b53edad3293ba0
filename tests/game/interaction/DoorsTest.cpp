// Key doors with 0, 1 and 2 keys through the ray and the interact button: the swing, the
// collider, the rename, the key counter, the prompt and the obstacle taken away 1 s later; a door
// without an obstacle; closing again; the access-card door.
#include "InteractionFixture.h"

#include "game/interaction/DoorNormal.h"
#include "game/interaction/DoorSlider.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"

namespace InteractionTests {
namespace {

using HollowHouse::DoorNormal;
using HollowHouse::DoorSlider;

// A 1.1 m door hinged at x = -0.55, 1 m ahead of the eye, swinging 90 degrees over 1 s.
Json Door(bool obstacle)
{
    // The collider's centre is offset by 0.55 from the hinge at x = -0.55, so the shut panel is
    // centred on x = 0, straight ahead of the eye, and reaches 0.54 m to either side.
    Json components = Json::array({
        {{"type", "BoxCollider"}, {"m_Size", {1.08, 2.08, 0.05}}, {"m_Center", {0.55, 1.04, 0}}},
        {{"type", "DoorNormal"}, {"openAngle", -90}, {"openTime", 1}, {"playTime", 0.5}, {"animationObject", {{"ref", "scare"}}}},
    });
    if (obstacle)
        components.push_back({{"type", "NavMeshObstacle"}, {"m_Size", {1.1, 2.1, 0.4}}, {"m_Center", {0.55, 1.05, 0}}});
    // The Scare object's id is what animationObject refers to. Its Animator has no controller
    // here; Load supplies one after the build.
    return Json::array({
        {{"name", "DoorNormal"}, {"position", {-0.55, 0, 1}}, {"components", components}},
        {{"name", "Scare"}, {"id", "scare"}, {"components", {{{"type", "Animator"}}}}},
    });
}

class Doors : public InteractionFixture {
protected:
    GameObject* DoorObject() const { return door->gameObject(); }
    void Load(bool obstacle)
    {
        Build(Door(obstacle));
        door = FindObjectOfType<DoorNormal>();
        ASSERT_NE(door, nullptr);
        // The scene behind the door: a machine with only the "play" trigger, which stays set.
        auto scene = std::make_shared<AnimatorController>();
        // No state or transition here uses the trigger up, so a test can still read it well after
        // the moment it was set.
        scene->AddParameter("play", AnimatorParameterType::Trigger);
        scene->AddState(scene->AddLayer("Base Layer"), "Idle", nullptr);
        FindObjectOfType<Animator>()->setRuntimeAnimatorController(scene);
    }
    // Found again by each Load, because a rebuilt scene has a new door.
    DoorNormal* door = nullptr;
};

TEST_F(Doors, AKeyDoorWithNoneOneOrTwoKeys)
{
    for (int keys : {0, 1, 2}) {
        SCOPED_TRACE(keys);
        // Each key count needs a shut door and a fresh scene, so the fixture is rebuilt by hand on
        // each pass. The SetUp after the loop leaves a fixture for googletest's own TearDown.
        SetUp();
        Load(true);
        // The keys are handed out through the UI call alone; the checks on gm->doorKeyCount below
        // rely on that counter following it.
        ui->UpdateDoorKeyCount(keys);
        auto* obstacle = DoorObject()->GetComponent<NavMeshObstacle>();
        auto* box = DoorObject()->GetComponent<BoxCollider>();
        // Taken before the press, as the swing is measured as an angle from this rotation.
        const Quaternion rest = DoorObject()->transform()->rotation();

        ASSERT_EQ(gm->interactionItemName, "DoorNormal") << "the ray names the door ahead";
        ASSERT_EQ(Prompt(), "Use Key To Open");
        gm->CheckInteraction();
        // With 0 keys the name, collider, prompt and count stay as they were. With 2 keys the door
        // opens and one key is left, both in the counter and in the text.
        const bool opens = keys > 0;
        EXPECT_EQ(DoorObject()->name(), opens ? "DoorNormalOpened" : "DoorNormal");
        EXPECT_EQ(gm->doorKeyCount, opens ? keys - 1 : 0);
        EXPECT_EQ(ui->doorKeyCountTxt->text(), std::to_string(opens ? keys - 1 : keys));
        EXPECT_EQ(box->enabled(), !opens);
        EXPECT_EQ(gm->interactionItemName, opens ? "" : "DoorNormal");
        EXPECT_EQ(Prompt(), opens ? "" : "Use Key To Open");

        // 0.9 s and then 0.2 s more bracket the removal at 1 s: the obstacle is still on at 0.9
        // and off at 1.1. The playTime of 0.5 s has already passed at the first check.
        RunFor(0.9f);
        EXPECT_TRUE(obstacle->enabled()) << "the doorway stays carved for about a second";
        EXPECT_EQ(FindObjectOfType<Animator>()->IsTriggerSet("play"), opens) << "the scene behind plays after playTime";
        RunFor(0.2f);
        EXPECT_EQ(obstacle->enabled(), !opens);
        // Swung about the hinge by 90 degrees: the panel now points along the wall's normal.
        const Vector3 panel = DoorObject()->transform()->right();
        EXPECT_NEAR(Math::Angle(DoorObject()->transform()->rotation(), rest), opens ? 90.f : 0.f, 0.5f);
        // The angle above has no sign, so the direction is checked separately: an openAngle of -90
        // turns the panel's x axis from (1, 0, 0) to (0, 0, 1), away from the eye.
        if (opens)
            EXPECT_NEAR(panel.z, 1.f, 1e-3f) << "the panel swings away from the eye";
        EXPECT_EQ(gm->interactionItemName, opens ? "" : "DoorNormal") << "an open door is not named again";

        // Tried with the door open and, in the first pass, with no key at all; the count must not
        // fall below zero or lose a second key. For 2 keys it stays at 1.
        gm->CheckInteraction();
        EXPECT_EQ(gm->doorKeyCount, opens ? keys - 1 : 0) << "a second press spends nothing";
        TearDown();
    }
    SetUp();
}

TEST_F(Doors, ADoorWithoutAnObstacleOpensAndItsTimedRemovalDoesNothing)
{
    Load(false);
    ui->UpdateDoorKeyCount(1);
    gm->CheckInteraction();
    ASSERT_EQ(DoorObject()->name(), "DoorNormalOpened");
    // Runs past the 1 s mark so that the timed removal fires with no obstacle there; the direct
    // call then takes the same path once more.
    RunFor(1.5f);
    door->DisableNavMesh();
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_EQ(gm->doorKeyCount, 0);
}

TEST_F(Doors, ClosingSwingsBackAndCarvesTheDoorwayAgain)
{
    Load(true);
    auto* obstacle = DoorObject()->GetComponent<NavMeshObstacle>();
    const Quaternion rest = DoorObject()->transform()->rotation();
    ui->UpdateDoorKeyCount(1);
    gm->CheckInteraction();
    // Half of the 1 s swing, so Close has to turn back a door that is still moving while its
    // removal is pending.
    RunFor(0.5f);
    door->Close(); // before the timed removal: it must not uncarve the shut door later
    // Ends 2 s after the press, well past the time at which the removal was due, so an obstacle
    // still enabled shows that closing called it off.
    RunFor(1.5f);
    EXPECT_TRUE(obstacle->enabled());
    EXPECT_TRUE(DoorObject()->GetComponent<BoxCollider>()->enabled());
    EXPECT_NEAR(Math::Angle(DoorObject()->transform()->rotation(), rest), 0.f, 0.5f);
}

TEST_F(Doors, TheAccessCardDoorTakesOneCardAndSlidesIntoTheWall)
{
    // The panel is centred on x = 0 and 1.1 m wide, and openOffset moves it by that same width,
    // which clears the opening completely.
    Build(Json::array({{{"name", "Door_Slider"},
                        {"position", {0, 0, 1}},
                        {"components",
                         {{{"type", "BoxCollider"}, {"m_Size", {1.1, 2.08, 0.06}}, {"m_Center", {0, 1.04, 0}}},
                          {{"type", "DoorSlider"}, {"openOffset", {1.1, 0, 0}}, {"openTime", 1}}}}}}));
    GameObject* slider = GameObject::Find("Door_Slider");
    ASSERT_EQ(gm->interactionItemName, "Door_Slider");

    gm->CheckInteraction();
    EXPECT_EQ(Prompt(), "Door_Slider") << "without a card the raw name shows until the next step";
    EXPECT_TRUE(slider->GetComponent<BoxCollider>()->enabled());
    Step();
    EXPECT_EQ(Prompt(), "Use Access Card To Open Door");

    // Two cards rather than one: the card left over would be spent if the open door wrongly took
    // another at the end of the test.
    gm->sliderDoorAccessCardCount = 2;
    gm->CheckInteraction();
    EXPECT_EQ(gm->sliderDoorAccessCardCount, 1);
    EXPECT_EQ(Prompt(), "");
    EXPECT_FALSE(slider->GetComponent<BoxCollider>()->enabled());
    RunFor(1.1f);
    EXPECT_NEAR(slider->transform()->position().x, 1.1f, 1e-3f);
    // The collider is off by now, so the ray cannot name the door; Use hands it over directly to
    // try the open door again.
    Use("Door_Slider", slider);
    EXPECT_EQ(gm->sliderDoorAccessCardCount, 1) << "an open door takes no second card";
}

} // namespace
} // namespace InteractionTests
