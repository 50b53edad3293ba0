// Sound files: WAV or Ogg bytes decoded as a clip is loaded.
#include "FuzzSupport.h"

#include "platform/audio/AudioClip.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Init();
    (void)Platform::AudioClip::Decode(std::span<const uint8_t>(data, size), "fuzz");
    return 0;
}
