// The first-person item database and the arm sets: the same bytes are read as each.
#include "FuzzSupport.h"

#include "framework/equipment/database/FPItemDatabase.h"
#include "framework/equipment/database/FirstPersonArms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Init();
    const Platform::JsonResult r = Fuzz::Read(data, size);
    if (!r.ok)
        return 0;
    Fuzz::ResetScene();
    (void)Ordvane::FPItemDatabase::FromJson(r.json, "fuzz.json");
    (void)Ordvane::FirstPersonArms::FromJson(r.json, "fuzz.json");
    Platform::Engine::Shutdown();
    return 0;
}
