/*
 * Holds the running world's scenes and switches between them. Load requests are checked against
 * the build list and queued; EndOfFrame advances just the front of that queue and hands a ready
 * entry to Activate, which clears out the old scene, builds the new one and tells the listeners.
 * CreateScene, LoadSceneFromJson and UnloadAll bypass the queue and act at once. Build list,
 * scenes, listeners and queue share one ManagerState reached through M(), while engine hooks are
 * process-wide. A Scene owns its objects in a flat list, children included, and every object added
 * remembers its slot there.
 */
#include "platform/scene/Scene.h"

#include "platform/core/Log.h"
#include "platform/core/RunState.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/SceneLoader.h"
#include "platform/settings/SettingsStore.h"

#include <algorithm>

namespace Platform {

// Scene ----------------------------------------------------------------------------------------
Scene::Scene(std::string name, int buildIndex) : m_Name(std::move(name)), m_BuildIndex(buildIndex) {}
Scene::~Scene() = default;

// Takes ownership and appends. The stored index lets Remove find the object without a search, so
// it must match the slot the object lands in.
GameObject* Scene::Add(std::unique_ptr<GameObject> go)
{
    GameObject* raw = go.get();
    raw->m_Scene = this;
    raw->m_SceneIndex = m_Objects.size();
    m_Objects.push_back(std::move(go));
    return raw;
}

// Hands ownership back to the caller and leaves a null hole, so the indices of the objects behind
// it stay right. Code that walks m_Objects must allow for nulls until Compact has run.
std::unique_ptr<GameObject> Scene::Remove(GameObject* go)
{
    // A valid index is not enough: the slot must also hold this very object. Otherwise the result
    // is null and nothing changes.
    if (go->m_SceneIndex >= m_Objects.size() || m_Objects[go->m_SceneIndex].get() != go)
        return nullptr;
    auto owned = std::move(m_Objects[go->m_SceneIndex]);
    go->m_Scene = nullptr;
    return owned;
}

// Closes the holes left by Remove. Survivors shift down, so their indices are rewritten: in [A,
// null, B], B moves from slot 2 to slot 1, and Remove(B) would fail with the old index.
void Scene::Compact()
{
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), nullptr), m_Objects.end());
    for (size_t i = 0; i < m_Objects.size(); ++i)
        m_Objects[i]->m_SceneIndex = i;
}

// Returns a snapshot of non-owning pointers, so DestroyAllIn can destroy objects while walking it
// without touching the list being iterated.
std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> out;
    for (const auto& go : m_Objects)
        if (go && IsAlive(go.get()) && !go->transform()->parent())
            out.push_back(go.get());
    return out;
}

std::vector<GameObject*> Scene::AllObjects() const
{
    std::vector<GameObject*> out;
    out.reserve(m_Objects.size());
    for (const auto& go : m_Objects)
        if (go && IsAlive(go.get()))
            out.push_back(go.get());
    return out;
}

size_t Scene::objectCount() const
{
    // Counted afresh on each call, because the list's size also includes holes and objects that
    // are no longer alive.
    return static_cast<size_t>(std::count_if(m_Objects.begin(), m_Objects.end(), [](auto& g) { return g && IsAlive(g.get()); }));
}

