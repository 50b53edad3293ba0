/*
 * Routes the static Navigation calls to the current world's NavMeshWorld and gives neutral answers
 * (false, 0, default settings) when none is installed. Install makes that object, hands it to the
 * engine as a system and catches up on components already live in the loaded scenes; Uninstall
 * takes it out of the engine before destroying it. From then on a scene hook rebuilds the mesh
 * with settings parsed from the scene's JSON. Path and point queries pass straight through to the
 * mesh object, and IsConnected is built on CalculatePath.
 */
#include "platform/navigation/Navigation.h"

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshWorldInternal.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

#include <memory>

namespace Platform {

namespace {
// One world's navigation: the mesh and its tile cache, the query object and the crowd, all held
// by the NavMeshWorld that Install makes and Uninstall drops. The World keeps it (StateOf) and
// calls Uninstall in its teardown, after the scenes and before physics, so a new world starts
// with no mesh and no agents.
struct NavigationState {
    static constexpr RunArea kArea = RunArea::Navigation;
    std::unique_ptr<NavMeshWorld> world;
    ~NavigationState()
    {
        if (world) // normally dropped by the world's teardown first
            Engine::RemoveSystem(world.get());
    }
};
// Looked up afresh on each call, so the same static functions act on another navigation state as
// soon as the current world changes.
NavigationState& S() { return World::Current().StateOf<NavigationState>(); }

// The scene hook is engine code added once per process (the hooks, like the systems list, serve
// every world); it builds the mesh of whichever world is current.
bool g_HookAdded = false;

NavMeshSettings ActiveSceneSettings()
{
    Scene* s = SceneManager::GetActiveScene();
    return s ? NavMeshSettings::FromJson(s->settings()) : NavMeshSettings{};
}

// Reads one number, falling back to `value` when the key is absent or not a number. Out-of-range
// input goes to the nearer bound: an agentSlope of 120 becomes 89, a cellSize of 0 becomes 0.02.
float Clamped(const nlohmann::json& j, const char* key, float value, float lo, float hi)
{
    if (!j.contains(key))
        return value;
    if (!j[key].is_number()) {
        Log::Warning(std::string("Navigation: navmesh.") + key + " is not a number; using the default");
        return value;
    }
    const float v = j[key].get<float>();
    // Written as a negated range test so that NaN, which fails both comparisons, is caught here
    // too; the return below then sends it to `lo`.
    if (!(v >= lo && v <= hi)) {
        Log::Warning(std::string("Navigation: navmesh.") + key + " is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; clamped");
        return v < lo || v != v ? lo : hi;
    }
    return v;
}
} // namespace

NavMeshSettings NavMeshSettings::FromJson(const nlohmann::json& sceneSettings)
{
    NavMeshSettings s;
    if (!sceneSettings.is_object() || !sceneSettings.contains("navmesh"))
        return s;
    const auto& j = sceneSettings["navmesh"];
    if (!j.is_object()) {
        Log::Warning("Navigation: scene setting 'navmesh' is not an object; using the defaults");
        return s;
    }
    s.agentRadius = Clamped(j, "agentRadius", s.agentRadius, 0.f, 5.f);
    s.agentHeight = Clamped(j, "agentHeight", s.agentHeight, 0.1f, 10.f);
    s.agentClimb = Clamped(j, "agentClimb", s.agentClimb, 0.f, 5.f);
    s.agentSlope = Clamped(j, "agentSlope", s.agentSlope, 0.f, 89.f);
    s.cellSize = Clamped(j, "cellSize", s.cellSize, 0.02f, 2.f);
    s.cellHeight = Clamped(j, "cellHeight", s.cellHeight, 0.02f, 2.f);
    // Clamped as a float, then truncated, so 48.9 gives 48 cells; the upper bound of 255 still
    // holds after the cast.
    s.tileSize = static_cast<int>(Clamped(j, "tileSize", float(s.tileSize), 16.f, 255.f));
    return s;
}

float NavMeshPath::Length() const
{
    // Starts at the second corner, so a path with no corners or just one has length 0.
    float d = 0.f;
    for (size_t i = 1; i < corners.size(); ++i)
        d += glm::length(corners[i] - corners[i - 1]);
    return d;
}

NavMeshWorld* NavMeshWorld::Get() { return S().world.get(); }

void Navigation::Install()
{
    NavigationState& state = S();
    // A second Install in the same world keeps the existing mesh and agents.
    if (state.world)
        return;
    state.world = std::make_unique<NavMeshWorld>();
    NavMeshWorld* const nav = state.world.get();
    Engine::AddSystem(nav, 10);
    World::Current().Adopt(World::Part::Navigation, &Navigation::Uninstall);
    if (!g_HookAdded) {
        g_HookAdded = true;
        // The hook captures nothing and asks for the current NavMeshWorld when it runs. It
        // outlives Uninstall, so a captured pointer would dangle; with no navigation installed it
        // does nothing.
        SceneManager::AddEngineSceneHook([](Scene& scene) {
            if (NavMeshWorld* w = NavMeshWorld::Get())
                w->Build(NavMeshSettings::FromJson(scene.settings()));
        });
    }
    // Components enabled before this point had no navigation to register with, so the active ones
    // in loaded scenes are added here.
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* go : s->AllObjects()) {
            for (NavMeshObstacle* o : go->GetComponents<NavMeshObstacle>())
                if (o->isActiveAndEnabled())
                    nav->Register(o);
            for (NavMeshAgent* a : go->GetComponents<NavMeshAgent>())
                if (a->isActiveAndEnabled())
                    nav->Register(a);
        }
}

