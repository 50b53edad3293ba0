/*
 * Checks how the first-person camera turns player activity and blasts into view motion: head bob,
 * jump, landing and hit kicks, and shakes. Load builds a player with the camera on a child object;
 * tests start activities, set values or send messages on the player, then step the clock. Results
 * are read from the camera's separate springs, its fade multipliers and its count of running
 * shakes. Blasts arrive through the shared event of ShakeManager, which outlives a single camera,
 * so a destroyed camera has to leave it.
 */
#include "support/Headless.h"

#include "framework/camera/FirstPersonCamera.h"
#include "framework/camera/ShakeManager.h"
#include "framework/core/Player.h"
#include "platform/math/Random.h"
#include "platform/scene/Transform.h"
#include "platform/settings/SettingsStore.h"

#include <unistd.h>

#include <filesystem>

#include <cmath>

using namespace Platform;
using namespace Ordvane;
using Json = nlohmann::json;

namespace {

// A player without a motor (the test drives its activities and values) and its camera child.
class FirstPersonCameraTest : public TestSupport::HeadlessTest {
protected:
    // The first argument holds the camera's own settings; type and player reference are added
    // here. The second holds further top-level scene objects. The function returns void because
    // the ASSERT macros leave it with a plain return.
    void Load(Json camera = Json::object(), Json extra = Json::array())
    {
        camera["type"] = "FirstPersonCamera";
        camera["m_Player"] = {{"ref", "player"}};
        Json objects = Json::array({{{"name", "Player"},
                                     {"id", "player"},
                                     {"components", {{{"type", "Player"}}}},
                                     {"children", {{{"name", "View"}, {"position", {0, 1.6, 0}}, {"components", {camera}}}}}}});
        for (const Json& e : extra)
            objects.push_back(e);
        // Reset just before loading, so that the assertion below judges this scene only.
        Log::ResetCounts();
        SceneLoader::Load(*SceneManager::GetActiveScene(), Json{{"objects", objects}}, "camera-test.json");
        ASSERT_EQ(Log::ErrorCount(), 0);
        player = GameObject::Find("Player")->GetComponent<Player>();
        cam = GameObject::Find("View")->GetComponent<FirstPersonCamera>();
        ASSERT_TRUE(player && cam);
        // No health component exists here to accept a change, so this tryer accepts all of them
        // and lets Try succeed in the hit test.
        player->ChangeHealth.SetTryer([](const HealthEventData&) { return true; });
        // A fixed seed makes the random kick directions and shake phases the same on each run.
        Random::Seed(11);
    }
    // Walks: Walk active, forward input, the step cycle advancing 0.5 per second.
    void Walk(float seconds)
    {
        // Adding 0.5 rounds to the nearest step count. Plain truncation could lose a step when the
        // float quotient lands just below a whole number: 1.2 s must give 60 steps, not 59.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
            float c = player->MoveCycle.Get() + 0.01f;
            // Wraps by subtracting 1 instead of setting 0, which keeps the remainder and with it
            // an even pace.
            player->MoveCycle.Set(c >= 1.f ? c - 1.f : c);
            Step(1);
        }
    }
    void StartWalking()
    {
        player->Walk.ForceStart();
        player->MoveInput.Set({0.f, 1.f});
    }

    Player* player = nullptr;
    FirstPersonCamera* cam = nullptr;
};

TEST_F(FirstPersonCameraTest, BobFadesInWhileWalkingAndOutWithinOneSecondAfterStopping)
{
    Load();
    StartWalking();
    Walk(1.2f);
    // The fade takes one second, so after 1.2 s it is held at exactly 1.
    EXPECT_EQ(cam->FadeInBobMult(), 1.f);
    EXPECT_GT(Math::Magnitude(cam->PositionSpringHeadbob()->Velocity()), 0.f) << "the bob pushes its springs";

    player->Walk.ForceStop();
    player->MoveInput.Set({0.f, 0.f});
    Walk(0.5f);
    // The current bob is dropped at once on stopping, while its motion goes on fading out through
    // the other multiplier.
    EXPECT_EQ(cam->CurrentHeadbob(), nullptr);
    // The multiplier falls from 1 to 0 in one second, so half is left after 0.5 s. A frame changes
    // it by 0.02, so the tolerance allows one frame of difference.
    EXPECT_NEAR(cam->FadeOutBobMult(), 0.5f, 0.03f);
    Walk(0.52f);
    EXPECT_EQ(cam->FadeOutBobMult(), 0.f);
    EXPECT_EQ(cam->FadeInBobMult(), 0.f);
    // With both multipliers at zero nothing pushes the bob springs any more; the extra seconds
    // give them time to settle.
    Walk(3.f);
    EXPECT_LT(Math::Magnitude(cam->PositionSpringHeadbob()->State()), 1e-6f) << "the view settles at rest";
}

