#include "platform/audio/VorbisCodec.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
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

// A packet's bits in the order the codec packs them: each byte from its least significant bit.
class PacketBits {
public:
    PacketBits(const std::vector<uint8_t>& packet, size_t firstByte) : m_Packet(packet), m_Bit(uint64_t(firstByte) * 8) {}

    uint64_t Left() const { return uint64_t(m_Packet.size()) * 8 - m_Bit; }
    // False, reading nothing, when the packet holds fewer than `count` (0..32) bits more.
    bool Read(int count, uint32_t& out)
    {
        if (Left() < static_cast<uint64_t>(count))
            return false;
        out = 0;
        for (int i = 0; i < count; ++i, ++m_Bit)
            out |= uint32_t((m_Packet[m_Bit >> 3] >> (m_Bit & 7)) & 1u) << i;
        return true;
    }
    bool Skip(uint64_t count)
    {
        if (Left() < count)
            return false;
        m_Bit += count;
        return true;
    }

private:
    const std::vector<uint8_t>& m_Packet;
    uint64_t m_Bit;
};

// Bits needed to write `v` (0 for 0).
int BitLength(uint32_t v)
{
    int n = 0;
    for (; v; v >>= 1)
        ++n;
    return n;
}

// base^exponent, saturating at 2^32 (values beyond an int are all alike here).
uint64_t PowerCapped(uint64_t base, uint32_t exponent)
{
    constexpr uint64_t kCap = uint64_t(1) << 32;
    uint64_t r = 1;
    for (uint32_t i = 0; i < exponent && r < kCap; ++i)
        r = std::min(r * base, kCap);
    return r;
}

// The codebooks of the setup header (the stream's third packet), read as the decoder will read
// them. The decoder sizes a lookup table of type 1 with floating-point powers of the dimension
// that it casts to int, multiplies entries by dimensions in int for type 2, and reads whatever
// the header claims: a forged header makes those casts and products undefined. So each codebook
// must stand on its own within the packet, with sizes whose arithmetic stays far inside an int.
// Real encoders write dimensions of 1 to 8 and tables of a few thousand values, far below
// every bound here.
bool SetupCodebooksFit(const std::vector<uint8_t>& p, std::string& why)
{
    if (p.size() < 8 || p[0] != 5 || std::memcmp(p.data() + 1, "vorbis", 6) != 0) {
        why = "not a setup header";
        return false;
    }
    PacketBits bits(p, 7);
    uint32_t count = 0;
    if (!bits.Read(8, count)) {
        why = "no codebook count";
        return false;
    }
    for (uint32_t book = 0; book <= count; ++book) {
        auto refuse = [&](const char* what) {
            why = "codebook " + std::to_string(book + 1) + " of " + std::to_string(count + 1) + ": " + what;
            return false;
        };
        uint32_t sync = 0, dimensions = 0, entries = 0, ordered = 0;
        if (!bits.Read(24, sync))
            return refuse("runs past the packet");
        if (sync != 0x564342)
            return refuse("no sync pattern");
        if (!bits.Read(16, dimensions) || !bits.Read(24, entries) || !bits.Read(1, ordered))
            return refuse("runs past the packet");
        if (dimensions == 0 && entries != 0)
            return refuse("entries of no dimension");
        // Codeword lengths, 1..31 bits each.
        if (ordered) {
            uint32_t entry = 0, length = 0;
            if (!bits.Read(5, length))
                return refuse("runs past the packet");
            ++length;
            while (entry < entries) {
                uint32_t run = 0;
                if (!bits.Read(BitLength(entries - entry), run))
                    return refuse("runs past the packet");
                if (length >= 32 || run > entries - entry)
                    return refuse("bad codeword lengths");
                entry += run;
                ++length;
            }
        } else {
            uint32_t sparse = 0;
            if (!bits.Read(1, sparse))
                return refuse("runs past the packet");
            // At least one bit per entry (five when not sparse): the count must fit the packet.
            if (uint64_t(entries) * (sparse ? 1 : 5) > bits.Left())
                return refuse("more entries than the packet holds");
            for (uint32_t e = 0; e < entries; ++e) {
                uint32_t present = 1, length = 0;
                if ((sparse && !bits.Read(1, present)) || (present && !bits.Read(5, length)))
                    return refuse("runs past the packet");
                if (present && length + 1 == 32)
                    return refuse("bad codeword lengths");
            }
        }
        uint32_t lookup = 0;
        if (!bits.Read(4, lookup))
            return refuse("runs past the packet");
        if (lookup > 2)
            return refuse("unknown lookup type");
        if (lookup == 0)
            continue;
        uint32_t minimum = 0, delta = 0, valueBits = 0, sequence = 0;
        if (!bits.Read(32, minimum) || !bits.Read(32, delta) || !bits.Read(4, valueBits) || !bits.Read(1, sequence))
            return refuse("runs past the packet");
        ++valueBits;
        // The packed floats: a 21-bit mantissa scaled by 2^(exponent - 788); beyond a float's
        // range the decoder's values are infinite.
        for (const uint32_t packed : {minimum, delta}) {
            const double value = std::ldexp(double(packed & 0x1FFFFFu), int((packed >> 21) & 0x3FFu) - 788);
            if (value > double(FLT_MAX))
                return refuse("value beyond a float");
        }
        uint64_t values = 0;
        if (lookup == 1) {
            // The largest r with r^dimensions <= entries; the decoder also evaluates
            // (r + 1)^dimensions (and its own estimate of r may be one higher) as an int.
            uint64_t r = 0;
            if (entries > 0) {
                r = static_cast<uint64_t>(std::floor(std::pow(double(entries), 1.0 / double(dimensions))));
                while (r > 0 && PowerCapped(r, dimensions) > entries)
                    --r;
                while (PowerCapped(r + 1, dimensions) <= entries)
                    ++r;
            }
            if (PowerCapped(r + 2, dimensions) > uint64_t(INT_MAX))
                return refuse("lookup table sizes beyond an int");
            values = r;
        } else {
            values = uint64_t(entries) * dimensions;
            if (values > uint64_t(INT_MAX))
                return refuse("lookup table sizes beyond an int");
        }
        if (values == 0)
            return refuse("an empty lookup table");
        if (!bits.Skip(values * valueBits))
            return refuse("more lookup values than the packet holds");
    }
    return true;
}