void Navigation::Uninstall()
{
    NavigationState& state = S();
    if (!state.world)
        return;
    // The engine was given a raw pointer, so it must let go of it before the object is destroyed.
    Engine::RemoveSystem(state.world.get());
    // Moved out first: agents leaving the crowd in its destructor find no navigation to call.
    std::unique_ptr<NavMeshWorld> dropped = std::move(state.world);
    dropped.reset();
    World::Current().Release(World::Part::Navigation);
}

bool Navigation::IsInstalled() { return NavMeshWorld::Get() != nullptr; }
bool Navigation::Build() { return Build(ActiveSceneSettings()); }
bool Navigation::Build(const NavMeshSettings& settings)
{
    NavMeshWorld* nav = NavMeshWorld::Get();
    return nav && nav->Build(settings);
}
bool Navigation::HasMesh()
{
    const NavMeshWorld* nav = NavMeshWorld::Get();
    return nav && nav->HasMesh();
}
int Navigation::AgentCount()
{
    const NavMeshWorld* nav = NavMeshWorld::Get();
    return nav ? nav->CrowdAgentCount() : 0;
}

const NavMeshSettings& Navigation::settings()
{
    // Static because the function returns a reference, which has to stay valid after the call when
    // no navigation is installed.
    static const NavMeshSettings defaults;
    const NavMeshWorld* nav = NavMeshWorld::Get();
    return nav ? nav->settings() : defaults;
}

void Navigation::ApplyObstacles()
{
    if (NavMeshWorld* nav = NavMeshWorld::Get())
        nav->ApplyObstacles();
}

bool Navigation::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path)
{
    // Cleared before anything can fail, so a false return without navigation leaves no corners
    // from an earlier query and the status PathInvalid.
    path.Clear();
    const NavMeshWorld* nav = NavMeshWorld::Get();
    return nav && nav->Path(from, to, path);
}

bool Navigation::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit)
{
    hit = NavMeshHit{};
    dtPolyRef ref;
    Vector3 p;
    const NavMeshWorld* nav = NavMeshWorld::Get();
    if (!nav || !(maxDistance > 0.f) || !nav->Nearest(point, Vector3(maxDistance), ref, p))
        return false;
    const float d = glm::length(p - point);
    // Nearest searches a box, whose corners lie farther away than maxDistance. With maxDistance 1,
    // a mesh point offset by (0.9, 0, 0.9) is inside the box but about 1.27 m away, so it is
    // refused here.
    if (d > maxDistance)
        return false;
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool Navigation::IsConnected(const Vector3& a, const Vector3& b)
{
    NavMeshPath path;
    // The status has to be checked as well, because CalculatePath also returns true for a path
    // that stops short.
    return CalculatePath(a, b, path) && path.status == NavMeshPathStatus::PathComplete;
}

} // namespace Platform
