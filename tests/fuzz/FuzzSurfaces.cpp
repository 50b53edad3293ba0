// Surface definitions (textures, materials and their impact effects).
#include "FuzzSupport.h"

#include "framework/surfaces/SurfaceInfo.h"

// Parses one fuzz input as JSON and feeds it to SurfaceInfo::FromJson on a reset scene, ignoring
// the result; unparsable input returns early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Init();
    const Platform::JsonResult r = Fuzz::Read(data, size);
    if (!r.ok)
        return 0;
    Fuzz::ResetScene();
    (void)Ordvane::SurfaceInfo::FromJson(r.json, "Fuzz", "fuzz.json");
    Platform::Engine::Shutdown();
    return 0;
}
