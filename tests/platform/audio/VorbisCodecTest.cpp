// The Vorbis decoder on a real stream (half a second of a 440 Hz tone, mono, 22050 Hz, made with
// oggenc) and on damaged copies of it: every damaged copy is refused or decoded, never crashes,
// and never yields more than the bound.
#include "platform/audio/VorbisCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Platform::PcmData;
using Platform::VorbisCodec;

std::vector<uint8_t> Tone()
{
    std::ifstream in(std::string(HH_SOURCE_DIR) + "/tests/platform/audio/data/tone-440hz-0.5s.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VorbisCodec, DecodesARealStream)
{
    const std::vector<uint8_t> bytes = Tone();
    ASSERT_GT(bytes.size(), 1000u);
    PcmData pcm;
    std::string error;
    ASSERT_TRUE(VorbisCodec::Decode(bytes, pcm, error)) << error;
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.sampleRate, 22050);
    EXPECT_EQ(pcm.samples.size(), 11025u);
}

TEST(VorbisCodec, DamagedStreamsAreRefusedOrDecodedWithinBounds)
{
    const std::vector<uint8_t> good = Tone();
    ASSERT_GT(good.size(), 1000u);
    std::vector<std::vector<uint8_t>> damaged;
    for (size_t cut : {5u, 30u, 60u, 200u, 1000u})
        damaged.emplace_back(good.begin(), good.begin() + cut);
    // Bytes of the identification and setup headers set to extremes (sizes, counts, codebooks).
    for (size_t at = 4; at < 600 && at < good.size(); at += 7)
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
            damaged.push_back(good);
            damaged.back()[at] = value;
        }
    for (size_t i = 0; i < damaged.size(); ++i) {
        PcmData pcm;
        std::string error;
        if (VorbisCodec::Decode(damaged[i], pcm, error)) {
            EXPECT_TRUE(pcm.channels == 1 || pcm.channels == 2) << i;
            EXPECT_LE(pcm.samples.size(), size_t(48000) * 2 * 60 * 20) << i;
        } else {
            EXPECT_FALSE(error.empty()) << i;
        }
    }
}

// Page checksum as the stream format defines it, to forge headers that pass the page check.
void Reseal(std::vector<uint8_t>& bytes, size_t page, size_t pageSize)
{
    for (size_t i = 22; i < 26; ++i)
        bytes[page + i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < pageSize; ++i) {
        crc ^= uint32_t(bytes[page + i]) << 24;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : (crc << 1);
    }
    for (int i = 0; i < 4; ++i)
        bytes[page + 22 + i] = uint8_t(crc >> (8 * i));
}

TEST(VorbisCodec, ACommentHeaderClaimingMoreThanItHoldsIsRefused)
{
    std::vector<uint8_t> bytes = Tone();
    ASSERT_GT(bytes.size(), 1000u);
    // The first page holds the identification header alone; the comment header opens the second.
    const size_t second = 27 + bytes[26] + bytes[27];
    ASSERT_EQ(std::string(bytes.begin() + second, bytes.begin() + second + 4), "OggS");
    const size_t segments = bytes[second + 26];
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i)
        body += bytes[second + 27 + i];
    const size_t packet = second + 27 + segments;
    ASSERT_EQ(bytes[packet], 3); // comment header
    for (const uint32_t vendor : {0xFFFFFFFFu, 0x7FFFFFFFu, 5000u}) {
        std::vector<uint8_t> forged = bytes;
        for (int i = 0; i < 4; ++i)
            forged[packet + 7 + i] = uint8_t(vendor >> (8 * i));
        Reseal(forged, second, 27 + segments + body);
        PcmData pcm;
        std::string error;
        EXPECT_FALSE(VorbisCodec::Decode(forged, pcm, error)) << vendor;
        EXPECT_EQ(error, "damaged Vorbis comment header") << vendor;
    }
}

} // namespace
