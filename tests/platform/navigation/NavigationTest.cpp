// Navigation mesh built from box colliders: paths around walls, a door obstacle opening and
// closing the way, agents walking, stopping and resuming, and scene settings.
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "support/Headless.h"

using namespace Platform;

namespace {
BoxCollider* Box(const std::string& name, const Vector3& centre, const Vector3& size)
{
    auto* go = GameObject::Create(name);
    go->transform()->setPosition(centre);
    auto* b = go->AddComponent<BoxCollider>();
    b->setSize(size);
    return b;
}
} // namespace

class NavigationTest : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Navigation::Install();
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Navigation::Uninstall();
    }
    // A wall across z = 0 with a 2 m doorway at x in −1..1, and a door obstacle in it.
    NavMeshObstacle* WallWithDoor()
    {
        Box("WallLeft", {-5.5f, 1.5f, 0}, {9, 3, 0.4f});
        Box("WallRight", {5.5f, 1.5f, 0}, {9, 3, 0.4f});
        auto* door = GameObject::Create("Door");
        door->transform()->setPosition({0, 1, 0});
        door->AddComponent<BoxCollider>()->setSize({2, 2, 0.2f}); // left out of the mesh: the obstacle stands for it
        auto* o = door->AddComponent<NavMeshObstacle>();
        o->setSize({2, 2, 0.4f});
        return o;
    }
};

