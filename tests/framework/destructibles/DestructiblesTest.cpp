// Blasts, fire, breakables, barrels and debris on small headless scenes with physics.
#include "framework/core/LivingEntity.h"
#include "framework/destructibles/DebrisFader.h"
#include "framework/destructibles/DestructibleObject.h"
#include "framework/destructibles/Explosion.h"
#include "framework/destructibles/LingeringFire.h"
#include "framework/destructibles/WaterBarrel.h"
#include "framework/equipment/misc/LightEffect.h"
#include "framework/interactables/ItemPickup.h"
#include "framework/inventory/ItemDatabase.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "support/Headless.h"

#include <nlohmann/json.hpp>

#include <cmath>

using namespace Ordvane;
using Platform::GameObject;
using Platform::Vector3;
using Json = nlohmann::json;

namespace {

// Records every health change tried on the entity beside it (and approves it).
struct HealthLog : Platform::Behaviour {
    // One record per try in the order of the calls, with the delta as it was passed in.
    std::vector<HealthEventData> changes;
    // Looks up the entity right away, so a LivingEntity must already sit on the object when this
    // is added. Approving a change does not alter Health here, so a logged entity is not killed by
    // the damage it records.
    void Awake() override { GetComponent<LivingEntity>()->ChangeHealth.SetTryer(this, &HealthLog::Try); }
    bool Try(HealthEventData data)
    {
        changes.push_back(data);
        return true;
    }
    // Keeps the sign of the deltas: damage is negative, so tests negate the sum.
    float Total() const
    {
        float sum = 0.f;
        for (const auto& c : changes)
            sum += c.Delta;
        return sum;
    }
};

// A ghost stand-in: stores the blast distance, dies within the reach.
struct FakeGhost : Platform::Behaviour, IGrenadeTarget {
    // A squared distance cannot be negative, so -1 means that no blast has reported yet.
    float distanceSqr = -1.f;
    bool dead = false;
    Vector3 GrenadeTargetPosition() const override { return transform()->position(); }
    void SetDistanceFromGrenade(float d) override { distanceSqr = d; }
    // Judges by the distance stored before, so SetDistanceFromGrenade has to come first. Once dead
    // it stays dead, whatever a later blast says.
    void GrenadeDeath() override { dead = dead || WithinGrenadeReach(distanceSqr); }
};

class Destructibles : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // Drops templates kept from an earlier test, so each test reads its own.
        Platform::SceneLoader::ClearTemplates();
        Platform::Physics::Install();
    }
    void TearDown() override
    {
        // The scene is torn down while physics is still installed, in reverse of SetUp.
        HeadlessTest::TearDown();
        Platform::Physics::Uninstall();
        // Undoes the item database that Breakables installs; that fixture has no TearDown of its
        // own.
        ItemDatabase::ResetDefault();
    }
    void Load(Json objects) { Platform::SceneManager::LoadSceneFromJson({{"objects", objects}}, "Blast", "blast-test"); }

    // A living entity with a solid box at `position` whose health changes are logged.
    static Json Entity(const std::string& name, Vector3 position)
    {
        return {{"name", name}, {"position", {position.x, position.y, position.z}},
                {"components", Json::array({{{"type", "LivingEntity"}}, {{"type", "BoxCollider"}, {"m_Size", {0.2, 0.2, 0.2}}}})}};
    }
    // Adds the log to an entity that is already loaded, which provides the LivingEntity its Awake
    // asks for.
    static HealthLog* Log(const std::string& name) { return GameObject::Find(name)->AddComponent<HealthLog>(); }
    // Creates a blast at the origin of the active scene from the given fields, leaving the others
    // at their defaults. The load context is a temporary that lives until the end of the
    // statement, so it serves the creation and nothing after it.
    static Explosion* Blast(Json fields = Json::object())
    {
        fields["type"] = "Explosion";
        GameObject* go = Platform::SceneLoader::CreateObjects(*Platform::SceneManager::GetActiveScene(),
                                                              Json::array({{{"name", "Blast"}, {"components", {fields}}}}),
                                                              *std::make_unique<Platform::LoadContext>(), nullptr)[0];
        return go->GetComponent<Explosion>();
    }
};

