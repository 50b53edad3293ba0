// Player death: only exactly 0 health kills, once; the respawn follows after the delay of game
// time; the camera returns to its recorded pose whatever the head did.
#include "framework/core/Player.h"
#include "framework/player/PlayerDeath.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/Headless.h"

using namespace Platform;
using namespace Ordvane;

namespace {

class PlayerDeathTest : public TestSupport::HeadlessTest {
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
};

// Runs one whole life cycle: damage that does not kill, the death, a second zero during the wait,
// and the respawn that puts everything back.
TEST_F(PlayerDeathTest, ExactlyZeroKillsOnceAndRespawnRestoresTheCamera)
{
    GameObject* p = GameObject::Create("Player");
    auto* player = p->AddComponent<Player>();
    GameObject* look = GameObject::Create("LookRoot");
    look->transform()->SetParent(p->transform());
    look->transform()->setLocalPosition({0, 1.6f, 0});
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetParent(look->transform());
    cam->transform()->setLocalPosition({0, 0.02f, 0});
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(look->transform());
    auto* headCollider = head->AddComponent<SphereCollider>();
    auto* headBody = head->AddComponent<Rigidbody>();
    // Kinematic body and trigger collider are the living state of the head. Death flips both so
    // that physics can move it, and the respawn has to flip them back.
    headBody->setIsKinematic(true);
    headCollider->setIsTrigger(true);

    // The batch stays open until the three references are in place, since the component is added
    // before its fields are filled.
    Lifecycle::BeginBatch();
    auto* death = p->AddComponent<PlayerDeath>();
    LoadContext ctx;
    ctx.ids = {{"cam", cam}, {"col", headCollider}, {"body", headBody}};
    std::string err;
    for (auto [field, id] : {std::pair{"m_Camera", "cam"}, {"m_HeadCollider", "col"}, {"m_HeadRigidbody", "body"}})
        ASSERT_TRUE(death->type()->FindField(field)->read(*death, Json{{"ref", id}}, ctx, err)) << err;
    // Reading a reference field may leave the actual assignment to a fixup, so these run after all
    // the reads and before the batch ends.
    for (auto& f : ctx.fixups)
        f();
    Lifecycle::EndBatch();

    int deaths = 0, respawns = 0;
    float deathTime = 0.f, respawnTime = 0.f;
    player->Death.AddListener([&] { ++deaths; deathTime = Time::time(); });
    player->Respawn.AddListener([&] { ++respawns; respawnTime = Time::time(); });
    Step();

    player->Health.Set(30.f);
    player->Health.Set(0.01f);
    Step();
    EXPECT_EQ(deaths, 0);
    // Death is sent from within this call, so the count and the camera's new parent are checked
    // without a frame in between.
    player->Health.Set(0.f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(cam->transform()->parent(), head->transform()) << "the view follows the head";
    EXPECT_FALSE(headCollider->isTrigger());
    EXPECT_FALSE(headBody->isKinematic());
    RunFor(2.f);
    // Already dead and still waiting for the respawn: another zero must neither send Death again
    // nor restart the delay.
    player->Health.Set(0.f);
    EXPECT_EQ(deaths, 1);

    // Together with the 2 s above this makes 5.5 s, just past the 5 s delay.
    RunFor(3.5f);
    EXPECT_EQ(respawns, 1);
    EXPECT_NEAR(respawnTime - deathTime, 5.f, 0.05f);
    EXPECT_EQ(cam->transform()->parent(), look->transform());
    EXPECT_NEAR(glm::distance(cam->transform()->localPosition(), Vector3(0, 0.02f, 0)), 0.f, 1e-6f);
    EXPECT_TRUE(headCollider->isTrigger());
    EXPECT_TRUE(headBody->isKinematic());
    EXPECT_EQ(player->Health.Get(), 100.f);
    EXPECT_EQ(player->Stamina.Get(), 100.f);
}

} // namespace
