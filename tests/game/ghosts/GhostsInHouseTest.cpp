// The ghosts set-up in the generated house: each ghost stands on the mesh at its post and its
// agent reaches the hall once the doors are open; and, offscreen, a ghost stands out pale and
// bluish in the dark dining room (HH_GHOST_SHOTS=<folder> writes the views as PNG).
#include "game/ghosts/GhostController.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "support/HeadlessPhysics.h"
#include "support/OffscreenView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using namespace Platform;
using Json = nlohmann::json;
using HollowHouse::GhostController;

Json HouseWithGhosts()
{
    return Json::parse(R"({
        "settings": {
            "ambient": [0.025, 0.025, 0.035], "fog": {"color": [0, 0, 0], "start": 3, "end": 16}, "sky": [0, 0, 0],
            "navmesh": {"agentRadius": 0.3, "agentHeight": 1.8, "agentClimb": 0.35, "agentSlope": 45,
                        "cellSize": 0.1, "cellHeight": 0.05, "tileSize": 64}},
        "objects": [{"name": "House", "template": "templates/House.json"},
                    {"name": "Ghosts", "template": "templates/GhostsSetup.json"}]})");
}

class GhostsInHouse : public TestSupport::HeadlessPhysicsTest {};

// The quarry's way from `start` out of the dining room, through the hall and round its corners
// into the living room; empty when either leg has no path.
NavMeshPath WayToTheLivingRoom(const Vector3& start)
{
    NavMeshPath route, onward;
    if (!Navigation::CalculatePath(start, {8.f, 0.f, 2.f}, route) ||
        !Navigation::CalculatePath(route.corners.back(), {2.5f, 0.f, 3.f}, onward))
        return {};
    route.corners.insert(route.corners.end(), onward.corners.begin() + 1, onward.corners.end());
    return route;
}

// Moves `quarry` one 20 ms frame at `speed` m/s towards corner `next` of `route`, and on to the
// following corner once it is there.
void WalkAFrame(Transform* quarry, const NavMeshPath& route, size_t& next, float speed)
{
    const Vector3 at = quarry->position();
    const Vector3 to = route.corners[next] + Vector3(0.f, 0.05f, 0.f);
    const float step = speed * 0.02f;
    if (Math::Magnitude(to - at) <= step) {
        quarry->setPosition(to);
        ++next;
    } else {
        quarry->setPosition(at + Math::Normalize(to - at) * step);
    }
}

TEST_F(GhostsInHouse, EachGhostStandsAtItsPostAndCanReachTheHall)
{
    ASSERT_NE(SceneManager::LoadSceneFromJson(HouseWithGhosts(), "GhostHouse", "ghost-house"), nullptr);
    ASSERT_EQ(Log::ErrorCount(), 0);
    Step(2);
    for (auto* o : FindObjectsOfType<NavMeshObstacle>())
        o->setEnabled(false); // every door open
    Step();
    const auto ghosts = FindObjectsOfType<GhostController>();
    ASSERT_EQ(ghosts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GhostController* g = ghosts[static_cast<size_t>(i)];
        const Transform* post = GameObject::Find("GhostPost" + std::to_string(i + 1))->transform();
        EXPECT_LT(Math::Magnitude(g->transform()->position() - post->position()), 0.15f);
        EXPECT_TRUE(g->agent->isOnNavMesh());
        EXPECT_TRUE(Navigation::IsConnected(g->transform()->position(), {8.f, 0.f, 2.f}));
    }
}

