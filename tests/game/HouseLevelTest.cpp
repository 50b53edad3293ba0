// The generated house (templates/House.json, built by hh_levelgen from levels/house.json): it
// loads cleanly, holds every object the game looks up by name in the shape the game needs, the
// navigation mesh joins every interactive object, spawn point and ghost post once the doors are
// open, each closed door shuts its doorway, and the way out passes the main door only. One
// offscreen view checks the rooms are dark between their lamps but not black.
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Window.h"
#include "platform/resources/Resources.h"
#include "support/Headless.h"
#include "support/OffscreenView.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace {

using Json = nlohmann::json;

// What the InGame scene is to use (docs/house.md carries the same block).
Json HouseScene()
{
    return Json::parse(R"({
        "settings": {
            "ambient": [0.06, 0.06, 0.075], "fog": {"color": [0, 0, 0], "start": 3, "end": 22}, "sky": [0, 0, 0],
            "navmesh": {"agentRadius": 0.3, "agentHeight": 1.8, "agentClimb": 0.35, "agentSlope": 45,
                        "cellSize": 0.1, "cellHeight": 0.05, "tileSize": 64}},
        "objects": [{"name": "House", "template": "templates/House.json"}]})");
}

constexpr float kEyeHeight = 1.6f; // player eye above the feet
constexpr float kRayLength = 2.5f; // the game's interaction ray

std::vector<GameObject*> Named(const std::string& name)
{
    std::vector<GameObject*> out;
    for (GameObject* go : SceneManager::GetActiveScene()->AllObjects())
        if (go->name() == name && !SceneLoader::IsTemplate(go))
            out.push_back(go);
    return out;
}

bool IsInside(const Transform* t, const Transform* root)
{
    for (; t; t = t->parent())
        if (t == root)
            return true;
    return false;
}

Vector3 BoundsCentre(const Collider* c)
{
    Vector3 mn, mx;
    c->GetBounds(mn, mx);
    return (mn + mx) * 0.5f;
}

class HouseLevel : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        SceneLoader::ClearTemplates();
        Physics::Install();
        Navigation::Install();
        Log::ResetCounts();
        Log::BeginCapture();
        ASSERT_NE(SceneManager::LoadSceneFromJson(HouseScene(), "HouseTest", "house-test"), nullptr);
        Step(); // colliders take their places in the first fixed step
        m_Log = Log::EndCapture();
        ASSERT_TRUE(Navigation::HasMesh());
        m_Spawn = Named("PlayerSpawnPoints").empty() ? Vector3(0.f) : Named("PlayerSpawnPoints")[0]->transform()->position();
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Navigation::Uninstall();
        Physics::Uninstall();
    }

    static void SetDoorsClosed(bool closed)
    {
        for (NavMeshObstacle* o : FindObjectsOfType<NavMeshObstacle>())
            o->setEnabled(closed);
        Navigation::ApplyObstacles();
    }

    // The spawn-points object and its children: the game spawns at any of them.
    static std::vector<Transform*> SpawnPoints()
    {
        Transform* root = Named("PlayerSpawnPoints")[0]->transform();
        std::vector<Transform*> out{root};
        for (int i = 0; i < root->childCount(); ++i)
            out.push_back(root->GetChild(i));
        return out;
    }

    bool ConnectedToSpawn(const Vector3& p) const { return Navigation::IsConnected(m_Spawn, p); }

    // Somewhere on the mesh, joined to the spawn, from where the interaction ray at eye height
    // reaches `target` first (nothing else in between) within its length. Empty text when found.
    std::string Reach(GameObject* target) const
    {
        const Collider* col = target->GetComponent<Collider>();
        if (!col)
            return "no collider";
        const Vector3 aim = BoundsCentre(col);
        int onMesh = 0, joined = 0;
        for (float r : {0.5f, 0.8f, 1.1f, 1.4f, 1.7f, 2.0f})
            for (int a = 0; a < 24; ++a) {
                const float ang = static_cast<float>(a) * 6.2831853f / 24.f;
                NavMeshHit hit;
                const Vector3 probe = aim + Vector3(std::cos(ang) * r, -0.5f, std::sin(ang) * r);
                if (!Navigation::SamplePosition(probe, 1.5f, hit))
                    continue;
                const Vector3 eye = hit.position + Vector3(0, kEyeHeight, 0);
                const Vector3 d = aim - eye;
                const float len = Math::Magnitude(d);
                if (len > kRayLength - 0.1f)
                    continue;
                ++onMesh;
                if (!ConnectedToSpawn(hit.position))
                    continue;
                ++joined;
                RayHit ray;
                if (Physics::Raycast(eye, d / len, ray, kRayLength) && IsInside(ray.collider->transform(), target->transform()))
                    return {};
            }
        return "no clear view from the mesh (" + std::to_string(onMesh) + " spots in range, " + std::to_string(joined) + " joined)";
    }

    std::vector<LogEntry> m_Log;
    Vector3 m_Spawn{0.f};
};

