#pragma once
// RIFF/WAVE reading and writing for audio clips and the sound tool. PCM only, 8- or 16-bit,
// mono or stereo. Every size in the header is checked against the bytes actually present, so a
// truncated or lying file is refused with a reason instead of being read past its end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// Decoded sound: interleaved signed 16-bit samples (frames × channels).
struct PcmData {
    int channels = 1;       // 1 or 2
    int sampleRate = 22050; // frames per second
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

class WavCodec {
public:
    // True when `bytes` start like a RIFF/WAVE file (the decoder may still refuse it).
    static bool LooksLikeWav(std::span<const uint8_t> bytes);
    // Decodes into `out`; on failure returns false with `error` saying what is wrong.
    // 8-bit samples are widened to 16-bit.
    static bool Decode(std::span<const uint8_t> bytes, PcmData& out, std::string& error);
    // A 16-bit PCM file of `pcm`; `bitsPerSample` 8 narrows (for tests and small assets).
    static std::vector<uint8_t> Encode(const PcmData& pcm, int bitsPerSample = 16);
    // Encodes and writes `path`; false with `error` on an I/O failure.
    static bool WriteFile(const std::string& path, const PcmData& pcm, std::string& error);
};

} // namespace Platform
