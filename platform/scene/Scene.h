#pragma once
// Scenes own their game objects. The scene manager keeps the build list (content/build.json),
// loads scenes at the end of the frame (so a caller can ask for a scene and then set what the
// next scene needs), loads in the background with progress, and tells listeners once a new
// scene's objects have had Awake and OnEnable, before any Start.
#include "platform/scene/Object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    const std::string& name() const { return m_Name; }
    // -1 for scenes outside the build list (tests, the persistent scene).
    int buildIndex() const { return m_BuildIndex; }
    std::vector<GameObject*> GetRootGameObjects() const;
    // Every live object, in creation order.
    std::vector<GameObject*> AllObjects() const;
    size_t objectCount() const;

    // Scene-wide render settings read by the renderer (ambient light, fog, clear colour...).
    nlohmann::json& settings() { return m_Settings; }
    const nlohmann::json& settings() const { return m_Settings; }

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class SceneManager;
    GameObject* Add(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Remove(GameObject* go);
    void Compact();

    std::string m_Name;
    int m_BuildIndex;
    std::vector<std::unique_ptr<GameObject>> m_Objects; // null holes until Compact
    nlohmann::json m_Settings = nlohmann::json::object();
};

// Progress of a background load. Progress reaches 0.9 when the scene is ready and holds there
// until `allowSceneActivation`; activation happens at the end of a frame, then progress is 1.
struct AsyncOperation {
    float progress = 0.f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

struct BuildEntry {
    std::string name;
    std::string path; // content-relative scene file
};

class SceneManager {
public:
    // Reads the build list (content-relative path); false and an error when it is unusable.
    static bool LoadBuildList(const std::string& path = "build.json");
    static void SetBuildList(std::vector<BuildEntry> entries);
    static int sceneCountInBuildSettings();
    static int GetBuildIndex(std::string_view name); // -1 when not in the list
    static std::string GetSceneNameByBuildIndex(int index);

    // Takes effect at the end of the frame; false (and an error) for a scene not in the list.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene* GetActiveScene();
    // Objects kept across loads live here.
    static Scene* PersistentScene();
    static std::vector<Scene*> LoadedScenes(); // persistent scene last
    // An empty scene made active (tests, tools); replaces the active one at once.
    static Scene* CreateScene(std::string name);
    // Loads a scene from a JSON document at once and makes it active (tests, tools).
    static Scene* LoadSceneFromJson(const nlohmann::json& doc, std::string name, std::string fileForMessages);

    // Called after the new scene's Awake/OnEnable, before any of its Start. The listener is
    // dropped when `owner` is destroyed or removed.
    static void AddSceneLoadedListener(Object* owner, std::function<void(Scene&)> fn);
    static void RemoveSceneLoadedListeners(Object* owner);
    // Engine systems (physics world, navigation mesh) hear of a new scene before components do.
    static void AddEngineSceneHook(std::function<void(Scene&)> fn);

    static void DontDestroyOnLoad(GameObject* go);

    // Engine side: advances background loads and applies a pending load (end of frame).
    static void EndOfFrame();
    static bool HasPendingLoad();
    // Unloads everything (shutdown, tests).
    static void UnloadAll();
};

} // namespace Platform
