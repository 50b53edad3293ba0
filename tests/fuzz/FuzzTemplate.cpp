// Template files ({"object": {...}}): the object is created as a template is, then copied with
// Instantiate (references remapped into the copy) and both run two frames.
#include "FuzzSupport.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Init();
    const Platform::JsonResult r = Fuzz::Read(data, size);
    if (!r.ok || !r.json.is_object() || !r.json.contains("object"))
        return 0;
    Fuzz::ResetScene();
    nlohmann::json scene = {{"objects", nlohmann::json::array({r.json["object"]})}};
    Platform::SceneManager::LoadSceneFromJson(scene, "FuzzTemplate", "fuzz.json");
    const auto roots = Platform::SceneManager::GetActiveScene()->GetRootGameObjects();
    if (!roots.empty() && roots.front())
        Platform::Instantiate(roots.front());
    Fuzz::Step(2);
    Platform::Engine::Shutdown();
    return 0;
}