// The shipped ghost asks for a new path only every metre or second its quarry moves, sliding the
// old path's end in between. A quarry walking away from it at a player's walking pace, out of the
// dining room, through the hall and round the corners into the living room, is caught on the way.
// (Searching anew every frame, the ghost creeps behind the dining-room door for seconds: each
// search restarts before the long way round is found.)
TEST_F(GhostsInHouse, TheShippedGhostCatchesAQuarryThatTurnsCorners)
{
    ASSERT_NE(SceneManager::LoadSceneFromJson(HouseWithGhosts(), "GhostHouse", "ghost-house"), nullptr);
    Step(2);
    for (auto* o : FindObjectsOfType<NavMeshObstacle>())
        o->setEnabled(false); // every door open
    Step();
    auto* ghost = GameObject::Find("Ghost1")->GetComponent<GhostController>();
    ASSERT_NE(ghost, nullptr);
    EXPECT_GT(ghost->agent->repathDistance(), 0.f);
    EXPECT_GT(ghost->agent->repathInterval(), 0.f);
    const Vector3 start = ghost->transform()->position() + Vector3(2.5f, 0.f, -1.f);
    const NavMeshPath route = WayToTheLivingRoom(start);
    ASSERT_FALSE(route.corners.empty());
    ASSERT_GE(route.corners.size(), 6u) << "the way through the hall to the living room turns corners";

    GameObject* quarry = GameObject::Create("Quarry");
    quarry->transform()->setPosition(route.corners[0]);
    ghost->target = quarry->transform();
    const float speed = 2.5f; // m/s, a player walking forward
    size_t next = 1;
    float closest = 1e9f;
    for (int frame = 0; frame < 50 * 20 && next < route.corners.size(); ++frame) {
        WalkAFrame(quarry->transform(), route, next, speed);
        Step();
        closest = std::min(closest, Math::Magnitude(quarry->transform()->position() - ghost->transform()->position()));
        if (closest <= ghost->distanceToAttack)
            break;
    }
    EXPECT_LE(closest, ghost->distanceToAttack) << "caught before the quarry reached the living room";
}

// A ghost no camera can see writes its pose only one frame in four, yet it hunts as before: it
// catches a quarry walking away through the hall and round the corners, and its hit boxes stay
// on its root every frame. Looked at, or near the eye, it soon writes its pose every frame.
TEST_F(GhostsInHouse, AnUnseenGhostKeepsItsChaseAndItsHitBoxesWithAReducedPose)
{
    Json scene = HouseWithGhosts();
    scene["objects"].push_back({{"name", "Eye"}, {"tag", "MainCamera"},
                                {"components", {{{"type", "Camera"}, {"m_FieldOfView", 60}, {"m_FarClipPlane", 40}}}}});
    ASSERT_NE(SceneManager::LoadSceneFromJson(scene, "GhostHouse", "ghost-house"), nullptr);
    Step(2);
    for (auto* o : FindObjectsOfType<NavMeshObstacle>())
        o->setEnabled(false); // every door open
    Step();
    auto* ghost = GameObject::Find("Ghost1")->GetComponent<GhostController>();
    ASSERT_NE(ghost, nullptr);
    Animator* animator = ghost->animator.get();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->cullingMode(), AnimatorCullingMode::ReducedWhenUnseen);
    Collider* torso = ghost->transform()->Find("Figure/Torso")->GetComponent<Collider>();
    ASSERT_NE(torso, nullptr);

    const Vector3 start = ghost->transform()->position() + Vector3(2.5f, 0.f, -1.f);
    const NavMeshPath route = WayToTheLivingRoom(start);
    ASSERT_FALSE(route.corners.empty());
    // The eye hangs high above the house looking down on it: the ghost is in its view and its
    // far plane, but the ceilings hide it.
    Transform* eye = GameObject::Find("Eye")->transform();
    eye->setPosition(start + Vector3(0.f, 30.f, 0.f));
    eye->setRotation(Math::LookRotation({0.f, -1.f, 0.01f}));
    GameObject* quarry = GameObject::Create("Quarry");
    quarry->transform()->setPosition(route.corners[0]);
    ghost->target = quarry->transform();
    size_t next = 1;
    int frames = 0, writes = 0;
    float closest = 1e9f, worstDrift = 0.f;
    for (; frames < 50 * 20 && next < route.corners.size(); ++frames) {
        WalkAFrame(quarry->transform(), route, next, 2.5f); // a walking player's pace
        Step();
        writes += animator->poseWritten() ? 1 : 0;
        Vector3 lo, hi;
        torso->GetBounds(lo, hi);
        const Vector3 mid = (lo + hi) * 0.5f - ghost->transform()->position();
        worstDrift = std::max(worstDrift, std::sqrt(mid.x * mid.x + mid.z * mid.z));
        closest = std::min(closest, Math::Magnitude(quarry->transform()->position() - ghost->transform()->position()));
        if (closest <= ghost->distanceToAttack)
            break;
    }
    EXPECT_LE(closest, ghost->distanceToAttack) << "caught before the quarry reached the living room";
    ASSERT_GT(frames, 40);
    EXPECT_NEAR(static_cast<float>(writes) / static_cast<float>(frames), 1.f / Animator::CulledPoseInterval, 0.02f);
    EXPECT_LT(worstDrift, 0.5f) << "the torso's hit box stays on the ghost's root (the chase leans it 0.3 m ahead)";

    // Looked at along the way it came (a clear line on the walked route), and from behind the
    // eye but within its reach.
    const Vector3 feet = ghost->transform()->position();
    Vector3 across = feet;
    for (const Vector3& c : route.corners) {
        RayHit hit;
        const float d = Math::Magnitude(c - feet);
        if (d > 5.f && d < 9.f && !Physics::Linecast(c + Vector3(0.f, 1.6f, 0.f), feet + Vector3(0.f, 1.f, 0.f), hit, ~(1u << 10)))
            across = c;
    }
    ASSERT_NE(across, feet) << "a corner of the route in clear sight of the ghost, 5 to 9 m away";
    struct View {
        const char* name;
        Vector3 at;  // the eye's feet
        bool facing; // looking at the ghost, else away from it
    } views[] = {
        {"looked at from across the room", across, true},
        {"behind the eye, but within its reach", feet + Vector3(0.f, 0.f, 2.5f), false},
    };
    for (const View& v : views) {
        eye->setPosition(v.at + Vector3(0.f, 1.6f, 0.f));
        const Vector3 toGhost = feet + Vector3(0.f, 1.f, 0.f) - eye->position();
        eye->setRotation(Math::LookRotation(v.facing ? toGhost : -toGhost));
        Step(Animator::CulledPoseInterval); // the new view is asked within as many frames
        for (int i = 0; i < Animator::CulledPoseInterval; ++i) {
            Step();
            EXPECT_TRUE(animator->poseWritten()) << v.name << ", frame " << i;
        }
    }
}