// Scene manager --------------------------------------------------------------------------------
namespace {

// The owner is held twice: the Ref tells whether it still lives, and the raw pointer is only
// compared by address when listeners are removed.
struct Listener {
    Ref<Object> owner;
    const Object* raw;
    std::function<void(Scene&)> fn;
};

struct PendingLoad {
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> op; // null for a plain LoadScene
    Json doc;
    bool parsed = false;
    bool failed = false;
};

// One world's scenes: a new world has no build list, no scene and no listener.
struct ManagerState {
    static constexpr RunArea kArea = RunArea::Scenes;
    std::vector<BuildEntry> build;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::vector<Listener> listeners;
    std::vector<PendingLoad> pending; // first is applied first
};

ManagerState& M() { return RunState::Of<ManagerState>(); }

// The engine's own call-backs on every load (the navigation mesh build): engine code installed
// once per process, like the systems list, so every world runs them.
std::vector<std::function<void(Scene&)>>& EngineHooks()
{
    static std::vector<std::function<void(Scene&)>> hooks;
    return hooks;
}

void DestroyAllIn(Scene& scene)
{
    for (GameObject* go : scene.GetRootGameObjects())
        DestroyImmediate(go);
}

void NotifyLoaded(Scene& scene)
{
    for (auto& h : EngineHooks())
        h(scene);
    auto& ls = M().listeners;
    // Calls go through a copy because a listener may add or remove listeners, which would
    // invalidate an iteration over the live vector. One added here is first called on the next
    // load. The owner is tested right before its call, since an earlier listener may have
    // destroyed it.
    auto snapshot = ls;
    for (auto& l : snapshot)
        if (l.owner)
            l.fn(scene);
    ls.erase(std::remove_if(ls.begin(), ls.end(), [](const Listener& l) { return !l.owner; }), ls.end());
}

// Reads the scene file into `doc` without touching the active scene, so a file that fails to load
// leaves the current scene running. The index was range-checked when the request was queued, and
// the build list must still hold that entry here and in Activate.
bool Parse(PendingLoad& p)
{
    const BuildEntry& e = M().build[static_cast<size_t>(p.buildIndex)];
    JsonResult r = Resources::LoadJson(e.path);
    p.parsed = true;
    if (!r.ok) {
        Log::Error(r.error);
        p.failed = true;
        return false;
    }
    p.doc = std::move(r.json);
    return true;
}

// Swaps scenes. `p` must already be out of the queue, because object callbacks and listeners run
// in here and may queue further loads, which can move the vector's elements.
void Activate(PendingLoad& p)
{
    ManagerState& m = M();
    const BuildEntry& e = m.build[static_cast<size_t>(p.buildIndex)];
    // Old scene out first: its OnDisable/OnDestroy run before the new scene wakes.
    if (m.active)
        DestroyAllIn(*m.active);
    Lifecycle::RunDestruction();
    // A scene change is one of the moments settings changed in memory reach the disk.
    SettingsStore::Save();
    // Becomes the active scene before it is filled, so code that asks for GetActiveScene during
    // the load gets the new one. The assignment also frees the old Scene object.
    m.active = std::make_unique<Scene>(e.name, p.buildIndex);
    SceneLoader::Load(*m.active, p.doc, e.path);
    if (p.op) {
        // Set before listeners run, so they already see the operation as finished.
        p.op->progress = 1.f;
        p.op->isDone = true;
    }
    NotifyLoaded(*m.active);
}

// If two entries share a name, the first one wins. The returned index becomes stale when the build
// list is replaced.
int IndexOf(std::string_view name)
{
    auto& b = M().build;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace

bool SceneManager::LoadBuildList(const std::string& path)
{
    JsonResult r = Resources::LoadJson(path);
    if (!r.ok) {
        Log::Error(r.error);
        return false;
    }
    const Json& j = r.json;
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log::Errorf("{}: expected {{\"scenes\": [{{\"name\": ..., \"path\": ...}}]}}", path);
        return false;
    }
    // Entries are gathered aside and installed only after the whole list has passed, so one bad
    // entry leaves the previous build list in place.
    std::vector<BuildEntry> entries;
    for (const Json& s : j["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("path") || !s["path"].is_string()) {
            Log::Errorf("{}: each scene needs a \"name\" and a \"path\"", path);
            return false;
        }
        entries.push_back({s["name"].get<std::string>(), s["path"].get<std::string>()});
    }
    SetBuildList(std::move(entries));
    return true;
}

void SceneManager::SetBuildList(std::vector<BuildEntry> entries) { M().build = std::move(entries); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(M().build.size()); }
int SceneManager::GetBuildIndex(std::string_view name) { return IndexOf(name); }
std::string SceneManager::GetSceneNameByBuildIndex(int index)
{
    return index >= 0 && index < sceneCountInBuildSettings() ? M().build[static_cast<size_t>(index)].name : std::string();
}

bool SceneManager::LoadScene(std::string_view name)
{
    int i = IndexOf(name);
    if (i < 0) {
        Log::Errorf("Scene '{}' couldn't be loaded because it has not been added to the build settings", name);
        return false;
    }
    return LoadScene(i);
}

bool SceneManager::LoadScene(int buildIndex)
{
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Errorf("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex,
                    sceneCountInBuildSettings());
        return false;
    }
    // A later request in the same frame replaces an earlier one, as the last word counts.
    auto& pend = M().pending;
    // Only plain loads are replaced; background loads have an `op` and stay. With [async A, plain
    // B] queued, LoadScene(C) gives [async A, plain C], and C waits its turn behind A.
    pend.erase(std::remove_if(pend.begin(), pend.end(), [](const PendingLoad& p) { return !p.op; }), pend.end());
    PendingLoad p;
    p.buildIndex = buildIndex;
    pend.push_back(std::move(p));
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name)
{
    int i = IndexOf(name);
    if (i < 0) {
        Log::Errorf("Scene '{}' couldn't be loaded because it has not been added to the build settings", name);
        return nullptr;
    }
    return LoadSceneAsync(i);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Errorf("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex,
                    sceneCountInBuildSettings());
        return nullptr;
    }
    PendingLoad p;
    p.buildIndex = buildIndex;
    p.op = std::make_shared<AsyncOperation>();
    // Copied before `p` is moved into the queue. Caller and queue then share one operation:
    // progress is written through it, and the caller's allowSceneActivation is read through it.
    auto op = p.op;
    M().pending.push_back(std::move(p));
    return op;
}

