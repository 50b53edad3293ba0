// Scene files: read, create every object and component, resolve references, run two frames.
#include "FuzzSupport.h"

#include "platform/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Init();
    const Platform::JsonResult r = Fuzz::Read(data, size);
    if (!r.ok)
        return 0;
    Fuzz::ResetScene();
    Platform::SceneManager::LoadSceneFromJson(r.json, "FuzzScene", "fuzz.json");
    Fuzz::Step(2);
    Platform::Engine::Shutdown();
    return 0;
}