TEST_F(Destructibles, ExplosionDamageFallsOffWithSquaredDistance)
{
    struct Row { const char* where; float metres; float damage; };
    // The share is 1 - d²/r²: 5 m of 10 gives 1 - 25/100, which is 75 of 100 damage. At 12 m the
    // formula would go negative, and the clamp holds it at 0.
    const Row rows[] = {{"centre", 0.f, 100.f}, {"half radius", 5.f, 75.f}, {"edge", 10.f, 0.f}, {"outside", 12.f, 0.f}};
    for (const Row& row : rows)
        EXPECT_NEAR(100.f * Explosion::FallOff(row.metres * row.metres, 10.f), row.damage, 1e-3f) << row.where;

    // The same table through a blast: each entity is tried once with the fall-off's share,
    // pointing away from the blast; the one outside the sphere is not touched.
    Json objects = Json::array();
    for (const Row& row : rows)
        objects.push_back(Entity(row.where, {row.metres, 0.f, 0.f}));
    Load(objects);
    std::vector<HealthLog*> logs;
    for (const Row& row : rows)
        logs.push_back(Log(row.where));
    Step(2);
    Blast({{"m_Radius", 10}, {"m_Damage", 100}})->Explode(nullptr);
    // The edge entity is included: its box of 0.2 m starts at 9.9 m and so touches the sphere, and
    // it is tried once with a damage of 0. The box at 12 m starts at 11.9 m and is left alone.
    for (size_t i = 0; i < 3; ++i) {
        // Fatal, because the following checks index the first change.
        ASSERT_EQ(logs[i]->changes.size(), 1u) << rows[i].where;
        EXPECT_NEAR(-logs[i]->changes[0].Delta, rows[i].damage, 1e-3f) << rows[i].where;
        EXPECT_EQ(logs[i]->changes[0].DamageType, DamageType::Generic);
    }
    EXPECT_EQ(logs[1]->changes[0].HitDirection, Vector3(1.f, 0.f, 0.f));
    EXPECT_EQ(logs[0]->changes[0].HitDirection, Vector3(0.f)); // at the centre: no direction
    EXPECT_TRUE(logs[3]->changes.empty());
}

TEST_F(Destructibles, ABodyWithSeveralCollidersIsPushedOnce)
{
    // Builds one rigid body whose colliders sit on child objects 0.3 m apart in height. The
    // children have no body of their own, so their colliders all belong to the parent's body.
    auto body = [](const std::string& name, float x, int colliders) {
        Json children = Json::array();
        for (int i = 0; i < colliders; ++i)
            children.push_back({{"name", "Part" + std::to_string(i)}, {"position", {0, 0.3 * i, 0}},
                                {"components", Json::array({{{"type", "BoxCollider"}, {"m_Size", {0.2, 0.2, 0.2}}}})}});
        return Json{{"name", name}, {"position", {x, 0, 0}},
                    {"components", Json::array({{{"type", "Rigidbody"}, {"m_Mass", 1}, {"m_UseGravity", false}}})},
                    {"children", children}};
    };
    // Both bodies stand 2 m from the blast on opposite sides and weigh the same, so the number of
    // colliders is the main difference between them. Without gravity their speed comes from the
    // push alone.
    Load(Json::array({body("One", 2.f, 1), body("Three", -2.f, 3)}));
    Step(2);
    Blast({{"m_Radius", 5}, {"m_Force", 10}})->Explode(nullptr);
    const float one = Platform::Math::Magnitude(GameObject::Find("One")->GetComponent<Platform::Rigidbody>()->velocity());
    const float three = Platform::Math::Magnitude(GameObject::Find("Three")->GetComponent<Platform::Rigidbody>()->velocity());
    EXPECT_GT(one, 0.f);
    // The factor of 1.5 leaves room for the taller stack catching the blast a little differently,
    // yet even a second push, at about twice the speed, would exceed it.
    EXPECT_LT(three, one * 1.5f); // three colliders, one push (three pushes would triple it)
}

