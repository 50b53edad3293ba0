/*
 * Converts between RIFF/WAVE bytes and interleaved 16-bit samples. Decoding walks the chunks in
 * file order, keeps the fields of the format chunk, skips chunks it doesn't know and returns at
 * the first data chunk, so the format must come before the data. The output is written only once
 * the checks have passed, so a refused file leaves the caller's PcmData as it was. Encoding builds
 * the whole file in memory, and WriteFile puts those bytes on disk. Numbers are read and written
 * byte by byte, low byte first, whatever the host's byte order.
 */
#include "platform/audio/WavCodec.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace Platform {

namespace {
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The caller must have checked that four bytes are there. Each byte is widened before its shift,
// since a high byte shifted by 24 as an int would reach the sign bit.
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& b, uint16_t v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(tag[i]));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxSampleRate = 384000;
} // namespace

bool WavCodec::LooksLikeWav(std::span<const uint8_t> bytes)
{
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

bool WavCodec::Decode(std::span<const uint8_t> bytes, PcmData& out, std::string& error)
{
    if (!LooksLikeWav(bytes)) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    // Writers that stream often leave the RIFF size wrong: trust only the bytes present, and
    // let the chunk sizes below be checked one by one.
    size_t end = std::min(bytes.size(), static_cast<size_t>(U32(bytes.data() + 4)) + 8);
    size_t pos = 12;
    bool haveFormat = false;
    uint16_t channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    // Needs a whole 8-byte chunk header; fewer bytes left over are ignored. Padding can carry pos
    // one past end, and this test then stops the loop before end - pos could wrap.
    while (pos + 8 <= end) {
        const uint8_t* chunk = bytes.data() + pos;
        const std::string tag(reinterpret_cast<const char*>(chunk), 4);
        const uint32_t size = U32(chunk + 4);
        pos += 8;
        // Compared with what remains rather than as pos + size, so a huge claimed size can't
        // overflow the sum.
        if (size > end - pos) {
            error = "chunk '" + tag + "' claims " + std::to_string(size) + " bytes but only " +
                    std::to_string(end - pos) + " remain (truncated or corrupt file)";
            return false;
        }
        const uint8_t* body = bytes.data() + pos;
        if (tag == "fmt ") {
            if (size < 16) {
                error = "format chunk too short (" + std::to_string(size) + " bytes)";
                return false;
            }
            uint16_t format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            blockAlign = U16(body + 12);
            bits = U16(body + 14);
            // An extensible header shorter than 40 bytes keeps its 0xFFFE tag and is refused by
            // the next check.
            if (format == kFormatExtensible && size >= 40)
                format = U16(body + 24); // first two bytes of the sub-format GUID
            if (format != kFormatPcm) {
                error = "unsupported encoding " + std::to_string(format) + " (only PCM)";
                return false;
            }
            if (channels != 1 && channels != 2) {
                error = "unsupported channel count " + std::to_string(channels) + " (1 or 2)";
                return false;
            }
            if (bits != 8 && bits != 16) {
                error = "unsupported sample size " + std::to_string(bits) + " bits (8 or 16)";
                return false;
            }
            if (rate == 0 || rate > kMaxSampleRate) {
                error = "bad sample rate " + std::to_string(rate);
                return false;
            }
            // 16-bit stereo must give 4. With the channel and bit checks above, this also keeps
            // blockAlign within 1 to 4, so the division in the data branch never sees zero.
            if (blockAlign != channels * bits / 8) {
                error = "block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                        " channels of " + std::to_string(bits) + " bits";
                return false;
            }
            haveFormat = true;
        } else if (tag == "data") {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return false;
            }
            // With 4-byte frames, 10 bytes give 2 frames and the last 2 bytes are ignored.
            const size_t frames = size / blockAlign; // a trailing partial frame is dropped
            if (frames == 0) {
                error = "no samples";
                return false;
            }
            out.channels = channels;
            out.sampleRate = static_cast<int>(rate);
            out.samples.resize(frames * channels);
            const size_t count = out.samples.size();
            if (bits == 8) {
                // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
                // becomes 32512.
                for (size_t i = 0; i < count; ++i)
                    out.samples[i] = static_cast<int16_t>((static_cast<int>(body[i]) - 128) * 256);
            } else {
                for (size_t i = 0; i < count; ++i)
                    out.samples[i] = static_cast<int16_t>(U16(body + 2 * i));
            }
            return true;
        }
        // The size field leaves out the padding: a 5-byte chunk moves pos by 6.
        pos += size + (size & 1u); // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

std::vector<uint8_t> WavCodec::Encode(const PcmData& pcm, int bitsPerSample)
{
    // Any value other than 8 writes 16-bit samples.
    const int bits = bitsPerSample == 8 ? 8 : 16;
    const uint16_t blockAlign = static_cast<uint16_t>(pcm.channels * bits / 8);
    const uint32_t dataSize = static_cast<uint32_t>(pcm.frames() * blockAlign);
    std::vector<uint8_t> b;
    b.reserve(44 + dataSize + 1);
    PutTag(b, "RIFF");
    // Counts everything after the first 8 bytes, padding included: three 8-bit mono frames give 36
    // + 3 + 1 = 40 in a 48-byte file.
    Put32(b, 36 + dataSize + (dataSize & 1u));
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, kFormatPcm);
    Put16(b, static_cast<uint16_t>(pcm.channels));
    Put32(b, static_cast<uint32_t>(pcm.sampleRate));
    Put32(b, static_cast<uint32_t>(pcm.sampleRate) * blockAlign);
    Put16(b, blockAlign);
    Put16(b, static_cast<uint16_t>(bits));
    PutTag(b, "data");
    // Unlike the RIFF size, this one excludes the pad byte.
    Put32(b, dataSize);
    const size_t count = pcm.frames() * static_cast<size_t>(pcm.channels);
    for (size_t i = 0; i < count; ++i) {
        // Keeps only the high byte and moves it to unsigned: -32768 becomes 0, 0 becomes 128 and
        // 32767 becomes 255.
        if (bits == 8)
            b.push_back(static_cast<uint8_t>((pcm.samples[i] >> 8) + 128));
        else
            Put16(b, static_cast<uint16_t>(pcm.samples[i]));
    }
    // Only 8-bit mono with an odd number of frames gets here.
    if (dataSize & 1u)
        b.push_back(0);
    return b;
}

bool WavCodec::WriteFile(const std::string& path, const PcmData& pcm, std::string& error)
{
    const std::vector<uint8_t> bytes = Encode(pcm);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = "cannot open '" + path + "' for writing";
        return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

} // namespace Platform