class GhostView : public GhostsInHouse {
protected:
    void SetUp() override
    {
        GhostsInHouse::SetUp();
        std::string error;
        if (!m_View.Open(320, 180, error))
            GTEST_SKIP() << "no offscreen GLES 3 context: " << error;
    }
    void TearDown() override
    {
        GhostsInHouse::TearDown();
        m_View.Close();
    }
    TestSupport::OffscreenView m_View;
};

TEST_F(GhostView, AGhostShowsPaleAndColdInTheDark)
{
    Json scene = HouseWithGhosts();
    scene["objects"].push_back({{"name", "Eye"}, {"tag", "MainCamera"},
                                {"components", {{{"type", "Camera"}, {"m_FieldOfView", 60}, {"m_NearClipPlane", 0.05}, {"m_FarClipPlane", 40}}}}});
    ASSERT_NE(SceneManager::LoadSceneFromJson(scene, "GhostView", "ghost-view"), nullptr);
    ASSERT_EQ(Log::ErrorCount(), 0);
    Transform* eye = GameObject::Find("Eye")->transform();
    eye->setPosition({4.2f, 1.5f, 8.2f});
    eye->LookAt({1.2f, 1.2f, 10.9f}, {0, 1, 0});
    GameObject* ghost = GameObject::Find("Ghost1");
    Step();
    const Image with = Render::Capture();
    ghost->SetActive(false);
    Step();
    const Image without = Render::Capture();
    ASSERT_EQ(with.rgba.size(), without.rgba.size());
    if (const char* shots = std::getenv("HH_GHOST_SHOTS")) {
        with.SavePng(std::string(shots) + "/ghost_dining.png");
        without.SavePng(std::string(shots) + "/ghost_dining_empty.png");
    }
    // The figure: pixels that turn pale where the empty room is dark. Its light also brightens the
    // room around it, but only the figure itself is pale.
    int pale = 0, cold = 0;
    for (size_t i = 0; i + 3 < with.rgba.size(); i += 4) {
        const int r = with.rgba[i], g = with.rgba[i + 1], b = with.rgba[i + 2];
        const int before = without.rgba[i] + without.rgba[i + 1] + without.rgba[i + 2];
        if (r + g + b > 150 && before < 60) {
            ++pale;
            cold += b > r ? 1 : 0;
        }
    }
    const int n = with.width * with.height;
    EXPECT_GT(pale, n / 100) << "the ghost is seen in the dark";
    EXPECT_GT(cold, pale * 9 / 10) << "pale and cold, not lamp-warm";
}

} // namespace
