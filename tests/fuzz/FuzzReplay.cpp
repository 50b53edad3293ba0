// Replay files: parsed, then every event played through the input layer for a few frames.
#include "FuzzSupport.h"

#include "platform/input/Input.h"
#include "platform/input/InputReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Init();
    Platform::ReplayFile file;
    if (!Platform::ReplayFile::Parse(Fuzz::Text(data, size), "fuzz.json", file).ok)
        return 0;
    Fuzz::ResetScene();
    Platform::Input::Reset();
    size_t n = 0;
    for (const auto& [t, event] : file.events) {
        Platform::Input::Inject(event);
        if (++n % 8 == 0)
            Fuzz::Step(1);
        if (n > 256)
            break;
    }
    Fuzz::Step(1);
    Platform::Input::Reset();
    Platform::Engine::Shutdown();
    return 0;
}