// The player's head bob and shake switch, off: walking and a blast leave the view still.
TEST_F(FirstPersonCameraTest, ViewMotionSwitchedOffStopsTheBobAndTheShakes)
{
    // The process id keeps test processes that run at the same time out of each other's settings.
    const auto dir = std::filesystem::temp_directory_path() / ("hh-viewmotion-" + std::to_string(::getpid()));
    SettingsStore::Open(dir);
    // Written before Load, so the switch is already off when the camera comes to life.
    SettingsStore::SetInt(FirstPersonCamera::kViewMotionKey, 0);
    Load({{"m_CamShakes", {{"ExplosionShake", {{"PositionAmplitude", {1, 1, 1}}, {"Duration", 2}}}}}});
    StartWalking();
    Walk(1.2f);
    EXPECT_EQ(Math::Magnitude(cam->PositionSpringHeadbob()->Velocity()), 0.f);
    // The blast is at the camera's own position, where a shake would be strongest, so a count of
    // zero cannot be due to distance.
    ShakeManager::ShakeEvent().Send(ShakeEventData(cam->transform()->position(), 10.f, 2.f, ShakeType::Explosion));
    EXPECT_EQ(cam->RunningShakes(), 0u);
    // The store is reached through static calls and is not tied to this fixture, so the key is
    // removed to keep the switch from staying off for later tests.
    SettingsStore::DeleteKey(FirstPersonCamera::kViewMotionKey);
    std::filesystem::remove_all(dir);
}

TEST_F(FirstPersonCameraTest, RunningCrossFadesFromTheWalkBob)
{
    Load({{"m_Headbobs", {{"RunHeadbob", {{"PosAmplitude", {0.7, 1.0, 0}}}}}}});
    StartWalking();
    Walk(1.2f);
    player->Run.ForceStart();
    player->Velocity.Set({0.f, 0.f, 0.3f}); // below the 0.2 m²/s² threshold: still walking
    Walk(0.1f);
    EXPECT_EQ(cam->FadeInBobMult(), 1.f);

    // The squared speed goes from 0.09 to 16 while Run is already active, so it is the threshold
    // that starts the change of bob here, not the activity.
    player->Velocity.Set({0.f, 0.f, 4.f});
    Walk(0.5f);
    // The two fades run side by side over one second: after 0.5 s one has risen from 0 and the
    // other has fallen from 1 to about a half.
    EXPECT_NEAR(cam->FadeInBobMult(), 0.5f, 0.03f) << "the run bob fades in";
    EXPECT_NEAR(cam->FadeOutBobMult(), 0.5f, 0.03f) << "while the walk bob fades out";
    Walk(0.52f);
    EXPECT_EQ(cam->FadeInBobMult(), 1.f);
    EXPECT_EQ(cam->FadeOutBobMult(), 0.f);
}

TEST_F(FirstPersonCameraTest, JumpKicksTheViewAndHoldsTheBobOffForOneSecond)
{
    Load({{"m_JumpForce", {{"PosForce", {{"Force", {0, 0.02, 0}}, {"Distribution", 4}}}}}});
    StartWalking();
    Walk(1.2f);
    player->Jump.ForceStart();
    // Read without stepping the clock: the jump clears the bob from within ForceStart.
    EXPECT_EQ(cam->FadeInBobMult(), 0.f);
    // The first of the four parts is applied when the force is added, which leaves three pending.
    EXPECT_EQ(cam->PositionSpringForce()->PendingSteps(), 3) << "spread over four steps";
    // 48 steps, just short of the second. The 0.3 s that follow end at about 1.26 s, when the bob
    // has begun to fade in again.
    Walk(0.96f);
    EXPECT_EQ(cam->FadeInBobMult(), 0.f) << "held off for one second";
    Walk(0.3f);
    EXPECT_GT(cam->FadeInBobMult(), 0.f);
}

