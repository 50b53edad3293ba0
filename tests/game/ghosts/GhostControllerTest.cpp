// Ghosts: the distance rule with triggers fired only on a change, hits counted down to death
// whatever the damage, the grenade reach, the kill from the attack clip's event with the
// weapons put back and the warp home 3 s later, a dead ghost that neither strikes nor goes home,
// a kill without "Weapons", the shroud that moves with each clip, and --no-ghosts.
#include "GhostFixture.h"

#include "framework/core/GameOptions.h"
#include "framework/damage/HitBoxEnemy.h"
#include "platform/app/Application.h"
#include "platform/physics/Collider.h"

namespace GhostTests {
namespace {

using HollowHouse::GhostController;
using Ordvane::HealthEventData;
using Ordvane::GameOptions;
using Ordvane::HitBoxEnemy;

class Ghosts : public GhostFixture {
protected:
    HitBoxEnemy* Hitbox(const char* part) const
    {
        return ghostController->transform()->FindDeepChild(part)->gameObject()->GetComponent<HitBoxEnemy>();
    }
    Vector3 Post() const { return ghostController->initialPosition->transform()->position(); }
    static float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(Ghosts, DistanceDecidesTheStateAndTriggersFireOnlyOnAChange)
{
    Load({{"distanceToChase", 10}, {"distanceToAttack", 2}});
    agent->setSpeed(0.f); // the ghost keeps its place, so each distance holds
    ASSERT_EQ(State(), "idle");
    EXPECT_EQ(ghostController->initialPosition->name(), "Ghost Position");

    struct Row { float distance; const char* state; bool stopped; };
    for (const Row& row : {Row{10.01f, "idle", false}, Row{10.0f, "run", false}, Row{2.0f, "attack", true},
                           Row{2.01f, "run", false}, Row{10.01f, "idle", false}}) {
        SCOPED_TRACE(row.distance);
        PlacePlayerAt(row.distance);
        Step();
        EXPECT_EQ(State(), row.state);
        EXPECT_EQ(agent->isStopped(), row.stopped);
        if (std::string(row.state) == "run")
            EXPECT_LT(Flat(agent->destination(), player->transform()->position()), 0.2f);
        Step(20); // through the cross-fade and beyond: nothing is fired again
        EXPECT_EQ(State(), row.state);
        for (const char* trigger : {"idle", "run", "attack", "death"})
            EXPECT_FALSE(animator->IsTriggerSet(trigger)) << trigger << " left set: fired again";
    }
    EXPECT_EQ(player->Health.Get(), 100.f);
}

TEST_F(Ghosts, EachHitCostsItsMultiplierWhateverTheDamageAndZeroKills)
{
    Load({{"health", 3}});
    HitBoxEnemy* torso = Hitbox("Torso");
    HitBoxEnemy* head = Hitbox("Head");
    ASSERT_TRUE(torso && head);
    EXPECT_EQ(torso->Owner(), ghostController);

    Log::BeginCapture();
    torso->TakeDamage(HealthEventData(-500.f));
    torso->TakeDamage(HealthEventData(-0.1f));
    EXPECT_FALSE(ghostController->deathState) << "two hits of three, however hard";
    torso->setEnabled(false);
    torso->TakeDamage(HealthEventData(-10.f));
    EXPECT_FALSE(ghostController->deathState) << "a disabled hitbox takes nothing";
    head->TakeDamage(HealthEventData(-1.f)); // the head costs 2
    const auto log = Log::EndCapture();
    EXPECT_TRUE(ghostController->deathState);
    EXPECT_EQ(ghostController->health, -1.f);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].text, "hit in 2");
    EXPECT_EQ(log[2].text, "hit in -1");
    EXPECT_TRUE(agent->isStopped());