TEST_F(Destructibles, GhostsWithinTheGrenadeReachDie)
{
    struct Row { float metres; bool dies; };
    // The reach is compared as a squared distance: 12.25 and just under 15 die, 16 survives.
    const Row rows[] = {{3.5f, true}, {std::sqrt(15.f) - 1e-4f, true}, {4.f, false}};
    Json objects = Json::array();
    // These objects carry no collider, so the blast has to find them as grenade targets and not
    // through a physics query.
    for (size_t i = 0; i < 3; ++i)
        objects.push_back({{"name", "Ghost" + std::to_string(i)}, {"position", {0, 0, rows[i].metres}}});
    Load(objects);
    std::vector<FakeGhost*> ghosts;
    for (size_t i = 0; i < 3; ++i)
        ghosts.push_back(GameObject::Find("Ghost" + std::to_string(i))->AddComponent<FakeGhost>());
    Step(1);
    Blast()->Explode(nullptr);
    for (size_t i = 0; i < 3; ++i) {
        // Holds for the survivor too: it is told its distance and left alive.
        EXPECT_NEAR(ghosts[i]->distanceSqr, rows[i].metres * rows[i].metres, 1e-3f);
        EXPECT_EQ(ghosts[i]->dead, rows[i].dies) << rows[i].metres;
    }
}

TEST_F(Destructibles, ABlastWithoutItsEffectStillHurtsAndWarnsOnce)
{
    Load(Json::array({Entity("Near", {1.f, 0.f, 0.f})}));
    HealthLog* log = Log("Near");
    Step(2);
    Explosion* blast = Blast();
    // Capturing starts after the blast is created, so warnings from loading it are not counted.
    Platform::Log::BeginCapture();
    blast->Explode(nullptr);
    // The same component explodes again: the warning is given once per component here, while the
    // damage is dealt both times.
    blast->Explode(nullptr);
    const auto lines = Platform::Log::EndCapture();
    int warnings = 0;
    for (const auto& line : lines)
        warnings += line.level == Platform::LogLevel::Warning ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(log->changes.size(), 2u);
}

TEST_F(Destructibles, AFireBurnsWhoStaysInsideThenDiesDown)
{
    Json fire = {{"name", "Fire"},
                 {"components", Json::array({{{"type", "SphereCollider"}, {"m_IsTrigger", true}, {"m_Radius", 1.0}},
                                             {{"type", "LingeringFire"}, {"m_LayerMask", 0}}})},
                 {"children", Json::array({{{"name", "Light"}, {"components", Json::array({{{"type", "Light"}}, {{"type", "LightEffect"}}})}}})}};
    // At 0.2 m from the centre the victim lies well inside the trigger's radius of 1 m.
    Json victim = Entity("Victim", {0.2f, 0.f, 0.f});
    // The fire has just a trigger collider, so the victim brings the rigid body; being kinematic,
    // it stays where it was put.
    victim["components"].push_back({{"type", "Rigidbody"}, {"m_IsKinematic", true}});
    Load(Json::array({fire, victim}));
    HealthLog* log = Log("Victim");
    auto* burning = GameObject::Find("Fire")->GetComponent<LingeringFire>();
    Step(2);
    burning->StartFire(); // warns: no particles, no sound
    auto* light = GameObject::Find("Fire")->transform()->Find("Light")->GetComponent<LightEffect>();
    EXPECT_TRUE(light->IsPlaying());
    RunFor(5.f);
    EXPECT_NEAR(-log->Total(), 100.f, 2.f); // 20 per second for 5 s
    // The fade falls from 20 per second to 0 over one second, an average of 10, which adds 10 to
    // the 100 so far. Running 1.2 s takes the fire past the end of the fade.
    RunFor(1.2f);
    EXPECT_NEAR(-log->Total(), 110.f, 2.f); // plus a linear fade to none over 1 s
    EXPECT_FALSE(burning->CanDamage());
    EXPECT_FALSE(light->IsPlaying()); // faded out with the fire
    // Compares the number of tries and not the total, so a burnt-out fire that went on trying a
    // damage of 0 would be noticed.
    const size_t after = log->changes.size();
    RunFor(1.f);
    EXPECT_EQ(log->changes.size(), after);
}

