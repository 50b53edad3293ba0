/*
 * Feeds the player's MoveCycleEnded and FallImpact messages to a footstep component and checks
 * which surface effect comes out and how loud. Load builds a small scene from JSON and adds a
 * RecordingFootsteps, whose PlayEffect override stores the call in `played` for the tests to read.
 * The `player` and `steps` pointers belong to the loaded scene, so after a tear-down they are
 * unusable until Load runs again.
 */
#include "framework/core/Player.h"
#include "framework/player/PlayerFootsteps.h"
#include "platform/physics/Physics.h"
#include "support/Headless.h"

#include <nlohmann/json.hpp>

using namespace Ordvane;
using namespace Platform;

namespace {

// Records the effects instead of asking the surface manager.
struct RecordingFootsteps : PlayerFootsteps {
    struct Played {
        SurfaceEffects effect;
        float volume;
    };
    std::vector<Played> played;
    // Three different volumes, so the recorded volume alone tells which gait was picked.
    void Configure() { m_WalkVolume = 0.5f, m_CrouchVolume = 0.25f, m_RunVolume = 1.f; }
    void PlayEffect(const RayHit& hit, SurfaceEffects effect, float volume) override
    {
        ASSERT_TRUE(hit);
        played.push_back({effect, volume});
    }
};

class Footsteps : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Physics::Install();
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Physics::Uninstall();
    }
    // A floor with its top at y = 0 and the player's feet at `feet`.
    void Load(Vector3 feet)
    {
        // The floor box is 1 m high and centred at y = -0.5, which puts its top at 0.
        nlohmann::json doc = {{"objects",
                               {{{"name", "Floor"}, {"position", {0, -0.5, 0}},
                                 {"components", {{{"type", "BoxCollider"}, {"m_Size", {2, 1, 10}}}}}},
                                {{"name", "Player"}, {"position", {feet.x, feet.y, feet.z}}, {"layer", 8},
                                 {"components", {{{"type", "Player"}}}}}}}};
        SceneManager::LoadSceneFromJson(doc, "Steps", "footsteps");
        player = GameObject::Find("Player")->GetComponent<Player>();
        steps = player->gameObject()->AddComponent<RecordingFootsteps>();
        steps->Configure();
        Step(2);
    }
    Player* player = nullptr;
    RecordingFootsteps* steps = nullptr;
};

TEST_F(Footsteps, GaitPicksTheEffectAndTheVolume)
{
    struct Case {
        const char* what;
        Vector3 velocity;
        bool run, crouch;
        size_t count;
        SurfaceEffects effect;
        float volume;
    } cases[] = {
        {"walking", {1.5f, 0, 0}, false, false, 1, SurfaceEffects::SoftFootstep, 0.5f},
        {"crouched", {1.f, 0, 0}, false, true, 1, SurfaceEffects::SoftFootstep, 0.25f},
        {"running", {4.f, 0, 0}, true, false, 1, SurfaceEffects::HardFootstep, 1.f},
        {"pushed slower than the square root of 0.1", {0.3f, 0, 0}, false, false, 0, {}, 0.f},
    };
    // Every case needs a fresh player and an empty `played`, so the fixture is set up and torn
    // down inside the loop as well as around the test by GoogleTest. In the last row 0.3 squared
    // is 0.09, under 0.1, so no step sounds.
    for (const auto& c : cases) {
        SetUp();
        Load({0.f, 0.08f, 0.f});
        player->Velocity.Set(c.velocity);
        if (c.run)
            player->Run.ForceStart();
        if (c.crouch)
            player->Crouch.ForceStart();
        player->MoveCycleEnded.Send();
        ASSERT_EQ(steps->played.size(), c.count) << c.what;
        if (c.count) {
            EXPECT_EQ(steps->played[0].effect, c.effect) << c.what;
            EXPECT_FLOAT_EQ(steps->played[0].volume, c.volume) << c.what;
        }
        TearDown();
    }
}

TEST_F(Footsteps, LandingAtTheThresholdPlaysAndNoGroundPlaysNothing)
{
    // With the feet at 0.08 the ray starts 0.18 m up and, being 0.2 m long, ends 0.02 m below the
    // floor's top.
    Load({0.f, 0.08f, 0.f});
    player->FallImpact.Send(2.9f);
    EXPECT_TRUE(steps->played.empty());
    player->FallImpact.Send(3.f);
    ASSERT_EQ(steps->played.size(), 1u);
    EXPECT_EQ(steps->played[0].effect, SurfaceEffects::FallImpact);
    EXPECT_FLOAT_EQ(steps->played[0].volume, 1.f);

    TearDown();
    SetUp();
    Load({0.f, 0.25f, 0.f}); // the ray starts 0.35 m above the floor and is 0.2 m long
    // Speed and impact are both high enough to sound on the ground, so the silence comes from the
    // ray's miss.
    player->Velocity.Set({2.f, 0, 0});
    player->MoveCycleEnded.Send();
    player->FallImpact.Send(10.f);
    EXPECT_TRUE(steps->played.empty()) << "the ground is out of the ray's reach";
}

} // namespace