    // Dead is final: a second Death changes nothing and the player can walk right up to it.
    ghostController->Death();
    PlacePlayerAt(1.f);
    RunFor(2.f);
    EXPECT_EQ(State(), "death");
    EXPECT_FALSE(animator->IsTriggerSet("death"));
    EXPECT_EQ(player->Health.Get(), 100.f);
}

TEST_F(Ghosts, AGrenadeKillsWithinItsReach)
{
    Load(Json::object());
    struct Row { float metres; bool dies; };
    for (const Row& row : {Row{4.f, false}, Row{3.5f, true}}) {
        ghostController->distanceFromGrenade = row.metres * row.metres; // what the explosion stores
        Log::BeginCapture();
        ghostController->GrenadeDeath();
        const auto log = Log::EndCapture();
        EXPECT_EQ(ghostController->deathState, row.dies) << row.metres;
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0].text, row.dies ? "Distancefrom grenade12.25" : "Distancefrom grenade16");
    }
    Step();
    EXPECT_EQ(State(), "death");
}

TEST_F(Ghosts, TheAttackClipKillsTheWeaponsReturnAndTheGhostIsHomeThreeSecondsLater)
{
    Load({{"distanceToChase", 9}, {"distanceToAttack", 1.6}}, Json::array({WeaponsObject(3)}));
    auto* weapons = GameObject::Find("Weapons")->GetComponent<HollowHouse::RandomObjectInstantiate>();
    ASSERT_EQ(weapons->allWeapons.size(), 3u);
    weapons->allWeapons[1]->SetActive(false); // picked up
    player->transform()->setPosition({5.f, 0.f, 0.f});
    const Vector3 post = Post();

    ASSERT_TRUE(StepUntil([&] { return player->Health.Get() == 0.f; }, 6.f)) << "the ghost never struck";
    EXPECT_LE(Flat(ghostController->transform()->position(), player->transform()->position()), 1.65f);
    EXPECT_TRUE(weapons->allWeapons[1]->activeSelf()) << "a kill puts the weapons back";
    EXPECT_TRUE(ghostController->IsInvoking("ChangeDestination"));

    // The player is dead: the ghost leaves the body at once and walks home, and is warped to its
    // post 3 s after the blow if it is not there yet.
    const float killedAt = Time::time();
    const float fromPost = Flat(ghostController->transform()->position(), post);
    RunFor(1.f);
    EXPECT_LT(Flat(ghostController->transform()->position(), post), fromPost - 1.f) << "stays by the body";
    EXPECT_EQ(State(), "idle");
    ASSERT_TRUE(StepUntil([&] { return !ghostController->IsInvoking("ChangeDestination"); }, 2.5f));
    EXPECT_NEAR(Time::time() - killedAt, 3.f, 0.03f);
    EXPECT_LT(Flat(ghostController->transform()->position(), post), 0.05f);
}