TEST_F(HouseLevel, LoadsCleanlyWithEveryNameTheGameLooksUp)
{
    for (const LogEntry& e : m_Log)
        EXPECT_NE(e.level, LogLevel::Error) << e.text;
    EXPECT_EQ(Log::ErrorCount(), 0);

    struct Want { const char* name; size_t min, max; };
    const size_t doors = Named("DoorNormal").size();
    const Want wants[] = {
        {"DoorNormal", 3, 99}, {"Door_Slider", 1, 1}, {"MainDoor", 1, 1}, {"ChestOfDrwers", 1, 1},
        {"Drawer1", 1, 1}, {"Drawer2", 1, 1}, {"Drawer3", 1, 1}, {"Chest_Gold", 1, 1}, {"Chest_Main", 3, 3},
        {"chestBoxNumber", 3, 3}, {"SpecialKey", 3, 3}, {"DoorKey", doors, 99}, {"AccessCard", 1, 99},
        {"gameWinTrigger", 1, 1}, {"Weapons", 1, 1}, {"PlayerSpawnPoints", 1, 1}, {"GhostPost1", 1, 1}, {"GhostPost2", 1, 1},
    };
    for (const Want& w : wants) {
        const size_t n = Named(w.name).size();
        EXPECT_TRUE(n >= w.min && n <= w.max) << w.name << ": " << n << " found, want " << w.min << ".." << w.max;
    }

    // The interaction ray names the object owning the collider it hits.
    for (const char* name : {"DoorNormal", "Door_Slider", "MainDoor", "Drawer1", "Drawer2", "Drawer3", "Chest_Gold", "Chest_Main",
                             "chestBoxNumber", "SpecialKey", "DoorKey", "AccessCard"})
        for (GameObject* go : Named(name))
            EXPECT_NE(go->GetComponent<Collider>(), nullptr) << name << " owns no collider";
    for (const char* name : {"DoorNormal", "Door_Slider", "MainDoor"})
        for (GameObject* go : Named(name))
            EXPECT_NE(go->GetComponent<NavMeshObstacle>(), nullptr) << name << " carves nothing when shut";
    for (const char* name : {"Drawer1", "Drawer2", "Drawer3"})
        for (GameObject* go : Named(name))
            EXPECT_EQ(go->transform()->parent()->gameObject()->name(), "ChestOfDrwers");
    for (GameObject* go : Named("chestBoxNumber")) {
        EXPECT_EQ(go->transform()->parent()->gameObject()->name(), "Chest_Main");
        EXPECT_NE(go->GetComponent<TextMesh>(), nullptr);
    }
    for (GameObject* go : Named("gameWinTrigger")) {
        ASSERT_NE(go->GetComponent<Collider>(), nullptr);
        EXPECT_TRUE(go->GetComponent<Collider>()->isTrigger());
    }
    EXPECT_GE(Named("Weapons")[0]->transform()->childCount(), 4);
    EXPECT_GE(Named("PlayerSpawnPoints")[0]->transform()->childCount(), 3);
    const Vector3 g1 = Named("GhostPost1")[0]->transform()->position(), g2 = Named("GhostPost2")[0]->transform()->position();
    EXPECT_GT(Math::Magnitude(g1 - g2), 8.f) << "ghost posts in different wings";
}

