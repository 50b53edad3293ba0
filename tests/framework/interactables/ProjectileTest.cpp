// Bolts and explosives in flight on a small headless scene with physics.
#include "framework/damage/IDamageable.h"
#include "framework/destructibles/Explosion.h"
#include "framework/interactables/Explosive.h"
#include "framework/interactables/ItemPickup.h"
#include "framework/interactables/ShaftedProjectile.h"
#include "framework/inventory/ItemDatabase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/Headless.h"

#include <nlohmann/json.hpp>

using namespace Ordvane;
using Platform::GameObject;
using Platform::Vector3;
using Json = nlohmann::json;

namespace {

// Stands in for something that can be hurt: a Behaviour so it can be added to the wall, an
// IDamageable so the bolt's hit reaches it. It keeps each event for the test to read and belongs
// to no living entity.
struct Target : Platform::Behaviour, IDamageable {
    std::vector<HealthEventData> hits;
    void TakeDamage(HealthEventData data) override { hits.push_back(data); }
    LivingEntity* GetEntity() override { return nullptr; }
};

class Projectiles : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Platform::SceneLoader::ClearTemplates();
        Platform::Physics::Install();
        // The Bolt item has to be in the default database before LoadBolt creates the pickup that
        // names it.
        ItemDatabase::SetDefault(ItemDatabase::FromJson(
            Json::parse(R"({"m_Categories": [{"m_Name": "Ammo", "m_Items": [{"m_Name": "Bolt", "m_StackSize": 50}]}]})"), "items"));
    }
    void TearDown() override
    {
        // The base tear-down runs while physics is still installed, the reverse of the order in
        // SetUp.
        HeadlessTest::TearDown();
        Platform::Physics::Uninstall();
        ItemDatabase::ResetDefault();
    }
    // A wall 3 m ahead (z) and a bolt at the origin flying along +z.
    void LoadBolt()
    {
        // The wall is 0.2 m thick around z = 3, so the face towards the bolt lies at z = 2.9.
        Json wall = {{"name", "Wall"}, {"position", {0, 0, 3}},
                     {"components", Json::array({{{"type", "BoxCollider"}, {"m_Size", {10, 10, 0.2}}}})}};
        // Gravity is off so that the flight stays on the z axis and the resting place can be
        // worked out exactly.
        Json bolt = {{"name", "Bolt"},
                     {"components", Json::array({{{"type", "BoxCollider"}, {"m_Size", {0.03, 0.03, 0.4}}},
                                                 {{"type", "Rigidbody"}, {"m_UseGravity", false}},
                                                 {{"type", "ItemPickup"}, {"m_Item", "Bolt"}},
                                                 {{"type", "ShaftedProjectile"}, {"m_AllowSticking", true}, {"m_MaxDistance", 1.0},
                                                  {"m_PenetrationOffset", 0.1}}})}};
        Platform::SceneManager::LoadSceneFromJson({{"objects", {wall, bolt}}}, "Bolt", "bolt-test");
        Step(1);
        bolt_ = GameObject::Find("Bolt")->GetComponent<ShaftedProjectile>();
        // The target is attached in code after loading, so the wall in the JSON needs nothing but
        // its collider.
        target_ = GameObject::Find("Wall")->AddComponent<Target>();
    }
    ShaftedProjectile* bolt_ = nullptr;
    Target* target_ = nullptr;
};

TEST_F(Projectiles, BoltDamageFollowsItsSpeed)
{
    LoadBolt();
    struct Row { float speed; float damage; };
    // DamageAt gives a fraction of full damage. It is capped at 1, as 50 and 80 show, and is not
    // proportional to speed: 10 gives 0.5, where a straight line from 0 to 50 would give 0.2.
    for (const Row& row : {Row{50.f, 100.f}, Row{80.f, 100.f}, Row{10.f, 50.f}, Row{0.f, 0.f}})
        EXPECT_NEAR(bolt_->DamageAt(row.speed) * 100.f, row.damage, 1e-3f) << row.speed;
}

