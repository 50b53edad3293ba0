/*
 * Runs the real player template and the MotorTest scene through whole frames, from JSON to the
 * moving capsule. The scene tests switch off the scene's own input component, skip the intro if
 * there is a GameManager, then set MoveInput and sample the player's position after each Step. A
 * win is seen only through the captured log.
 */
#include "MovementFixture.h"
#include "framework/flow/GameManager.h"
#include "framework/player/PlayerInput_PC.h"
#include "platform/resources/Resources.h"

using namespace Platform;
using namespace Ordvane;

namespace {

class MotorLevel : public MotorTests::MotorTest {};

TEST_F(MotorLevel, ThePlayerTemplateHasTheDocumentedRig)
{
    GameObject* tpl = SceneLoader::LoadTemplate("templates/Player.json");
    ASSERT_NE(tpl, nullptr);
    // A non-null template is not enough: the load must also have logged no error.
    ASSERT_EQ(Log::ErrorCount(), 0);
    GameObject* go = Instantiate(tpl, Vector3(0.f), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(go->name(), "Player");
    EXPECT_TRUE(go->CompareTag("Player"));
    ASSERT_NE(go->GetComponent<Player>(), nullptr);
    auto* cc = go->GetComponent<CharacterController>();
    ASSERT_NE(cc, nullptr);
    EXPECT_FLOAT_EQ(cc->height(), 1.8f);
    EXPECT_FLOAT_EQ(cc->radius(), 0.35f);
    // Half of the 1.8 m height, so the capsule's bottom sits at the object's origin, where the
    // feet are.
    EXPECT_EQ(cc->center(), Vector3(0, 0.9f, 0));
    auto* motor = go->GetComponent<PlayerMovement>();
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->Controller(), cc) << "the copy's reference points at its own capsule";
    EXPECT_FLOAT_EQ(motor->DefaultHeight(), 1.8f);

    for (const char* path : {"LookRoot", "LookRoot/FirstPersonCamera", "LookRoot/FirstPersonCamera/Equipment", "LookRoot/Head"}) {
        SCOPED_TRACE(path);
        Transform* t = go->transform()->Find(path);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->gameObject()->layer(), 8);
    }
    EXPECT_EQ(go->layer(), 8);
    EXPECT_FLOAT_EQ(go->transform()->Find("LookRoot")->localPosition().y, 1.6f) << "eye height";
}

TEST_F(MotorLevel, PitchOnTheLookRootNeverTiltsTheMovement)
{
    Load();
    ASSERT_TRUE(Settle());
    player->MoveInput.Set({0, 1});
    RunFor(0.2f);
    // The pitch goes on the child alone and the body stays level. If the walk followed the look
    // direction, about cos 80 = 0.17 of it would be left along z and the rest would point upward.
    body->Find("LookRoot")->setLocalEulerAngles({-80, 0, 0}); // looking almost straight up
    const Vector3 start = body->position();
    RunFor(1.f);
    const Vector3 moved = body->position() - start;
    EXPECT_GT(moved.z, 1.f);
    EXPECT_NEAR(moved.y, 0.f, 1e-3f);
    EXPECT_NEAR(moved.x, 0.f, 1e-3f);
    EXPECT_NEAR(player->Velocity.Get().y, 0.f, 1e-3f);
}

TEST_F(MotorLevel, WalkingForwardFromTheSpawnClimbsTheStepAndWinsAtTheExit)
{
    JsonResult level = Resources::LoadJson("scenes/MotorTest.json");
    ASSERT_TRUE(level.ok) << level.error;
    SceneManager::LoadSceneFromJson(level.json, "MotorTest", "scenes/MotorTest.json");
    ASSERT_EQ(Log::ErrorCount(), 0);
    GameObject* go = GameObject::FindWithTag("Player");
    ASSERT_NE(go, nullptr);
    auto* player = go->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    // The scene's own input would write the move each frame; the test gives it instead.
    go->GetComponent<PlayerInput_PC>()->setEnabled(false);

    // Past the opening story, which holds the player still.
    Step(1);
    if (GameManager* flow = GameManager::Instance())
        flow->SkipIntro();
    // Opened before the player moves, so a win in the very first frame would be seen too.
    Log::BeginCapture();
    player->MoveInput.Set({0, 1});
    float highest = 0.f;
    // Stands for "not won yet". If 500 frames pass without a win it stays at -100 and fails the
    // lower bound below.
    float wonAtZ = -100.f;
    for (int i = 0; i < 500 && wonAtZ < -99.f; ++i) {
        Step(1);
        highest = std::max(highest, go->transform()->position().y);
        if (Log::Contains("Game won", LogLevel::Message))
            wonAtZ = go->transform()->position().z;
    }
    Log::EndCapture();
    EXPECT_GT(highest, 0.2f) << "walked over the 0.2 m step";
    EXPECT_GT(wonAtZ, 4.5f) << "not before the exit: the trigger named otherwise does nothing";
    EXPECT_LT(wonAtZ, 6.5f);
}

} // namespace

namespace {

TEST_F(MotorLevel, TheRampIsClimbedAndItsSlopeIsTheSurfaceNormal)
{
    JsonResult level = Resources::LoadJson("scenes/MotorTest.json");
    ASSERT_TRUE(level.ok) << level.error;
    SceneManager::LoadSceneFromJson(level.json, "MotorTest", "scenes/MotorTest.json");
    GameObject* go = GameObject::FindWithTag("Player");
    ASSERT_NE(go, nullptr);
    // Moved before the first frame, so the walk starts in this lane and not at the spawn.
    go->transform()->setPosition({6, 0, -6}); // the ramp's lane; the ramp rises toward +z
    auto* player = go->GetComponent<Player>();
    auto* motor = go->GetComponent<PlayerMovement>();
    go->GetComponent<PlayerInput_PC>()->setEnabled(false); // the test gives the move
    if (GameManager* flow = GameManager::Instance())
        flow->SkipIntro();
    // Time to settle on the ground before the walk starts.
    Step(20);
    player->MoveInput.Set({0, 1});
    // An angle is never negative, so -1 marks the slope as not yet measured.
    float highest = 0.f, midwaySlope = -1.f;
    for (int i = 0; i < 200; ++i) {
        Step(1);
        const Vector3 p = go->transform()->position();
        highest = std::max(highest, p.y);
        // Takes one sample, in the first grounded frame past z = 0; off the ground the normal need
        // not be the ramp's.
        if (midwaySlope < 0.f && p.z > 0.f && motor->IsGrounded())
            midwaySlope = Math::Angle(motor->SurfaceNormal(), Math::Up());
    }
    // At 15 degrees, 1.3 m of height takes 1.3 / tan 15 = about 4.9 m of forward travel.
    EXPECT_GT(highest, 1.3f) << "up the 15 degree ramp";
    EXPECT_NEAR(midwaySlope, 15.f, 0.5f);
}

} // namespace