// No spawn point (nor the player's start in the InGame scene) lies within a ghost's chase reach
// of its post, so a new day never begins with a ghost already on the player; and each ghost of
// the InGame set-up stands on one of the house's ghost posts.
// The shipped player capsule pressed down in small steps (a landing from a short drop, a motor
// that pushes less than the skin each frame) never sinks: standing and crouched on the floors its
// feet never go below the floor and come to rest within a skin width above it; on the stairs it
// never enters a step. After every move it is inside nothing.
TEST_F(HouseLevel, ThePlayerCapsuleNeverSinksUnderSmallDownwardMoves)
{
    GameObject* tpl = SceneLoader::LoadTemplate("templates/Player.json");
    ASSERT_NE(tpl, nullptr);
    struct Case {
        const char* name;
        Vector3 feet;  // where the capsule starts, above the surface
        bool crouched; // as the motor crouches: height 1 m, centre half of it
        float floorY;  // the flat surface under the whole capsule, or NAN on the stairs
    } cases[] = {
        {"hall floor, standing", {8.f, 0.3f, 3.f}, false, 0.f},
        {"hall floor, crouched", {8.f, 0.3f, 3.f}, true, 0.f},
        {"landing floor, standing", {8.f, 3.3f, 2.f}, false, 3.f},
        {"on the stairs, standing", {9.25f, 1.6f, 7.f}, false, NAN},
        {"on the stairs, crouched", {9.25f, 1.6f, 7.f}, true, NAN},
    };
    const Vector3 moves[] = {{0, -0.02f, 0}, {0, -0.005f, 0}, {0.003f, -0.02f, 0.002f}, {0, -1.f, 0}, {0, -0.001f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Instantiate(tpl);
        go->transform()->setPosition(c.feet);
        auto* cc = go->GetComponent<CharacterController>();
        ASSERT_NE(cc, nullptr);
        if (c.crouched) {
            cc->setHeight(1.f);
            cc->setCenter({0, 0.5f, 0});
        }
        Physics::Filter others;
        others.triggers = QueryTriggerInteraction::Ignore;
        for (Collider* own : go->GetComponentsInChildren<Collider>())
            others.exclude.push_back(own);
        int step = 0;
        for (const Vector3& m : moves) {
            for (int i = 0; i < 150; ++i, ++step) {
                cc->Move(m);
                const Vector3 p = cc->transform()->position();
                if (!std::isnan(c.floorY)) {
                    ASSERT_GE(p.y, c.floorY - 1e-3f) << "move " << step << " sank the feet below the floor";
                }
                Vector3 bottom, top;
                cc->GetCapsule(bottom, top);
                for (float t : {0.f, 0.5f, 1.f}) {
                    const auto inside = Physics::OverlapSphere(bottom + (top - bottom) * t, cc->radius() - 2e-3f, others);
                    ASSERT_TRUE(inside.empty()) << "move " << step << ": the capsule is inside " << inside[0]->name()
                                                << " with its feet at y = " << p.y;
                }
            }
            if (!std::isnan(c.floorY)) {
                EXPECT_LE(cc->transform()->position().y, c.floorY + cc->skinWidth() + 1e-3f) << "the feet hang above the floor";
            }
            if (m.y <= -1.f) {
                EXPECT_TRUE(cc->isGrounded()) << "pressed down by a metre, the capsule stands on something";
            }
        }
        DestroyImmediate(go);
    }
}

TEST_F(HouseLevel, NoSpawnWithinAGhostsChaseReachOfItsPost)
{
    const JsonResult ghost = Resources::LoadJson("templates/Ghost.json");
    const JsonResult setup = Resources::LoadJson("templates/GhostsSetup.json");
    const JsonResult scene = Resources::LoadJson("scenes/InGame.json");
    ASSERT_TRUE(ghost.ok && setup.ok && scene.ok);
    float chase = -1.f;
    for (const Json& c : ghost.json["object"]["components"])
        if (c["type"] == "GhostController")
            chase = c.value("distanceToChase", 10.f);
    ASSERT_GT(chase, 0.f);
    constexpr float kMargin = 0.5f; // metres beyond the reach, for the player's first steps

    std::vector<std::pair<std::string, Vector3>> spawns;
    for (Transform* t : SpawnPoints())
        spawns.emplace_back(t->name(), t->position());
    for (const Json& o : scene.json["objects"])
        if (o.value("name", "") == "Player")
            spawns.emplace_back("InGame's Player", Vector3(o["position"][0], o["position"][1], o["position"][2]));
    std::vector<Vector3> posts;
    for (GameObject* go : SceneManager::GetActiveScene()->AllObjects())
        if (go->name().rfind("GhostPost", 0) == 0)
            posts.push_back(go->transform()->position());

    const Json& ghosts = setup.json["object"]["children"];
    ASSERT_GE(ghosts.size(), 2u);
    for (const Json& g : ghosts) {
        const Vector3 at(g["position"][0], g["position"][1], g["position"][2]);
        float nearestPost = 1e9f;
        for (const Vector3& p : posts)
            nearestPost = std::min(nearestPost, Math::Magnitude(p - at));
        EXPECT_LT(nearestPost, 0.5f) << g["name"] << " stands on no ghost post";
        for (const auto& [name, s] : spawns)
            EXPECT_GT(Math::Magnitude(s - at), chase + kMargin) << name << " is within the chase reach of " << g["name"];
    }
}

TEST_F(HouseLevel, WithTheDoorsOpenEverythingLiesOnOneIslandWithinReach)
{
    SetDoorsClosed(false);
    std::vector<Transform*> points = SpawnPoints();
    for (GameObject* go : SceneManager::GetActiveScene()->AllObjects())
        if (go->name().rfind("GhostPost", 0) == 0)
            points.push_back(go->transform());
    for (Transform* t : points) {
        NavMeshHit hit;
        ASSERT_TRUE(Navigation::SamplePosition(t->position(), 0.5f, hit)) << t->name() << " is off the mesh";
        EXPECT_TRUE(ConnectedToSpawn(hit.position)) << t->name() << " is cut off";
    }

    // Weapon places: on the mesh's island within arm's reach of a clear eye line.
    Transform* weapons = Named("Weapons")[0]->transform();
    for (int i = 0; i < weapons->childCount(); ++i) {
        const Vector3 p = weapons->GetChild(i)->position();
        NavMeshHit hit;
        ASSERT_TRUE(Navigation::SamplePosition(p, 2.f, hit)) << weapons->GetChild(i)->name();
        EXPECT_TRUE(ConnectedToSpawn(hit.position)) << weapons->GetChild(i)->name();
    }

    // Interactive objects: pickups lying in a drawer are reached through their drawer, the digit
    // through its chest (both open first).
    for (const char* name : {"DoorNormal", "Door_Slider", "MainDoor", "Drawer1", "Drawer2", "Drawer3", "Chest_Gold", "Chest_Main",
                             "SpecialKey", "DoorKey", "AccessCard"})
        for (GameObject* go : Named(name)) {
            GameObject* target = go;
            for (Transform* t = go->transform()->parent(); t; t = t->parent())
                if (t->name().rfind("Drawer", 0) == 0)
                    target = t->gameObject();
            const std::string why = Reach(target);
            EXPECT_TRUE(why.empty()) << name << " at " << go->transform()->position().x << ", " << go->transform()->position().y << ", "
                                     << go->transform()->position().z << ": " << why;
        }
}

TEST_F(HouseLevel, ClosedDoorsShutTheirDoorwaysAndTheWayOutPassesTheMainDoor)
{
    // Every door here is its room's only way in, so shut it parts the two sides.
    SetDoorsClosed(true);
    auto sides = [](GameObject* door, Vector3& a, Vector3& b) {
        auto* o = door->GetComponent<NavMeshObstacle>();
        const Vector3 c = door->transform()->TransformPoint(o->center()) - Vector3(0, 1.0f, 0);
        const Vector3 n = door->transform()->forward() * 0.8f;
        NavMeshHit ha, hb;
        const bool ok = Navigation::SamplePosition(c - n, 0.6f, ha) && Navigation::SamplePosition(c + n, 0.6f, hb);
        a = ha.position;
        b = hb.position;
        return ok;
    };
    for (const char* name : {"DoorNormal", "Door_Slider", "MainDoor"})
        for (GameObject* door : Named(name)) {
            Vector3 a, b;
            ASSERT_TRUE(sides(door, a, b)) << name << ": no floor on both sides";
            EXPECT_FALSE(Navigation::IsConnected(a, b)) << name << " at " << a.x << ", " << a.z << " leaves a way through";
        }

    SetDoorsClosed(false);
    for (GameObject* door : Named("DoorNormal")) {
        Vector3 a, b;
        ASSERT_TRUE(sides(door, a, b));
        EXPECT_TRUE(Navigation::IsConnected(a, b)) << "open door at " << a.x << ", " << a.z;
    }

    GameObject* main = Named("MainDoor")[0];
    const Vector3 win = Named("gameWinTrigger")[0]->transform()->position();
    NavMeshHit outside;
    ASSERT_TRUE(Navigation::SamplePosition(win, 1.5f, outside));
    NavMeshPath path;
    EXPECT_TRUE(Navigation::CalculatePath(m_Spawn, outside.position, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << "the open main door leads out";

    main->GetComponent<NavMeshObstacle>()->setEnabled(true);
    Navigation::ApplyObstacles();
    for (Transform* s : SpawnPoints()) {
        NavMeshPath p;
        Navigation::CalculatePath(s->position(), outside.position, p);
        EXPECT_NE(p.status, NavMeshPathStatus::PathComplete) << "a way out past the shut main door from " << s->name();
    }
}

// Offscreen views down the hall, into the living room and along the landing: dark on the whole,
// with lamp-lit patches. HH_HOUSE_SHOTS=<folder> also writes the views as PNG for a look.
class HouseView : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        SceneLoader::ClearTemplates();
        std::string error;
        if (!m_View.Open(320, 180, error))
            GTEST_SKIP() << "no offscreen GLES 3 context: " << error;
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        m_View.Close();
    }
    TestSupport::OffscreenView m_View;
};

TEST_F(HouseView, RoomsAreDarkBetweenWarmLamps)
{
    Json scene = HouseScene();
    scene["objects"].push_back({{"name", "Eye"}, {"tag", "MainCamera"},
                                {"components", {{{"type", "Camera"}, {"m_FieldOfView", 70}, {"m_NearClipPlane", 0.05}, {"m_FarClipPlane", 40}}}}});
    ASSERT_NE(SceneManager::LoadSceneFromJson(scene, "HouseView", "house-view"), nullptr);
    ASSERT_EQ(Log::ErrorCount(), 0);
    Transform* eye = GameObject::Find("Eye")->transform();
    struct View { const char* name; Vector3 from, to; };
    const View views[] = {
        {"hall", {8.2f, 1.6f, 0.6f}, {7.6f, 1.3f, 8.f}},
        {"living", {5.4f, 1.6f, 1.0f}, {1.5f, 1.0f, 4.5f}},
        {"landing", {7.f, 4.6f, 0.6f}, {8.f, 4.2f, 8.f}},
        {"kitchen", {10.6f, 1.6f, 11.0f}, {14.f, 1.0f, 8.5f}},
    };
    const char* shots = std::getenv("HH_HOUSE_SHOTS");
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        eye->setPosition(v.from);
        eye->LookAt(v.to, {0, 1, 0});
        Step();
        const Image img = Render::Capture();
        ASSERT_GT(img.width, 0);
        if (shots)
            img.SavePng(std::string(shots) + "/house_" + v.name + ".png");
        double sum = 0;
        int bright = 0, black = 0;
        const int n = img.width * img.height;
        for (int i = 0; i < n; ++i) {
            const int b = img.rgba[static_cast<size_t>(i) * 4] + img.rgba[static_cast<size_t>(i) * 4 + 1] + img.rgba[static_cast<size_t>(i) * 4 + 2];
            sum += b;
            bright += b > 240 ? 1 : 0;
            black += b < 12 ? 1 : 0;
        }
        const double mean = sum / n / 3.0;
        EXPECT_LT(mean, 90.0) << "a dark house";
        EXPECT_GT(mean, 6.0) << "not a black screen";
        EXPECT_GT(bright, n / 1000) << "a lamp or a lamp-lit patch in view";
        EXPECT_LT(black, n * 9 / 10);
    }
}

} // namespace
