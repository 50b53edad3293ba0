// The input map, and the same document as the player's stored binding overrides.
#include "FuzzSupport.h"

#include "platform/input/InputMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Init();
    const Platform::JsonResult r = Fuzz::Read(data, size);
    if (!r.ok)
        return 0;
    Platform::InputMap map;
    std::string error;
    (void)Platform::InputMap::Parse(r.json, map, error);
    Platform::InputMap defaults;
    (void)defaults.ApplyUserOverrides(r.json, error);
    (void)map.ApplyUserOverrides(r.json, error);
    return 0;
}
