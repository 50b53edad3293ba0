#pragma once
// Ogg Vorbis decoding for audio clips (stb_vorbis, compiled into this library once).
#include "platform/audio/WavCodec.h"

namespace Platform {

class VorbisCodec {
public:
    // True when `bytes` start with an Ogg page.
    static bool LooksLikeOgg(std::span<const uint8_t> bytes);
    // Decodes a whole mono or stereo stream into `out`; false with `error` when it cannot.
    static bool Decode(std::span<const uint8_t> bytes, PcmData& out, std::string& error);
};

} // namespace Platform
