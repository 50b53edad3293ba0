#include "platform/audio/VorbisCodec.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Debian ships the single-file decoder under this name; this is its one implementation unit.
#include <stb/stb_vorbis.h>

namespace Platform {

namespace {

// Ogg's page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting at 0, over the
// whole page with its checksum field read as zero.
[[maybe_unused]] uint32_t OggCrc(const uint8_t* data, size_t size)
{
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = (i >= 22 && i < 26) ? 0 : data[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

uint32_t ReadU32(const std::vector<uint8_t>& p, size_t at)
{
    return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
}

// The comment header (the stream's second packet): the decoder trusts its vendor and comment
// lengths and writes past its buffer when they exceed the packet, so they are checked first.
bool CommentHeaderFits(const std::vector<uint8_t>& p)
{
    if (p.size() < 15 || p[0] != 3 || std::memcmp(p.data() + 1, "vorbis", 6) != 0)
        return false;
    size_t at = 7;
    const uint32_t vendor = ReadU32(p, at);
    at += 4;
    if (vendor > p.size() - at || p.size() - at - vendor < 4)
        return false;
    at += vendor;
    const uint32_t comments = ReadU32(p, at);
    at += 4;
    if (comments > (p.size() - at) / 4)
        return false;
    for (uint32_t i = 0; i < comments; ++i) {
        if (p.size() - at < 4)
            return false;
        const uint32_t length = ReadU32(p, at);
        at += 4;
        if (length > p.size() - at)
            return false;
        at += length;
    }
    return true;
}

// Every page whole and with a correct checksum, and a comment header that fits its packet: the
// decoder itself checks neither, and damaged headers make it crash or allocate without bound.
bool CheckOggStream(std::span<const uint8_t> bytes, std::string& error)
{
    size_t pos = 0;
    int packetIndex = 0;
    std::vector<uint8_t> packet;
    while (pos < bytes.size()) {
        const size_t left = bytes.size() - pos;
        if (left < 27 || std::memcmp(bytes.data() + pos, "OggS", 4) != 0) {
            error = "damaged Ogg page at byte " + std::to_string(pos);
            return false;
        }
        const uint8_t* page = bytes.data() + pos;
        const size_t segments = page[26];
        if (left < 27 + segments) {
            error = "truncated Ogg page at byte " + std::to_string(pos);
            return false;
        }
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += page[27 + i];
        const size_t pageSize = 27 + segments + body;
        if (left < pageSize) {
            error = "truncated Ogg page at byte " + std::to_string(pos);
            return false;
        }
        const uint32_t stored = uint32_t(page[22]) | uint32_t(page[23]) << 8 | uint32_t(page[24]) << 16 |
                                uint32_t(page[25]) << 24;
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION // fuzz builds: reach the header checks below
        if (OggCrc(page, pageSize) != stored) {
            error = "Ogg page checksum mismatch at byte " + std::to_string(pos);
            return false;
        }
#else
        (void)stored;
#endif
        // Reassemble packets up to the comment header (a packet ends on a segment below 255).
        const uint8_t* data = page + 27 + segments;
        for (size_t i = 0; i < segments && packetIndex < 2; ++i) {
            packet.insert(packet.end(), data, data + page[27 + i]);
            data += page[27 + i];
            if (page[27 + i] < 255) {
                if (packetIndex == 1 && !CommentHeaderFits(packet)) {
                    error = "damaged Vorbis comment header";
                    return false;
                }
                ++packetIndex;
                packet.clear();
            }
        }
        pos += pageSize;
    }
    if (packetIndex < 2) {
        error = "no Vorbis headers";
        return false;
    }
    return true;
}

} // namespace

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
    // The decoder works inside one fixed arena, so a stream whose headers ask for absurd codebooks
    // or buffers fails at once instead of allocating without bound (or stalling while it fills
    // them); 4 MiB is several times what real 48 kHz stereo streams need.
    constexpr int kArenaBytes = 4 << 20;
    std::vector<char> arena(kArenaBytes);
    stb_vorbis_alloc alloc{arena.data(), kArenaBytes};
    if (!CheckOggStream(bytes, error))
        return false;
    int openError = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &openError, &alloc);
    if (!v) {
        error = "corrupt Vorbis stream";
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels != 1 && info.channels != 2) {
        stb_vorbis_close(v);
        error = "unsupported channel count " + std::to_string(info.channels) + " (1 or 2)";
        return false;
    }
    if (info.sample_rate < 8000 || info.sample_rate > 192000) {
        stb_vorbis_close(v);
        error = "unsupported sample rate " + std::to_string(info.sample_rate) + " Hz (8000..192000)";
        return false;
    }
    // At most 20 minutes of 48 kHz stereo (about 220 MB of samples): a clip longer than that is
    // not a game sound, and a stream that claims more is refused rather than filling memory.
    constexpr size_t kMaxSamples = size_t(48000) * 2 * 60 * 20;
    std::vector<short> samples;
    short chunk[4096];
    for (;;) {
        const int frames = stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk, 4096);
        if (frames <= 0)
            break;
        const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(info.channels);
        if (samples.size() + count > kMaxSamples) {
            stb_vorbis_close(v);
            error = "stream longer than 20 minutes";
            return false;
        }
        samples.insert(samples.end(), chunk, chunk + count);
    }
    stb_vorbis_close(v);
    if (samples.empty()) {
        error = "no samples";
        return false;
    }
    out.channels = info.channels;
    out.sampleRate = static_cast<int>(info.sample_rate);
    out.samples = std::move(samples);
    return true;
}

} // namespace Platform
