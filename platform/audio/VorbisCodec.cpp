#include "platform/audio/VorbisCodec.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// Debian ships the single-file decoder under this name; this is its one implementation unit.
#include <stb/stb_vorbis.h>

namespace Platform {

bool VorbisCodec::LooksLikeOgg(std::span<const uint8_t> bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

bool VorbisCodec::Decode(std::span<const uint8_t> bytes, PcmData& out, std::string& error)
{
    if (!LooksLikeOgg(bytes)) {
        error = "not an Ogg stream";
        return false;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "file too large";
        return false;
    }
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames <= 0 || !decoded) {
        std::free(decoded);
        error = frames == 0 ? "no samples" : "corrupt Vorbis stream";
        return false;
    }
    if (channels != 1 && channels != 2) {
        std::free(decoded);
        error = "unsupported channel count " + std::to_string(channels) + " (1 or 2)";
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    out.samples.assign(decoded, decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(decoded);
    return true;
}

} // namespace Platform
