// Animation clips and animator controllers: the same bytes are read as each.
#include "FuzzSupport.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Init();
    const Platform::JsonResult r = Fuzz::Read(data, size);
    if (!r.ok)
        return 0;
    std::string error;
    (void)Platform::AnimationClip::FromJson(r.json, "fuzz", error);
    error.clear();
    (void)Platform::AnimatorController::FromJson(r.json, "fuzz", error);
    return 0;
}