TEST_F(NavigationTest, PathGoesAroundAWall)
{
    Box("Wall", {-2, 1.5f, 0}, {16, 3, 0.4f}); // open only for x > 6
    ASSERT_TRUE(Navigation::Build());
    NavMeshPath path;
    ASSERT_TRUE(Navigation::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_GT(path.Length(), 14.f);
    bool passedOpening = false;
    for (const Vector3& c : path.corners)
        passedOpening |= c.x > 6.f;
    EXPECT_TRUE(passedOpening);
    EXPECT_NEAR(path.corners.front().z, -5.f, 0.2f);
    EXPECT_NEAR(path.corners.back().z, 5.f, 0.2f);

    NavMeshHit hit;
    EXPECT_TRUE(Navigation::SamplePosition({3, 1, 3}, 1.5f, hit));
    EXPECT_NEAR(hit.position.y, 0.f, 0.25f);
    EXPECT_FALSE(Navigation::SamplePosition({3, 5, 30}, 1.f, hit));
    EXPECT_FALSE(Navigation::CalculatePath({0, 0, -5}, {0, 0, 50}, path));
}

TEST_F(NavigationTest, DoorObstacleClosesAndOpensTheWay)
{
    NavMeshObstacle* door = WallWithDoor();
    ASSERT_TRUE(Navigation::Build());
    const Vector3 a(0, 0, -4), b(0, 0, 4);
    EXPECT_FALSE(Navigation::IsConnected(a, b));
    door->setEnabled(false);
    Step(); // applied at the frame's agent update
    EXPECT_TRUE(Navigation::IsConnected(a, b));
    NavMeshPath path;
    ASSERT_TRUE(Navigation::CalculatePath(a, b, path));
    EXPECT_LT(path.Length(), 8.5f);
    door->setEnabled(true);
    Step();
    EXPECT_FALSE(Navigation::IsConnected(a, b));
    Destroy(door->gameObject());
    Step(2);
    EXPECT_TRUE(Navigation::IsConnected(a, b));
}

TEST_F(NavigationTest, AgentWalksAroundAWallToItsDestination)
{
    Box("Wall", {-2, 1.5f, 0}, {16, 3, 0.4f});
    ASSERT_TRUE(Navigation::Build());
    auto* ghost = GameObject::Create("Ghost");
    ghost->transform()->setPosition({0, 0, -5});
    auto* agent = ghost->AddComponent<NavMeshAgent>();
    agent->setSpeed(4.f);
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    Step();
    float minXWhileCrossing = 1e9f;
    for (int i = 0; i < 600 && !(agent->hasPath() && agent->remainingDistance() < 0.1f); ++i) {
        Step();
        const Vector3 p = ghost->transform()->position();
        if (std::fabs(p.z) < 0.3f)
            minXWhileCrossing = std::min(minXWhileCrossing, p.x);
    }
    const Vector3 p = ghost->transform()->position();
    EXPECT_LT(glm::length(p - Vector3(0, 0, 5)), 0.5f);
    EXPECT_GT(minXWhileCrossing, 5.5f);
    EXPECT_FALSE(agent->pathPending());
    // It faces where it walked last (toward −x on the way back from the opening).
    EXPECT_LT(ghost->transform()->forward().x, 0.f);
}

TEST_F(NavigationTest, StoppedAgentHoldsAndResumesTowardItsDestination)
{
    ASSERT_TRUE(Navigation::Build());
    auto* ghost = GameObject::Create("Ghost");
    ghost->transform()->setPosition({-6, 0, 0});
    auto* agent = ghost->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    Step(20);
    agent->setIsStopped(true);
    Step(30); // brakes to a halt
    const Vector3 held = ghost->transform()->position();
    Step(20);
    EXPECT_LT(glm::length(ghost->transform()->position() - held), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    agent->setIsStopped(false);
    Step(200);
    EXPECT_LT(glm::length(ghost->transform()->position() - Vector3(6, 0, 0)), 0.5f);

    // Disabled agents leave the crowd and stay put; Warp puts them back on the mesh elsewhere.
    agent->setEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({-6, 0, 0}));
    agent->setEnabled(true);
    ASSERT_TRUE(agent->Warp({-3, 0.5f, 3}));
    EXPECT_NEAR(ghost->transform()->position().x, -3.f, 0.1f);
    EXPECT_FALSE(agent->hasPath());
}

// A target walking away at 1.5 m/s, followed by calling SetDestination every frame: by default
// every call searches a path; with a re-path distance and interval the search runs only when the
// target has moved a metre (or a second has passed), and the path's end slides after it between,
// so the follower still ends at the target.
TEST_F(NavigationTest, FollowingAMovingTargetSearchesOnlyPastTheThresholds)
{
    Box("Wall", {-2, 1.5f, 0}, {16, 3, 0.4f}); // the way round is open only for x > 6
    ASSERT_TRUE(Navigation::Build());
    auto follow = [&](float distance, float interval) {
        auto* go = GameObject::Create("Follower");
        go->transform()->setPosition({0, 0, -5});
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->setSpeed(4.f);
        agent->setRepathDistance(distance);
        agent->setRepathInterval(interval);
        Step();
        int searches = 0;
        Vector3 target(0, 0, 5);
        for (int i = 0; i < 240; ++i) {
            target.x = std::max(-6.f, -static_cast<float>(i) * 0.025f);
            EXPECT_TRUE(agent->SetDestination(target));
            searches += agent->pathPending() ? 1 : 0;
            Step();
        }
        for (int i = 0; i < 240; ++i) {
            agent->SetDestination(target);
            Step();
        }
        EXPECT_LT(glm::length(go->transform()->position() - target), 0.5f) << distance << " m, " << interval << " s";
        Destroy(go);
        Step();
        return searches;
    };
    EXPECT_EQ(follow(0.f, 0.f), 240);
    const int throttled = follow(1.f, 1.f);
    EXPECT_GE(throttled, 4); // 6 m walked: a search at least every 1 m or 1 s
    EXPECT_LE(throttled, 10);
}

TEST_F(NavigationTest, SettingsFromTheSceneWithDefaultsAndClamping)
{
    struct Case {
        const char* json;
        float radius;
        int tileSize;
        int warnings;
    } cases[] = {
        {R"({})", 0.4f, 48, 0},
        {R"({"navmesh": {"agentRadius": 0.3, "tileSize": 32}})", 0.3f, 32, 0},
        {R"({"navmesh": {"agentRadius": -1, "tileSize": 100000}})", 0.f, 255, 2},
        {R"({"navmesh": {"agentRadius": "wide"}})", 0.4f, 48, 1},
        {R"({"navmesh": 5})", 0.4f, 48, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Log::ResetCounts();
        const NavMeshSettings s = NavMeshSettings::FromJson(nlohmann::json::parse(c.json));
        EXPECT_FLOAT_EQ(s.agentRadius, c.radius);
        EXPECT_EQ(s.tileSize, c.tileSize);
        EXPECT_FLOAT_EQ(s.agentHeight, 1.8f);
        EXPECT_EQ(Log::WarningCount(), c.warnings);
    }
}

TEST_F(NavigationTest, SceneLoadBuildsTheMesh)
{
    const auto doc = nlohmann::json::parse(R"({
        "settings": {"navmesh": {"agentRadius": 0.3}},
        "objects": [{"name": "Ground", "position": [0, -0.5, 0],
                     "components": [{"type": "BoxCollider", "m_Size": [10, 1, 10]}]}]})");
    Scene* scene = SceneManager::LoadSceneFromJson(doc, "Level", "level.json");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(Navigation::HasMesh());
    EXPECT_TRUE(Navigation::IsConnected({-4, 0, -4}, {4, 0, 4}));
}

// One stray object far from the house would make the tile grid (and its memory) enormous: the
// build refuses with an error that gives the extent, at once and without allocating the grid.
TEST_F(NavigationTest, GeometryFarAwayIsRefusedWithTheExtent)
{
    Box("Stray", {400000.f, 0.f, -250000.f}, {1, 1, 1});
    Log::BeginCapture();
    EXPECT_FALSE(Navigation::Build());
    EXPECT_TRUE(Log::Contains("move or remove the far-away objects", LogLevel::Error));
    Log::EndCapture();
    GameObject::Find("Stray")->SetActive(false);
    EXPECT_TRUE(Navigation::Build()) << "the house alone builds";
}