class Breakables : public Destructibles {
protected:
    void SetUp() override
    {
        Destructibles::SetUp();
        // Has to be in place before LoadCrate, whose pickup names the item "Rounds".
        ItemDatabase::SetDefault(ItemDatabase::FromJson(
            Json::parse(R"({"m_Categories": [{"m_Name": "Ammo", "m_Items": [{"m_Name": "Rounds", "m_StackSize": 50}]}]})"),
            "test items"));
    }
    // A crate with two planks, a loot list of two pickups of "Rounds" (one is drawn) and 50 %
    // bullet resistance.
    void LoadCrate()
    {
        // Inactive and outside the crate, so the original survives the crate and serves as the
        // source for copies. Both entries of the loot list refer to it, which makes the drawn item
        // the same whichever entry wins.
        Json loot = {{"name", "Loot"}, {"active", false}, {"id", "loot"},
                     {"components", Json::array({{{"type", "ItemPickup"}, {"m_Item", "Rounds"}}})}};
        // The lambda is called on the spot with 0, so plank holds the JSON of "Plank0" and not a
        // function; its id is the one the debris fragment refers to.
        Json plank = [](int i) {
            return Json{{"name", "Plank" + std::to_string(i)}, {"id", "plank" + std::to_string(i)}, {"position", {0.3 * i, 0, 0}},
                        {"components", Json::array({{{"type", "BoxCollider"}, {"m_Size", {0.2, 0.05, 0.5}}}, {{"type", "Rigidbody"}}})}};
        }(0);
        Json crate = {{"name", "Crate"}, {"position", {0, 1, 0}},
                      {"components", Json::array({{{"type", "DestructibleObject"},
                                                   {"m_DamageResistance", {{"m_BulletResistance", 0.5}}},
                                                   {"m_AllPossibleLoot", {{"m_Items", {{{"ref", "loot"}}, {{"ref", "loot"}}}}, {"m_Probabilities", {1, 1}}}},
                                                   {"m_DestroyedVersion", {{"ref", "broken"}}},
                                                   {"m_DebrisFragments", {{{"m_Piece", {{"ref", "plank0"}}}}}}}})},
                      {"children", Json::array({{{"name", "Broken"}, {"id", "broken"}, {"active", false}, {"children", {plank}}}})}};
        // The crate hangs under "Room" because its broken version moves to the crate's parent; the
        // tests look for it there afterwards.
        Load(Json::array({{{"name", "Room"}, {"children", {crate}}}, loot}));
        Step(2);
        crate_ = GameObject::Find("Room")->transform()->Find("Crate")->gameObject()->GetComponent<DestructibleObject>();
    }
    // Copies of the loot pickup (the inactive original in the scene not counted).
    static int LootCount()
    {
        // Starts at -1 to cancel the original, which the search finds because it includes inactive
        // objects. Copies are recognised by still being named "Loot".
        int n = -1;
        for (ItemPickup* p : Platform::FindObjectsOfType<ItemPickup>(true))
            n += p->gameObject()->name() == "Loot" ? 1 : 0;
        return n;
    }
    static HealthEventData Bullet(float damage)
    {
        // Takes a positive amount and negates it, since damage is a negative delta. The bullet
        // flies along +z and meets the crate from its -z side.
        return HealthEventData(-damage, DamageType::Bullet, Vector3(0.f, 1.f, -1.f), Vector3(0.f, 0.f, 1.f), 10.f);
    }
    DestructibleObject* crate_ = nullptr;
};

