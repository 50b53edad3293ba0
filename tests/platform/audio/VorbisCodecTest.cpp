// The Vorbis decoder on real streams (half a second of a 440 Hz tone, mono, 22050 Hz; a quarter
// second of tones and noise in stereo at 44.1 kHz and in mono at 48 kHz; all made with oggenc)
// and on damaged and forged copies of the first: every damaged copy is refused or decoded, never crashes,
// and never yields more than the bound.
#include "platform/audio/VorbisCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

using Platform::PcmData;
using Platform::VorbisCodec;

std::vector<uint8_t> ReadData(const std::string& name)
{
    std::ifstream in(std::string(HH_SOURCE_DIR) + "/tests/platform/audio/data/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Tone() { return ReadData("tone-440hz-0.5s.ogg"); }

// Real encoder output of three kinds, so the header checks are seen to pass the codebooks an
// encoder writes at low and high quality, mono and stereo.
TEST(VorbisCodec, DecodesRealStreams)
{
    struct Case {
        const char* file;
        int channels;
        int rate;
        size_t samples;
    };
    for (const Case& c : {Case{"tone-440hz-0.5s.ogg", 1, 22050, 11025u},
                          Case{"noise-stereo-44100hz-0.25s.ogg", 2, 44100, 2 * 11025u},
                          Case{"noise-48000hz-q10-0.25s.ogg", 1, 48000, 12000u}}) {
        const std::vector<uint8_t> bytes = ReadData(c.file);
        ASSERT_GT(bytes.size(), 1000u) << c.file;
        PcmData pcm;
        std::string error;
        ASSERT_TRUE(VorbisCodec::Decode(bytes, pcm, error)) << c.file << ": " << error;
        EXPECT_EQ(pcm.channels, c.channels) << c.file;
        EXPECT_EQ(pcm.sampleRate, c.rate) << c.file;
        EXPECT_EQ(pcm.samples.size(), c.samples) << c.file;
    }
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

// A damaged stereo stream (sealed again, so it passes the page checks) whose codebooks decode to
// samples far beyond full scale: they clip (the decoder's own conversion overflowed an int on them).
TEST(VorbisCodec, SamplesBeyondFullScaleClip)
{
    const std::vector<uint8_t> bytes = ReadData("damaged-beyond-full-scale.ogg");
    ASSERT_GT(bytes.size(), 1000u);
    PcmData pcm;
    std::string error;
    ASSERT_TRUE(VorbisCodec::Decode(bytes, pcm, error)) << error;
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_TRUE(std::any_of(pcm.samples.begin(), pcm.samples.end(), [](short s) { return s == -32768 || s == 32767; }));
}

// Bits packed as the codec packs them: each byte from its least significant bit.
struct BitWriter {
    std::vector<uint8_t> bytes;
    size_t bit = 0;
    BitWriter& Put(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i, ++bit) {
            if (bit % 8 == 0)
                bytes.push_back(0);
            bytes.back() |= uint8_t(((value >> i) & 1u) << (bit % 8));
        }
        return *this;
    }
};

// One codebook whose codeword lengths are written in the ordered form (one run of `entries`).
void PutBook(BitWriter& w, uint32_t dimensions, uint32_t entries, uint32_t lookup)
{
    int bits = 0;
    for (uint32_t v = entries; v; v >>= 1)
        ++bits;
    w.Put(0x564342, 24).Put(dimensions, 16).Put(entries, 24).Put(1, 1); // ordered
    w.Put(1, 5).Put(entries, bits);                                     // all of length 2
    w.Put(lookup, 4);
}

// The tone with its setup header replaced by `setup` (the comment header and the setup header
// share the second page), every page sealed again.
std::vector<uint8_t> WithSetupHeader(const std::vector<uint8_t>& setup)
{
    const std::vector<uint8_t> tone = Tone();
    const size_t second = 27 + tone[26] + tone[27];
    const size_t segments = tone[second + 26];
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i)
        body += tone[second + 27 + i];
    const size_t commentLength = tone[second + 27]; // one segment in this file
    const size_t packets = second + 27 + segments;

    std::vector<uint8_t> lacing{uint8_t(commentLength)};
    for (size_t left = setup.size();; left -= 255) {
        lacing.push_back(uint8_t(std::min<size_t>(left, 255)));
        if (left < 255)
            break;
    }
    std::vector<uint8_t> out(tone.begin(), tone.begin() + second + 26);
    out.push_back(uint8_t(lacing.size()));
    out.insert(out.end(), lacing.begin(), lacing.end());
    out.insert(out.end(), tone.begin() + packets, tone.begin() + packets + commentLength);
    out.insert(out.end(), setup.begin(), setup.end());
    Reseal(out, second, out.size() - second);
    out.insert(out.end(), tone.begin() + packets + body, tone.end());
    return out;
}

// Forged codebooks that would make the decoder compute undefined sizes (a float power cast to
// int, an int product that overflows) or read past its packet are refused before it sees them;
// a sound codebook passes on to the decoder, which refuses the rest of this short header itself.
TEST(VorbisCodec, ForgedSetupHeadersAreRefusedBeforeTheDecoder)
{
    struct Case {
        const char* what;
        std::function<void(BitWriter&)> books; // after the codebook count (one book)
        const char* error;                     // empty: not refused by the setup check
    };
    const std::vector<Case> cases = {
        {"type-1 table of 200 dimensions", [](BitWriter& w) { PutBook(w, 200, 2, 1), w.Put(0, 32).Put(0, 32).Put(0, 4).Put(0, 1); },
         "lookup table sizes beyond an int"},
        {"type-2 table of 70000 x 65535 values", [](BitWriter& w) { PutBook(w, 65535, 70000, 2), w.Put(0, 32).Put(0, 32).Put(0, 4).Put(0, 1); },
         "lookup table sizes beyond an int"},
        {"entries of no dimension", [](BitWriter& w) { PutBook(w, 0, 3, 0); }, "entries of no dimension"},
        {"lookup type 3", [](BitWriter& w) { PutBook(w, 1, 4, 3); }, "unknown lookup type"},
        {"a minimum of 2^235", [](BitWriter& w) { PutBook(w, 1, 4, 1), w.Put(0x7FE00001u, 32).Put(0, 32).Put(0, 4).Put(0, 1); },
         "value beyond a float"},
        {"16.7 million lengths in a few bytes",
         [](BitWriter& w) { w.Put(0x564342, 24).Put(1, 16).Put(0xFFFFFF, 24).Put(0, 1).Put(0, 1).Put(0, 5); },
         "more entries than the packet holds"},
        {"1000 values of 16 bits missing",
         [](BitWriter& w) { PutBook(w, 1, 1000, 1), w.Put(0, 32).Put(0, 32).Put(15, 4).Put(0, 1); },
         "more lookup values than the packet holds"},
        {"no sync pattern", [](BitWriter& w) { w.Put(0x123456, 24).Put(1, 16).Put(4, 24); }, "no sync pattern"},
        {"a sound 2 x 2 book", [](BitWriter& w) { PutBook(w, 2, 4, 1), w.Put(0, 32).Put(0, 32).Put(0, 4).Put(0, 1).Put(0, 2); }, ""},
    };
    for (const Case& c : cases) {
        BitWriter w;
        for (const char ch : std::string("\x05vorbis"))
            w.Put(uint8_t(ch), 8);
        w.Put(0, 8); // one codebook
        c.books(w);
        PcmData pcm;
        std::string error;
        EXPECT_FALSE(VorbisCodec::Decode(WithSetupHeader(w.bytes), pcm, error)) << c.what;
        if (*c.error)
            EXPECT_EQ(error, std::string("damaged Vorbis setup header (codebook 1 of 1: ") + c.error + ")") << c.what;
        else
            EXPECT_EQ(error, "corrupt Vorbis stream") << c.what;
    }
}

// The decoder reads a packet on into the next page only when that page says it continues one;
// a page that claims to continue nothing would make it read other bytes than those checked.
TEST(VorbisCodec, AHeaderPageContinuingNoPacketIsRefused)
{
    std::vector<uint8_t> bytes = Tone();
    const size_t second = 27 + bytes[26] + bytes[27];
    size_t size = 27 + bytes[second + 26];
    for (size_t i = 0; i < bytes[second + 26]; ++i)
        size += bytes[second + 27 + i];
    bytes[second + 5] |= 1;
    Reseal(bytes, second, size);
    PcmData pcm;
    std::string error;
    EXPECT_FALSE(VorbisCodec::Decode(bytes, pcm, error));
    EXPECT_EQ(error, "Ogg page at byte 58 continues no packet");
}

} // namespace
