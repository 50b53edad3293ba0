/*
 * Checks the components that sit on the look root below a player: one eases the root's height for
 * crouching, the other keeps the look angles. Load builds a player turned 30 degrees with a child
 * 1.6 m up and pitched by -10, and puts the components under test on that child. The tests then
 * drive the player's Crouch activity or call the component, advance the clock and compare offsets,
 * angles and rotations.
 */
#include "support/Headless.h"

#include "framework/camera/MouseLook.h"
#include "framework/camera/RootHeightHandler.h"
#include "framework/core/Player.h"
#include "platform/scene/Transform.h"

using namespace Platform;
using namespace Ordvane;
using Json = nlohmann::json;

namespace {

class CameraRigTest : public TestSupport::HeadlessTest {
protected:
    // Takes a JSON array of components for LookRoot. One frame runs before it returns, so tests
    // see the components after their first update.
    void Load(Json rootComponents)
    {
        Json objects = Json::array({{{"name", "Player"},
                                     {"id", "player"},
                                     {"rotation", {0, 30, 0}},
                                     {"components", {{{"type", "Player"}}}},
                                     {"children",
                                      {{{"name", "LookRoot"},
                                        {"id", "root"},
                                        {"position", {0, 1.6, 0}},
                                        {"rotation", {-10, 0, 0}},
                                        {"components", rootComponents}}}}}});
        SceneLoader::Load(*SceneManager::GetActiveScene(), Json{{"objects", objects}}, "rig-test.json");
        player = GameObject::Find("Player")->GetComponent<Player>();
        root = GameObject::Find("LookRoot")->transform();
        Step(1);
    }
    // Both point into the loaded scene, which owns the objects; they are null until Load has run.
    Player* player = nullptr;
    Transform* root = nullptr;
};

TEST_F(CameraRigTest, CrouchEasesTheRootAndANewTransitionContinuesFromWhereItIs)
{
    Load({{{"type", "RootHeightHandler"}, {"m_CrouchOffset", -0.8}, {"m_CrouchEasing", {{"Function", 0}, {"Duration", 0.5}}}}});
    auto* h = root->gameObject()->GetComponent<RootHeightHandler>();
    player->Crouch.ForceStart();
    RunFor(0.6f);
    // The 0.6 s outlast the 0.5 s easing, so the full offset applies: 1.6 - 0.8 = 0.8.
    EXPECT_NEAR(root->localPosition().y, 0.8f, 1e-4f);
    EXPECT_EQ(root->localPosition().x, 0.f);

    player->Crouch.ForceStop();
    RunFor(0.26f); // about half way up (linear easing)
    const float mid = h->CurrentOffset();
    // Linear easing gives about -0.8 + 0.8 × 0.26 / 0.5 = -0.38; the wide bounds allow for a frame
    // more or less.
    EXPECT_GT(mid, -0.6f);
    EXPECT_LT(mid, -0.2f);
    player->Crouch.ForceStart();
    Step(1);
    // A restart from the standing end would leave the offset near -0.03 after one frame, above
    // mid, and fail here.
    EXPECT_LT(h->CurrentOffset(), mid) << "goes down again from the current offset";
    EXPECT_GT(h->CurrentOffset(), mid - 0.1f) << "no jump back to the standing end";
    RunFor(0.6f);
    EXPECT_NEAR(h->CurrentOffset(), -0.8f, 1e-4f);
}

TEST_F(CameraRigTest, MouseLookKeepsAnglesAndTurnsNothing)
{
    Load({{{"type", "MouseLook"}, {"m_LookRoot", {{"ref", "root"}}}, {"m_PlayerRoot", {{"ref", "player"}}}}});
    auto* look = root->gameObject()->GetComponent<MouseLook>();
    // The starting pitch comes from the look root and the yaw from the player, each from its
    // rotation in the scene.
    EXPECT_NEAR(look->LookAngles().x, -10.f, 1e-3f);
    EXPECT_NEAR(look->LookAngles().y, 30.f, 1e-3f);
    const Quaternion before = root->localRotation();
    // The first argument adds to the pitch and the second to the yaw: -10 + 2 = -8 and 30 - 3 =
    // 27.
    look->MoveCamera(2.f, -3.f);
    Step(1);
    EXPECT_NEAR(look->LookAngles().x, -8.f, 1e-3f);
    EXPECT_NEAR(look->LookAngles().y, 27.f, 1e-3f);
    EXPECT_EQ(look->LastMovement(), Vector2(0.f));
    EXPECT_EQ(root->localRotation(), before);
}

TEST_F(CameraRigTest, MouseLookWithoutLookRootDisablesItself)
{
    // Clears errors counted earlier, so the 1 expected below comes from this load alone.
    Log::ResetCounts();
    Load({{{"type", "MouseLook"}}});
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_FALSE(root->gameObject()->GetComponent<MouseLook>()->enabled());
}

} // namespace
