// The generated house carries the door, chest and key scripts on its named objects, and they
// work there: key doors swing into their rooms and free the doorway for the navigation mesh,
// chest lids lift, the drawer slides out, the main door opens onto the porch after three digits.
#include "InteractionFixture.h"

#include "game/interaction/ChestBox.h"
#include "game/interaction/ChestBoxNormal.h"
#include "game/interaction/ChestOfDrwers.h"
#include "game/interaction/DoorNormal.h"
#include "game/interaction/DoorSlider.h"
#include "game/interaction/KeyPickup.h"
#include "game/interaction/MainDoor.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/render/TextMesh.h"

namespace InteractionTests {
namespace {

// Runs the interaction scripts on the house template instead of hand-built objects. SetUp loads
// the house, adds the fixture's objects and switches the eye off; the tests then look objects up
// with Named, pass them to Use and compare world positions from ChildAt before and after the
// motion.
class HouseInteraction : public InteractionFixture {
protected:
    void SetUp() override
    {
        InteractionFixture::SetUp();
        // The navmesh settings are part of the scene because the key-door test queries the
        // walkable mesh on both sides of each doorway.
        const Json scene = Json::parse(R"({
            "settings": {"navmesh": {"agentRadius": 0.3, "agentHeight": 1.8, "agentClimb": 0.35, "agentSlope": 45,
                                     "cellSize": 0.1, "cellHeight": 0.05, "tileSize": 64}},
            "objects": [{"name": "House", "template": "templates/House.json"}]})");
        ASSERT_NE(SceneManager::LoadSceneFromJson(scene, "HouseInteraction", "house-interaction"), nullptr);
        Build();
        // With the eye inactive, its ray cannot replace the object that Use hands over with
        // whatever happens to lie ahead. This has to follow Build, after which eye is first used
        // here.
        eye->gameObject()->SetActive(false); // the tests remember objects by hand
    }
    // Matches the exact name and leaves out template objects, so the result holds placed objects
    // only. A key door is renamed when it opens and is no longer found as "DoorNormal", so callers
    // gather their doors first.
    static std::vector<GameObject*> Named(const std::string& name)
    {
        std::vector<GameObject*> out;
        for (GameObject* go : SceneManager::GetActiveScene()->AllObjects())
            if (go->name() == name && !SceneLoader::IsTemplate(go))
                out.push_back(go);
        return out;
    }
    // Gives the world position, so a child moves with a turning lid or door even if its local
    // position stays the same. The path must exist below the object.
    static Vector3 ChildAt(GameObject* go, const char* path) { return go->transform()->Find(path)->position(); }
};

TEST_F(HouseInteraction, EveryNamedObjectCarriesItsScript)
{
    EXPECT_EQ(Log::ErrorCount(), 0);
    for (GameObject* go : Named("DoorNormal")) {
        EXPECT_NE(go->GetComponent<HollowHouse::DoorNormal>(), nullptr);
        // A zero angle would let a door count as opened without its panel moving.
        EXPECT_NE(go->GetComponent<HollowHouse::DoorNormal>()->openAngle, 0.f);
    }
    EXPECT_NE(Named("Door_Slider")[0]->GetComponent<HollowHouse::DoorSlider>(), nullptr);
    EXPECT_NE(Named("MainDoor")[0]->GetComponent<HollowHouse::MainDoor>(), nullptr);
    EXPECT_NE(Named("Chest_Gold")[0]->GetComponent<HollowHouse::ChestBoxNormal>(), nullptr);
    EXPECT_NE(Named("ChestOfDrwers")[0]->GetComponent<HollowHouse::ChestOfDrwers>(), nullptr);
    // The template holds several chests with a digit each, so a reference that resolved to the
    // wrong copy would show another chest's number.
    for (GameObject* go : Named("Chest_Main")) {
        auto* chest = go->GetComponent<HollowHouse::ChestBox>();
        ASSERT_NE(chest, nullptr);
        ASSERT_TRUE(chest->numberTxt);
        EXPECT_EQ(chest->numberTxt->gameObject()->ParentObject(), go) << "its own digit, not another chest's";
        EXPECT_EQ(chest->numberTxt->text(), std::to_string(chest->randomNumber));
    }
    for (const char* name : {"DoorKey", "AccessCard", "SpecialKey"})
        for (GameObject* go : Named(name))
            EXPECT_NE(go->GetComponent<HollowHouse::KeyPickup>(), nullptr) << name;
}

TEST_F(HouseInteraction, KeyDoorsSwingIntoTheirRoomsAndFreeTheDoorway)
{
    const std::vector<GameObject*> doors = Named("DoorNormal");
    ASSERT_EQ(doors.size(), 5u);
    std::vector<Vector3> sides;
    // Each door gets exactly one key just before its use, so a count of 0 after the loop shows
    // that all five doors took theirs.
    for (GameObject* door : doors) {
        ui->UpdateDoorKeyCount(1);
        Use("DoorNormal", door);
        EXPECT_EQ(door->name(), "DoorNormalOpened");
    }
    EXPECT_EQ(gm->doorKeyCount, 0);
    // Covers the swing and the removal of the obstacles about a second after opening. The obstacle
    // changes are then applied to the mesh before the queries that depend on them.
    RunFor(1.5f);
    Navigation::ApplyObstacles();
    for (GameObject* door : doors) {
        const Vector3 panel = ChildAt(door, "Panel");
        SCOPED_TRACE(testing::Message() << "door at " << door->transform()->position().x << ", " << door->transform()->position().z);
        // The hall and the landing take x 6..10: every key door opens away from them.
        EXPECT_TRUE(panel.x < 5.9f || panel.x > 10.1f) << "panel at x " << panel.x;
        EXPECT_FALSE(door->GetComponent<NavMeshObstacle>()->enabled());
        // Either side of the doorway, 0.8 m off the wall line, are joined again.
        const Vector3 hinge = door->transform()->position();
        // The doorway runs along z from the hinge, and 0.55 m is half of a 1.1 m door: a hinge at
        // z = 4 gives 4.55.
        const float zMid = hinge.z + 0.55f;
        NavMeshHit a, b;
        // The search radius of 0.6 is smaller than the 0.8 m offset, so a sample stays at least
        // 0.2 m on its own side of the wall line. Both points therefore cannot land on the same
        // side and look connected by accident.
        ASSERT_TRUE(Navigation::SamplePosition({hinge.x - 0.8f, hinge.y, zMid}, 0.6f, a));
        ASSERT_TRUE(Navigation::SamplePosition({hinge.x + 0.8f, hinge.y, zMid}, 0.6f, b));
        EXPECT_TRUE(Navigation::IsConnected(a.position, b.position));
    }
}

TEST_F(HouseInteraction, ChestLidsLiftTheDrawerSlidesOutAndTheMainDoorOpensOntoThePorch)
{
    GameObject* chest = Named("Chest_Main")[0];
    GameObject* gold = Named("Chest_Gold")[0];
    const float lidY = ChildAt(chest, "Lid/LidPanel").y, goldY = ChildAt(gold, "Lid/LidPanel").y;
    // One key, which Chest_Main takes. Chest_Gold is used right after it with none left and still
    // has to open.
    gm->specialKeyCount = 1;
    Use("Chest_Main", chest);
    Use("Chest_Gold", gold);
    GameObject* drawers = Named("ChestOfDrwers")[0];
    const Vector3 drawer = ChildAt(drawers, "Drawer1");
    Use("Drawer1", drawers->transform()->Find("Drawer1")->gameObject());
    RunFor(1.2f);
    EXPECT_GT(ChildAt(chest, "Lid/LidPanel").y, lidY + 0.1f) << "the lid lifts (its centre 0.25 m from the hinge)";
    EXPECT_GT(ChildAt(gold, "Lid/LidPanel").y, goldY + 0.1f);
    // The distance shows how far the drawer moved but not which way, so the check on z follows.
    EXPECT_NEAR(Math::Magnitude(ChildAt(drawers, "Drawer1") - drawer), 0.3f, 1e-3f);
    EXPECT_LT(ChildAt(drawers, "Drawer1").z, drawer.z) << "out of the front (local -z; the chest is unturned)";

    GameObject* mainDoor = Named("MainDoor")[0];
    // The digits are handed over by name, so the chests that were never opened give theirs too.
    // Three distinct chests are needed, as a repeated digit is not counted.
    for (GameObject* c : Named("Chest_Main"))
        Use("chestBoxNumber", c);
    ASSERT_EQ(gm->collectedNumberCount, 3);
    Use("MainDoor", mainDoor);
    RunFor(2.f);
    EXPECT_LT(ChildAt(mainDoor, "Panel").z, -0.3f) << "opens outwards, onto the porch";
}

} // namespace
} // namespace InteractionTests
