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
std::unique_ptr<NavMeshWorld> g_World;
bool g_HookAdded = false;

NavMeshSettings ActiveSceneSettings()
{
    Scene* s = SceneManager::GetActiveScene();
    return s ? NavMeshSettings::FromJson(s->settings()) : NavMeshSettings{};
}

float Clamped(const nlohmann::json& j, const char* key, float value, float lo, float hi)
{
    if (!j.contains(key))
        return value;
    if (!j[key].is_number()) {
        Log::Warning(std::string("Navigation: navmesh.") + key + " is not a number; using the default");
        return value;
    }
    const float v = j[key].get<float>();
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
    s.tileSize = static_cast<int>(Clamped(j, "tileSize", float(s.tileSize), 16.f, 255.f));
    return s;
}

float NavMeshPath::Length() const
{
    float d = 0.f;
    for (size_t i = 1; i < corners.size(); ++i)
        d += glm::length(corners[i] - corners[i - 1]);
    return d;
}

void Navigation::Install()
{
    if (g_World)
        return;
    g_World = std::make_unique<NavMeshWorld>();
    NavMeshWorld::SetInstance(g_World.get());
    Engine::AddSystem(g_World.get(), 10);
    World::Current().Adopt(World::Part::Navigation, &Navigation::Uninstall);
    if (!g_HookAdded) {
        g_HookAdded = true;
        SceneManager::AddEngineSceneHook([](Scene& scene) {
            if (NavMeshWorld* w = NavMeshWorld::Get())
                w->Build(NavMeshSettings::FromJson(scene.settings()));
        });
    }
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* go : s->AllObjects()) {
            for (NavMeshObstacle* o : go->GetComponents<NavMeshObstacle>())
                if (o->isActiveAndEnabled())
                    g_World->Register(o);
            for (NavMeshAgent* a : go->GetComponents<NavMeshAgent>())
                if (a->isActiveAndEnabled())
                    g_World->Register(a);
        }
}

void Navigation::Uninstall()
{
    if (!g_World)
        return;
    Engine::RemoveSystem(g_World.get());
    NavMeshWorld::SetInstance(nullptr);
    g_World.reset();
    World::Current().Release(World::Part::Navigation);
}

bool Navigation::IsInstalled() { return g_World != nullptr; }
bool Navigation::Build() { return Build(ActiveSceneSettings()); }
bool Navigation::Build(const NavMeshSettings& settings) { return g_World && g_World->Build(settings); }
bool Navigation::HasMesh() { return g_World && g_World->HasMesh(); }

const NavMeshSettings& Navigation::settings()
{
    static const NavMeshSettings defaults;
    return g_World ? g_World->settings() : defaults;
}

void Navigation::ApplyObstacles()
{
    if (g_World)
        g_World->ApplyObstacles();
}

bool Navigation::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path)
{
    path.Clear();
    return g_World && g_World->Path(from, to, path);
}

bool Navigation::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit)
{
    hit = NavMeshHit{};
    dtPolyRef ref;
    Vector3 p;
    if (!g_World || !(maxDistance > 0.f) || !g_World->Nearest(point, Vector3(maxDistance), ref, p))
        return false;
    const float d = glm::length(p - point);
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
    return CalculatePath(a, b, path) && path.status == NavMeshPathStatus::PathComplete;
}

} // namespace Platform