TEST_F(FirstPersonCameraTest, LandingKickScalesBetweenTheRangeEnds)
{
    Load({{"m_FallImpact",
           {{"FallImpactRange", {4, 12}}, {"PosForce", {{"Force", {0, -0.3, 0}}}}, {"RotForce", {{"Force", {6, 0, 0}}}}}}});
    struct Case {
        float speed, k;
    };
    // k is the expected share of the full kick. Up to the lower end of 4 there is none; above it
    // the share is the speed over the upper end, so 6 gives 6 / 12 = 0.5, not the 0.25 of its
    // place between 4 and 12. From 12 on it stays at 1, and -12 shows that the sign does not
    // matter.
    for (const Case& c : {Case{3.f, 0.f}, Case{4.f, 0.f}, Case{6.f, 0.5f}, Case{12.f, 1.f}, Case{30.f, 1.f}, Case{-12.f, 1.f}}) {
        SCOPED_TRACE(c.speed);
        // Kicks add to the velocity, so without a reset each case would also measure the ones
        // before it.
        cam->PositionSpringForce()->Reset();
        cam->RotationSpringForce()->Reset();
        player->FallImpact.Send(c.speed);
        // For speed 6 this expects -0.3 × 0.5 = -0.15 here and 6 × 0.5 = 3 for the rotation.
        EXPECT_NEAR(cam->PositionSpringForce()->Velocity().y, -0.3f * c.k, 1e-6f);
        EXPECT_NEAR(cam->RotationSpringForce()->Velocity().x, 6.f * c.k, 1e-5f);
    }
}