// The shipped ghost's shroud below the waist (Figure/Torso/Skirt and its Hem, the rags hung from
// the skirt) is driven by every clip: it sways near plumb in the idle, hangs from the chase's
// forward lean nearer plumb than the body and trails it a little (its lower end behind the waist),
// swings forward under the rearing before the strike and trails the blow; every path the clips
// name resolves on the template. Angles are the part's down axis against the plumb line in the
// ghost's forward plane, degrees, positive with the lower end behind.
TEST_F(Ghosts, TheShroudSwaysInTheIdleTrailsTheChaseAndSwingsWithTheStrike)
{
    Load({{"distanceToChase", 9}, {"distanceToAttack", 1.6}}, Json::array({WeaponsObject(3)}));
    agent->setSpeed(0.f); // the ghost keeps its place, so each distance holds
    Transform* figure = ghostController->transform()->Find("Figure");
    Transform* skirt = ghostController->transform()->Find("Figure/Torso/Skirt");
    ASSERT_NE(skirt, nullptr);
    Transform* hem = skirt->Find("Hem");
    ASSERT_NE(hem, nullptr);
    for (int n = 1; n <= 8; ++n)
        EXPECT_NE(skirt->Find("Tatter" + std::to_string(n)), nullptr) << "rag " << n << " hangs from the skirt";
    auto local = [](const Transform* t, int axis) {
        const float a = t->localEulerAngles()[axis];
        return a > 180.f ? a - 360.f : a;
    };
    auto trail = [&](const Transform* t) {
        const Vector3 down = t->TransformDirection({0.f, -1.f, 0.f});
        return std::atan2(-Math::Dot(down, ghostController->transform()->forward()), -down.y) * Math::Rad2Deg;
    };
    struct Range {
        float lo = 1e9f, hi = -1e9f;
        void Add(float v) { lo = std::min(lo, v), hi = std::max(hi, v); }
    };
    struct Sample {
        Range skirt, skirtZ, hem, hemLocal, lean;
    };
    auto sample = [&](const char* state, float distance, float seconds, Sample& out) {
        PlacePlayerAt(distance);
        ASSERT_TRUE(StepUntil([&] { return State() == state && !animator->IsInTransition(0); }, 1.f)) << state;
        for (int i = 0; i < static_cast<int>(seconds / 0.02f) && State() == state; ++i) {
            out.skirt.Add(trail(skirt));
            out.skirtZ.Add(local(skirt, 2));
            out.hem.Add(trail(hem));
            out.hemLocal.Add(local(hem, 0));
            out.lean.Add(trail(figure)); // the figure leans forward from its feet
            Step();
        }
    };
    Sample idle;
    sample("idle", 20.f, 3.f, idle);
    EXPECT_GT(idle.skirt.lo, -5.f);
    EXPECT_LT(idle.skirt.hi, 5.f) << "near plumb at rest";
    EXPECT_GT(idle.skirtZ.hi - idle.skirtZ.lo, 2.f) << "sways side to side";
    EXPECT_GT(idle.hemLocal.hi - idle.hemLocal.lo, 2.f) << "the hem moves on its own";

    Sample run;
    sample("run", 5.f, 0.8f, run);
    EXPECT_GT(run.skirt.lo, 3.f) << "trails the lean all through the loop";
    EXPECT_LT(run.skirt.hi, run.lean.lo) << "hangs nearer plumb than the body leans";
    EXPECT_GT(run.hem.hi, run.skirt.hi) << "the hem trails further at the end of its swing";
    EXPECT_GT(run.hem.hi - run.hem.lo, run.skirt.hi - run.skirt.lo) << "and flutters a beat behind";
    EXPECT_LT(run.hem.hi, 20.f);
    EXPECT_GT(run.skirt.hi - run.skirt.lo, 1.f) << "flutters";
    EXPECT_EQ(Log::WarningCount(), 0) << "every curve of the idle and the chase finds its object";

    Sample hit;
    sample("attack", 1.5f, 0.95f, hit);
    EXPECT_LT(hit.skirt.lo, 0.f) << "swings forward under the rearing";
    EXPECT_GT(hit.skirt.hi, 15.f) << "trails the blow";
    EXPECT_EQ(player->Health.Get(), 0.f) << "the strike still lands";
}

// The shipped ghost's hitboxes are a moving agent's body: the player's capsule never stands or
// steps on them (the controller's rule is tested with the physics).
TEST_F(Ghosts, TheGhostsHitboxesAreAMovingAgentsBody)
{
    Load({{"health", 100}});
    ASSERT_NE(ghostController, nullptr);
    Step();
    const auto colliders = ghostController->GetComponentsInChildren<Collider>(true);
    ASSERT_GE(colliders.size(), 4u);
    for (const Collider* c : colliders)
        EXPECT_TRUE(c->isMovingAgent()) << c->name();
    EXPECT_FALSE(GameObject::Find("Floor")->GetComponent<Collider>()->isMovingAgent());
}