TEST_F(Projectiles, ABoltSticksIntoTheWallAndCanBePickedUpAgain)
{
    LoadBolt();
    auto* body = bolt_->GetComponent<Platform::Rigidbody>();
    // The velocity is set by hand before Launch; at 50 the damage fraction is 1, which explains
    // the full hit of 100 below.
    body->setVelocity({0.f, 0.f, 50.f});
    bolt_->Launch(nullptr);
    EXPECT_FALSE(bolt_->GetComponent<Platform::Collider>()->enabled()); // in flight
    // The capture starts after the first launch, so the one line expected comes from the second,
    // which is turned down with a message.
    Platform::Log::BeginCapture();
    bolt_->Launch(nullptr);
    const auto lines = Platform::Log::EndCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Already launched this projectile!");
    Step(10);
    ASSERT_TRUE(bolt_->IsDone());
    ASSERT_EQ(target_->hits.size(), 1u);
    // Damage arrives as a negative change of health.
    EXPECT_NEAR(target_->hits[0].Delta, -100.f, 1e-3f);
    EXPECT_EQ(target_->hits[0].DamageType, DamageType::Stab);
    // Kinematic and parented to the wall, the bolt no longer falls or drifts and follows the wall
    // if that moves.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(bolt_->transform()->parent(), GameObject::Find("Wall")->transform());
    EXPECT_NEAR(bolt_->transform()->position().z, 2.9f + 0.1f, 0.02f); // the wall's face plus the offset
    // The collider was off during the flight; without it back on, a query could not find the bolt
    // to pick it up.
    EXPECT_TRUE(bolt_->GetComponent<Platform::Collider>()->enabled());
    Step(10);
    EXPECT_EQ(target_->hits.size(), 1u); // done: no more checks
}

TEST_F(Projectiles, AnImpactFuseCountsOnlyTheFirstContact)
{
    // The floor's top is at y = 0, so the grenade, 0.05 m in radius, has 0.95 m to fall.
    Json floor = {{"name", "Floor"}, {"position", {0, -0.5, 0}},
                  {"components", Json::array({{{"type", "BoxCollider"}, {"m_Size", {20, 1, 20}}}})}};
    // The blast is an inactive child that the fuse refers to by id, so it does not go off on
    // loading.
    Json grenade = {{"name", "Grenade"}, {"position", {0, 1, 0}},
                    {"components", Json::array({{{"type", "SphereCollider"}, {"m_Radius", 0.05}},
                                                {{"type", "Rigidbody"}, {"m_Mass", 0.4}},
                                                {{"type", "Explosive"}, {"m_DetonateOnImpact", true}, {"m_DetonationDelay", 1.0},
                                                 {"m_Explosion", {{"ref", "blast"}}}}})},
                    {"children", Json::array({{{"name", "Blast"}, {"id", "blast"}, {"active", false},
                                               {"components", Json::array({{{"type", "Explosion"}, {"m_Radius", 2}}})}}})}};
    Platform::SceneManager::LoadSceneFromJson({{"objects", {floor, grenade}}}, "Fuse", "fuse-test");
    Step(1);
    auto* explosive = GameObject::Find("Grenade")->GetComponent<Explosive>();
    explosive->GetComponent<Platform::Rigidbody>()->setVelocity({0.f, -6.f, 0.f});
    explosive->Launch(nullptr);
    Platform::Log::BeginCapture();
    float firstContact = -1.f;
    int blasts = 0;
    float blastAt = -1.f;
    for (int frame = 0; frame < 200 && blasts == 0; ++frame) {
        Step(1);
        // The grenade starts at 6 m/s and gains speed as it falls, so a speed below 5 means the
        // floor has slowed it. Once the time is set, the first test fails and the body is not read
        // again, which matters in the frame where the grenade is destroyed.
        if (firstContact < 0.f && Platform::Math::Magnitude(explosive->GetComponent<Platform::Rigidbody>()->velocity()) < 5.f)
            firstContact = Platform::Time::time();
        for (const auto& line : Platform::Log::EndCapture())
            if (line.text == "explode") {
                ++blasts;
                blastAt = Platform::Time::time();
            }
        // Ending a capture to read it also stops it, so a new one is opened each frame. The last
        // one stays open over the 100 steps after the loop.
        Platform::Log::BeginCapture();
    }
    Step(100); // more bounces, if any, start nothing new
    for (const auto& line : Platform::Log::EndCapture())
        blasts += line.text == "explode" ? 1 : 0;
    EXPECT_EQ(blasts, 1);
    // If a later bounce restarted the 1 s delay, the gap from the first contact would come out
    // longer than this.
    EXPECT_NEAR(blastAt - firstContact, 1.0f, 0.1f);
    EXPECT_EQ(GameObject::Find("Grenade"), nullptr);
}

} // namespace