TEST_F(FirstPersonCameraTest, HitsAboveEightKickAlongTheHitOrAtRandom)
{
    Load({{"m_GettingHitForce", {{"PosForce", 2.0}, {"RotForce", 3.0}}}});
    struct Case {
        const char* what;
        float delta;
        Vector3 direction;
        bool kicks;
    };
    const Case cases[] = {
        {"8 damage is no kick", -8.f, {1, 0, 0}, false},
        {"healing is no kick", 20.f, {1, 0, 0}, false},
        {"just above 8 kicks", -8.01f, {1, 0, 0}, true},
        {"along the hit direction", -80.f, {2, 0, 0}, true},
        {"a fall has no direction: random", -40.f, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam->PositionSpringForce()->Reset();
        cam->RotationSpringForce()->Reset();
        player->ChangeHealth.Try(HealthEventData(c.delta, Vector3(0.f), c.direction, 0.f));
        const Vector3 pos = cam->PositionSpringForce()->Velocity();
        const Vector3 rot = cam->RotationSpringForce()->Velocity();
        if (!c.kicks) {
            // A sum of squared lengths is zero only when both vectors are, so one check covers the
            // two springs.
            EXPECT_EQ(Math::SqrMagnitude(pos) + Math::SqrMagnitude(rot), 0.f);
            continue;
        }
        // The length is damage / 80 times PosForce: 40 damage gives 1 and 80 gives 2. The
        // direction {2, 0, 0} has length 2 and still yields 2, so only its heading counts.
        EXPECT_NEAR(Math::Magnitude(pos), std::fabs(c.delta / 80.f) * 2.f, 1e-5f);
        EXPECT_NEAR(Math::Magnitude(rot), 3.f, 1e-5f) << "the rotation kick is not scaled by damage";
        // Without a direction the heading is random, so only the lengths can be checked.
        if (Math::SqrMagnitude(c.direction) > 0.f)
            EXPECT_GT(pos.x, 0.f);
    }
}

TEST_F(FirstPersonCameraTest, ExplosionShakeFadesWithDistanceToNothingAtTheRadius)
{
    // One camera per distance from the blast at the origin; radius 10, event scale 2.
    Json shakes = {{"m_CamShakes", {{"ExplosionShake", {{"PositionAmplitude", {1, 1, 1}}, {"Duration", 2}}}}}};
    Json extra = Json::array();
    const float distances[] = {5.f, 10.f, 12.f};
    for (float d : distances) {
        Json c = shakes;
        c["type"] = "FirstPersonCamera";
        // These cameras have no m_Player and stand alone in the scene; they react to the shared
        // shake event all the same.
        extra.push_back({{"name", "Cam" + std::to_string(int(d))}, {"position", {d, 0, 0}}, {"components", {c}}});
    }
    Load(shakes, extra);
    // The view sits 1.6 m above the player, so lowering the player by that much puts the camera at
    // the origin, at distance 0.
    GameObject::Find("Player")->transform()->setPosition({0.f, -1.6f, 0.f}); // its camera at the blast
    ShakeManager::ShakeEvent().Send(ShakeEventData(Vector3(0.f), 10.f, 2.f, ShakeType::Explosion));
    ShakeManager::ShakeEvent().Send(ShakeEventData(Vector3(0.f), 0.f, 2.f, ShakeType::Explosion));
    auto* half = GameObject::Find("Cam5")->GetComponent<FirstPersonCamera>();
    EXPECT_EQ(cam->RunningShakes(), 1u) << "a blast of radius 0 shakes nothing";
    EXPECT_EQ(half->RunningShakes(), 1u);
    // At distance 10 the strength is 1 - 100 / 100 = 0, and no shake is started at all instead of
    // one with zero force.
    EXPECT_EQ(GameObject::Find("Cam10")->GetComponent<FirstPersonCamera>()->RunningShakes(), 0u);
    EXPECT_EQ(GameObject::Find("Cam12")->GetComponent<FirstPersonCamera>()->RunningShakes(), 0u);

    Step(1);
    const float full = Math::Magnitude(cam->PositionShakeSpring()->Velocity());
    EXPECT_GT(full, 0.f);
    // At distance 5 the strength is 1 - 25 / 100 = 0.75. Comparing the two cameras cancels the
    // amplitude, the decay and the event scale, which are the same for both.
    EXPECT_NEAR(Math::Magnitude(half->PositionShakeSpring()->Velocity()) / full, 0.75f, 1e-4f)
        << "1 − d²/r² at half the radius";

    // With only sin/cos forces one component can vanish; the magnitude is the event scale × |force|.
    RunFor(2.1f);
    EXPECT_EQ(cam->RunningShakes(), 0u) << "dropped after its end time";
}

TEST_F(FirstPersonCameraTest, SpringsOverrideThenAddEveryFrame)
{
    Load({{"m_CamShakes", {{"ExplosionShake", {{"PositionAmplitude", {0.5, 0.5, 0.5}}}}}}});
    cam->AddPositionForce({0.f, 0.01f, 0.f});
    cam->AddExplosionShake(1.f);
    StartWalking();
    Walk(0.3f);
    // The sum leaves out the view's starting height of 1.6: the springs replace the local position
    // from the scene instead of building on it.
    const Vector3 expected = cam->PositionSpringForce()->Position() + cam->PositionSpringHeadbob()->Position() +
                             cam->PositionShakeSpring()->Position() + cam->PositionRecoilSpring()->Position();
    const Vector3 actual = cam->transform()->localPosition();
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
    Step(1);
    EXPECT_NE(cam->transform()->localPosition(), actual) << "written again the next frame, not accumulated";
}

TEST_F(FirstPersonCameraTest, DeathShakesAndDestroyedCameraStopsListening)
{
    Load({{"m_CamShakes", {{"DeathShake", {{"RotationAmplitude", {1, 1, 1}}}}}}});
    player->Death.Send();
    EXPECT_EQ(cam->RunningShakes(), 1u);
    // Taken after loading, so the camera's own listener is included and must be the one missing
    // after the destroy.
    const size_t listeners = ShakeManager::ShakeEvent().ListenerCount();
    DestroyImmediate(cam->gameObject());
    EXPECT_EQ(ShakeManager::ShakeEvent().ListenerCount(), listeners - 1);
    // Nothing is compared after these sends. They would call into the destroyed camera if it were
    // still subscribed to the player or to the shared event.
    player->Death.Send();
    player->Jump.ForceStart();
    ShakeManager::ShakeEvent().Send(ShakeEventData(Vector3(0.f), 10.f, 1.f, ShakeType::Explosion));
}

} // namespace