// A respawned player gets respawnGrace seconds before any chase starts; then the rule holds.
TEST_F(Ghosts, NoChaseInTheGraceAfterARespawn)
{
    Load({{"distanceToChase", 9}, {"distanceToAttack", 1.6}, {"respawnGrace", 4}});
    agent->setSpeed(0.f);
    player->Health.Set(0.f);
    PlacePlayerAt(5.f);
    Step();
    EXPECT_EQ(State(), "idle") << "no hunt while the player is dead";
    player->Health.Set(100.f);
    player->Respawn.Send();
    RunFor(3.9f);
    EXPECT_EQ(State(), "idle");
    EXPECT_EQ(player->Health.Get(), 100.f);
    RunFor(0.3f);
    EXPECT_EQ(State(), "run");
}

TEST_F(Ghosts, ADeadGhostNeitherStrikesNorGoesHome)
{
    // Killed during its attack: the blow of the clip still playing out does nothing.
    Load({{"distanceToAttack", 1.6}});
    PlacePlayerAt(1.f);
    ASSERT_TRUE(StepUntil([&] {
        const AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo(0);
        return s.IsName("attack") && s.normalizedTime >= 0.7f;
    }, 2.f));
    ghostController->Death();
    RunFor(1.5f);
    EXPECT_EQ(player->Health.Get(), 100.f);
    Log::ResetCounts();
    ghostController->CallMethod("KillPlayer"); // as the event would
    EXPECT_EQ(player->Health.Get(), 100.f);
    EXPECT_FALSE(ghostController->IsInvoking("ChangeDestination"));
    EXPECT_EQ(Log::ErrorCount(), 0) << "nothing of the kill ran (no weapons looked for)";

}

TEST_F(Ghosts, DeathAfterAKillDropsTheReturnHome)
{
    Load({{"distanceToAttack", 1.6}});
    const Vector3 start = ghostController->transform()->position();
    ghostController->transform()->setPosition(start + Vector3(4.f, 0.f, 0.f)); // away from its post
    Step();
    PlacePlayerAt(1.f);
    Log::BeginCapture(); // no "Weapons" here: its error is expected
    ghostController->CallMethod("KillPlayer");
    Log::EndCapture();
    EXPECT_EQ(player->Health.Get(), 0.f);
    ghostController->Death();
    const Vector3 where = ghostController->transform()->position();
    RunFor(3.5f);
    EXPECT_LT(Flat(ghostController->transform()->position(), where), 0.01f) << "the dead stay where they fell";
    EXPECT_GT(Flat(ghostController->transform()->position(), Post()), 3.f);
    EXPECT_EQ(State(), "death");
}

TEST_F(Ghosts, AKillWithoutWeaponsIsLoggedAndStillKills)
{
    Load(Json::object());
    Log::BeginCapture();
    ghostController->KillPlayer();
    EXPECT_TRUE(Log::Contains("no object \"Weapons\"", LogLevel::Error));
    Log::EndCapture();
    EXPECT_EQ(player->Health.Get(), 0.f);
}

// --no-ghosts, as the executable's command line sets it.
class NoGhosts : public Ghosts {
protected:
    void SetUp() override
    {
        GameOptions options;
        const auto line = GameOptions::CommandLine(options);
        const char* argv[] = {"hollowhouse", "--no-ghosts"};
        ASSERT_TRUE(ParseCommandLine(2, argv, line).ok);
        GameOptions::Set(options);
        Ghosts::SetUp();
    }
    void TearDown() override
    {
        Ghosts::TearDown();
        GameOptions::Set({}); // the defaults again for the next test in this process
    }
};

TEST_F(NoGhosts, GhostsSwitchThemselvesOff)
{
    ASSERT_TRUE(GameOptions::Current().noGhosts);
    Log::BeginCapture();
    Load(Json::object());
    EXPECT_TRUE(Log::Contains("is off (--no-ghosts)", LogLevel::Message));
    Log::EndCapture();
    EXPECT_FALSE(ghostController->gameObject()->activeSelf());
    EXPECT_EQ(FindObjectOfType<GhostController>(), nullptr);
    PlacePlayerAt(1.f);
    RunFor(2.f);
    EXPECT_EQ(player->Health.Get(), 100.f);
}

} // namespace
} // namespace GhostTests