TEST_F(Breakables, BreaksOnTheFourthResistedBulletAndDropsLootOnce)
{
    LoadCrate();
    for (int hit = 1; hit <= 3; ++hit) {
        // Half of each 50 is resisted, so the health goes 75, 50, 25, and the fourth hit brings it
        // to exactly 0.
        crate_->TakeDamage(Bullet(50.f));
        EXPECT_FLOAT_EQ(crate_->CurrentHealth(), 100.f - 25.f * static_cast<float>(hit));
    }
    EXPECT_FALSE(crate_->Destroyed());
    crate_->TakeDamage(Bullet(50.f));
    EXPECT_TRUE(crate_->Destroyed());
    // More hits in the same frame (the crate goes at its end) break nothing more.
    crate_->TakeDamage(Bullet(50.f));
    crate_->TakeDamage(HealthEventData(30.f)); // healing counts as damage, and changes nothing now
    Step(1);
    // One copy despite the two extra hits: the loot is drawn on the breaking hit alone.
    EXPECT_EQ(LootCount(), 1);
    EXPECT_EQ(GameObject::Find("Crate"), nullptr);
    GameObject* broken = GameObject::Find("Room")->transform()->Find("Broken")->gameObject();
    EXPECT_TRUE(broken->activeInHierarchy()); // moved up to the crate's parent and shown
    Step(5);
    EXPECT_GT(Platform::Math::Magnitude(broken->transform()->Find("Plank0")->GetComponent<Platform::Rigidbody>()->velocity()), 0.f);
}

TEST_F(Destructibles, ABarrelLosesWaterAndMassDownToItsFloor)
{
    struct Row { float water; float withoutWater; float mass; };
    // The mass runs in a straight line between empty and full: 15 + (60 - 15) × 5/10 = 37.5. Rows
    // that would end at 0 or below come out at kMinMass, the smallest mass the body is given.
    const Row rows[] = {{10.f, 15.f, 60.f}, {5.f, 15.f, 37.5f}, {0.f, 15.f, 15.f}, {0.f, 0.f, WaterBarrel::kMinMass},
                        {-1.f, -5.f, WaterBarrel::kMinMass}};
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(WaterBarrel::MassAt(row.water, 10.f, 60.f, row.withoutWater), row.mass) << row.water;
    // A quantity of 0 invites a division by zero. The comparison also catches NaN, because any
    // ordering against NaN is false.
    EXPECT_GE(WaterBarrel::MassAt(5.f, 0.f, 60.f, 15.f), WaterBarrel::kMinMass); // authored quantity 0: clamped

    // Two leaks drain twice as fast; the body's mass follows the water down.
    Load(Json::array({{{"name", "Barrel"},
                       {"components", Json::array({{{"type", "BoxCollider"}, {"m_Size", {0.6, 0.9, 0.6}}},
                                                   {{"type", "Rigidbody"}, {"m_Mass", 60}, {"m_IsKinematic", true}},
                                                   {{"type", "WaterBarrel"}, {"m_MassWithoutWater", 0}}})}}}));
    auto* barrel = GameObject::Find("Barrel")->GetComponent<WaterBarrel>();
    auto* body = GameObject::Find("Barrel")->GetComponent<Platform::Rigidbody>();
    Step(2);
    const HealthEventData hit(-10.f, Vector3(0.3f, 0.5f, 0.f), Vector3(-1.f, 0.f, 0.f), 1.f);
    barrel->TakeDamage(hit);
    // One leak drains one unit per second, 10 to 9. With the second leak it is two per second, 9
    // to 7.
    RunFor(1.f);
    EXPECT_NEAR(barrel->CurrentWater(), 9.f, 0.05f);
    barrel->TakeDamage(hit);
    RunFor(1.f);
    EXPECT_NEAR(barrel->CurrentWater(), 7.f, 0.05f);
    // Five seconds at two per second would take 10 from the 7 left, so the exact 0 shows that the
    // water stops at empty.
    RunFor(5.f);
    EXPECT_FLOAT_EQ(barrel->CurrentWater(), 0.f);
    // The mass without water is authored as 0 here, so the empty barrel ends at the floor and not
    // at 0.
    EXPECT_FLOAT_EQ(body->mass(), WaterBarrel::kMinMass);
    barrel->TakeDamage(hit); // empty: no new leak
    EXPECT_EQ(barrel->LeakCount(), 2u);
}