// Creates an empty scene on first use, so callers get a scene even before one has been loaded.
Scene* SceneManager::GetActiveScene()
{
    ManagerState& m = M();
    if (!m.active)
        m.active = std::make_unique<Scene>("Untitled", -1);
    return m.active.get();
}

Scene* SceneManager::PersistentScene()
{
    ManagerState& m = M();
    if (!m.persistent)
        m.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return m.persistent.get();
}

std::vector<Scene*> SceneManager::LoadedScenes()
{
    std::vector<Scene*> out;
    out.push_back(GetActiveScene());
    out.push_back(PersistentScene());
    return out;
}

// The old scene's pending destruction is run before its Scene object is replaced, because that
// object owns the memory. Scene listeners are not told; LoadSceneFromJson does that itself after
// filling the scene.
Scene* SceneManager::CreateScene(std::string name)
{
    ManagerState& m = M();
    if (m.active)
        DestroyAllIn(*m.active);
    Lifecycle::RunDestruction();
    m.active = std::make_unique<Scene>(std::move(name), -1);
    return m.active.get();
}

Scene* SceneManager::LoadSceneFromJson(const Json& doc, std::string name, std::string file)
{
    Scene* s = CreateScene(std::move(name));
    SceneLoader::Load(*s, doc, file);
    NotifyLoaded(*s);
    return s;
}

void SceneManager::AddSceneLoadedListener(Object* owner, std::function<void(Scene&)> fn)
{
    M().listeners.push_back({Ref<Object>(owner), owner, std::move(fn)});
}

void SceneManager::AddEngineSceneHook(std::function<void(Scene&)> fn) { EngineHooks().push_back(std::move(fn)); }

void SceneManager::RemoveSceneLoadedListeners(Object* owner)
{
    auto& ls = M().listeners;
    ls.erase(std::remove_if(ls.begin(), ls.end(), [owner](const Listener& l) { return l.raw == owner; }), ls.end());
}

// Moves the whole tree that contains `go`, even when `go` is a child and the warning is logged.
// Scenes own objects singly, so a descendant left behind would be freed along with the old Scene
// object.
void SceneManager::DontDestroyOnLoad(GameObject* go)
{
    if (!IsAlive(go))
        return;
    GameObject* root = go->transform()->root()->gameObject();
    if (root != go)
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    Scene* persistent = PersistentScene();
    if (root->scene() == persistent)
        return;
    std::vector<GameObject*> subtree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        subtree.push_back(g);
        for (Transform* c : g->transform()->children())
            collect(c->gameObject());
    };
    collect(root);
    for (GameObject* g : subtree) {
        Scene* from = g->scene();
        // Remove leaves a hole instead of shifting, so the other objects' indices hold throughout
        // this loop.
        auto owned = from->Remove(g);
        if (owned)
            persistent->Add(std::move(owned));
    }
}

bool SceneManager::HasPendingLoad() { return !M().pending.empty(); }

// A background load takes at least four calls: the first parses and sets progress to 0.3, the next
// two raise it to 0.6 and 0.9, and the fourth activates if permitted. While it waits for
// permission, requests behind it wait too.
void SceneManager::EndOfFrame()
{
    ManagerState& m = M();
    if (m.pending.empty())
        return;
    // Plain loads take effect now; background loads parse, report progress, and wait for
    // permission to activate. Only the first request in the queue advances.
    PendingLoad& p = m.pending.front();
    if (!p.op) {
        // Moved to a local and erased first, since `p` refers into the vector and Activate runs
        // code that may queue another load.
        PendingLoad now = std::move(p);
        m.pending.erase(m.pending.begin());
        if (Parse(now))
            Activate(now);
        return;
    }
    if (!p.parsed) {
        // On failure the operation ends with isDone true while its progress is still below 1, and
        // the active scene is kept.
        if (!Parse(p)) {
            p.op->isDone = true;
            m.pending.erase(m.pending.begin());
            return;
        }
        p.op->progress = 0.3f;
        return;
    }
    // Objects are built at activation; progress moves in steps so a bar shows it.
    if (p.op->progress < 0.9f) {
        p.op->progress = std::min(0.9f, p.op->progress + 0.3f);
        return;
    }
    if (!p.op->allowSceneActivation)
        return;
    PendingLoad now = std::move(p);
    m.pending.erase(m.pending.begin());
    Activate(now);
}

// Templates go first, while the persistent scene they live in still exists. Destruction is then
// run to the end before the Scene objects are freed. The build list and engine hooks survive.
void SceneManager::UnloadAll()
{
    ManagerState& m = M();
    m.pending.clear();
    SceneLoader::ClearTemplates();
    if (m.active)
        DestroyAllIn(*m.active);
    if (m.persistent)
        DestroyAllIn(*m.persistent);
    Lifecycle::RunDestruction();
    m.active.reset();
    m.persistent.reset();
    m.listeners.clear();
}

} // namespace Platform