// Every page whole and with a correct checksum, and headers the decoder can take: a comment
// header that fits its packet and codebooks that fit theirs. The decoder itself checks none of
// this, and damaged headers make it crash, allocate without bound or compute undefined sizes.
bool CheckOggStream(std::span<const uint8_t> bytes, std::string& error)
{
    size_t pos = 0;
    int packetIndex = 0;
    bool open = false; // the header packet being gathered goes on into the next page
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
        // Reassemble the three header packets (a packet ends on a segment below 255). A page
        // goes on with the packet of the page before exactly when it says so, as the decoder
        // expects; otherwise it would read other bytes as the headers than those checked here.
        if (packetIndex < 3 && open != ((page[5] & 1) != 0)) {
            error = "Ogg page at byte " + std::to_string(pos) + (open ? " does not continue its packet" : " continues no packet");
            return false;
        }
        const uint8_t* data = page + 27 + segments;
        for (size_t i = 0; i < segments && packetIndex < 3; ++i) {
            packet.insert(packet.end(), data, data + page[27 + i]);
            data += page[27 + i];
            open = page[27 + i] == 255;
            if (!open) {
                if (packetIndex == 1 && !CommentHeaderFits(packet)) {
                    error = "damaged Vorbis comment header";
                    return false;
                }
                std::string why;
                if (packetIndex == 2 && !SetupCodebooksFit(packet, why)) {
                    error = "damaged Vorbis setup header (" + why + ")";
                    return false;
                }
                ++packetIndex;
                packet.clear();
            }
        }
        pos += pageSize;
    }
    if (packetIndex < 3) {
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
    // Float samples converted here rather than by the decoder: a damaged stream can decode to
    // huge or NaN values, and the decoder's own conversion then overflows an int (undefined).
    float chunk[4096];
    for (;;) {
        const int frames = stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk, 4096);
        if (frames <= 0)
            break;
        const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(info.channels);
        if (samples.size() + count > kMaxSamples) {
            stb_vorbis_close(v);
            error = "stream longer than 20 minutes";
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            // Full scale is +-1 as 32768 steps, rounded to nearest; beyond it clips, NaN is silence.
            const float x = std::isnan(chunk[i]) ? 0.f : chunk[i];
            samples.push_back(static_cast<short>(std::lrint(std::clamp(x * 32768.f, -32768.f, 32767.f))));
        }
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