TEST_F(Destructibles, DebrisGoesAfterItsFadeTime)
{
    Json piece = {{"name", "Piece"}, {"components", Json::array({{{"type", "MeshFilter"}, {"m_Primitive", "Box"}}, {{"type", "MeshRenderer"}}})}};
    Load(Json::array({{{"name", "Debris"}, {"components", Json::array({{{"type", "DebrisFader"}, {"m_FadeDuration", 1.0},
                                                                          {"m_FadeMaterial", {{"color", {1, 0, 0}}}}}})},
                       {"children", {piece}}},
                      {{"name", "Instant"}, {"components", Json::array({{{"type", "DebrisFader"}, {"m_FadeDuration", 0}}})}}}));
    Step(2);
    EXPECT_EQ(GameObject::Find("Instant"), nullptr); // no renderers: gone at once
    // The material's name marks it as a clone, so the fade works on a copy and not on the authored
    // fade material.
    auto* renderer = GameObject::Find("Debris")->transform()->Find("Piece")->GetComponent<Platform::MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial()->name, "Material - Clone");
    // With the two frames stepped before, this makes 0.84 s, short of the fade of 1 s; 0.3 s more
    // passes it.
    RunFor(0.8f);
    EXPECT_NE(GameObject::Find("Debris"), nullptr);
    RunFor(0.3f);
    EXPECT_EQ(GameObject::Find("Debris"), nullptr);
}

} // namespace

namespace {

// The house's explosive barrel as shipped: enough bullets set it off, its blast hurts who
// stands near, and its pieces are thrown clear.
TEST_F(Destructibles, TheShippedBarrelExplodesWhenShotThrough)
{
    // One metre thick and centred at -0.5, so its upper face lies at height 0, where the barrel
    // stands.
    Json floor = {{"name", "Floor"}, {"position", {0, -0.5, 0}},
                  {"components", Json::array({{{"type", "BoxCollider"}, {"m_Size", {20, 1, 20}}}})}};
    Load(Json::array({floor, {{"name", "Barrel"}, {"template", "templates/props/ExplosiveBarrel.json"}},
                      Entity("Bystander", {2.f, 0.5f, 0.f})}));
    HealthLog* log = Log("Bystander");
    Step(2);
    auto* barrel = GameObject::Find("Barrel")->GetComponent<DestructibleObject>();
    ASSERT_NE(barrel, nullptr);
    Platform::Log::BeginCapture();
    // Stops as soon as the barrel breaks and allows three shots at most, so the test fixes an
    // upper limit and not the exact number needed.
    for (int shot = 0; shot < 3 && !barrel->Destroyed(); ++shot)
        barrel->TakeDamage(HealthEventData(-15.f, DamageType::Bullet, Vector3(0.f, 0.5f, -0.3f), Vector3(0.f, 0.f, 1.f), 5.f));
    // The frames run while still capturing, so a blast set off a frame or so after the last shot
    // is logged as well.
    Step(3);
    const auto lines = Platform::Log::EndCapture();
    int blasts = 0;
    // The blast is recognised by its log line, so the count depends on that text staying
    // "explode".
    for (const auto& line : lines)
        blasts += line.text == "explode" ? 1 : 0;
    EXPECT_EQ(blasts, 1);
    // One change means one blast reached the bystander once; at 2 m it must cost more than 50.
    ASSERT_EQ(log->changes.size(), 1u);
    EXPECT_LT(log->changes[0].Delta, -50.f);
    GameObject* broken = GameObject::Find("ExplosiveBarrel_Broken");
    ASSERT_NE(broken, nullptr);
    // Falling for three frames of 0.02 s gives about 0.6 m/s under ordinary gravity, so more than
    // 1 m/s has to come from the blast.
    EXPECT_GT(Platform::Math::Magnitude(broken->transform()->Find("Piece1")->GetComponent<Platform::Rigidbody>()->velocity()), 1.f);
}

} // namespace
