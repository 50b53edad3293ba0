/*
 * Checks the WAV codec on sound data made in memory, then the clips built on top of it. Encoded
 * bytes are decoded again for the round trip, or spoiled first to see that each kind of damage
 * gets its own error. The clip tests go on to load by content path, which depends on the
 * process-wide resource root and clip cache, so they set the root themselves and clear the cache
 * when done.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/VorbisCodec.h"
#include "platform/audio/WavCodec.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

using namespace Platform;

namespace {

// Fills the clip with steps of 2957 that wrap at 65536, so neighbouring samples and channels
// differ and the whole 16-bit range is crossed. The values begin -32768, -29811, and sample 23 has
// wrapped to -30293.
PcmData Ramp(int channels, size_t frames, int rate = 11025)
{
    PcmData p;
    p.channels = channels;
    p.sampleRate = rate;
    for (size_t i = 0; i < frames * static_cast<size_t>(channels); ++i)
        p.samples.push_back(static_cast<int16_t>(static_cast<int>(i * 2957 % 65536) - 32768));
    return p;
}

// Overwrites four bytes in little-endian order, as WAV stores its numbers: 0x7FFFFFF0 becomes F0
// FF FF 7F. The caller must keep at + 3 inside the buffer.
void Poke32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(WavCodec, RoundTripsEightAndSixteenBitMonoAndStereo)
{
    for (int bits : {8, 16})
        for (int channels : {1, 2}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << channels << " channels");
            const PcmData in = Ramp(channels, 101); // odd frame count: 8-bit mono needs a pad byte
            PcmData out;
            std::string error;
            ASSERT_TRUE(WavCodec::Decode(WavCodec::Encode(in, bits), out, error)) << error;
            EXPECT_EQ(out.channels, channels);
            EXPECT_EQ(out.sampleRate, 11025);
            ASSERT_EQ(out.samples.size(), in.samples.size());
            // At 8 bits, sample 1 goes in as -29811 and comes back as -117 * 256 = -29952, because
            // the shift rounds down.
            for (size_t i = 0; i < in.samples.size(); ++i) {
                // 8-bit keeps the top byte of each sample.
                const int expected = bits == 8 ? (in.samples[i] >> 8) * 256 : in.samples[i];
                ASSERT_EQ(out.samples[i], expected) << i;
            }
        }
}

TEST(WavCodec, RefusesTruncatedAndLyingFiles)
{
    const std::vector<uint8_t> good = WavCodec::Encode(Ramp(2, 50));
    // Offsets in our own 44-byte header: 16 fmt size, 22 channels, 24 rate, 32 block, 34 bits, 40 data size.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* expectedError;
    };
    // Each row should trip one particular check. The 24-bit row also sets the block size to 6, two
    // channels of three bytes, so that the sample size is at fault and not the block size. The
    // six-channel row leaves the old block size in place, so the decoder must look at the channel
    // count first.
    const Case cases[] = {
        {"cut inside the samples", [](auto& b) { b.resize(b.size() - 7); }, "claims"},
        {"cut inside the header", [](auto& b) { b.resize(30); }, "claims"},
        {"data size beyond the end", [](auto& b) { Poke32(b, 40, 0x7FFFFFF0u); }, "claims"},
        {"format size beyond the end", [](auto& b) { Poke32(b, 16, 100000u); }, "claims"},
        {"block size lies", [](auto& b) { b[32] = 3; }, "block size"},
        {"24-bit samples", [](auto& b) { b[34] = 24; b[32] = 6; }, "sample size"},
        {"six channels", [](auto& b) { b[22] = 6; }, "channel count"},
        {"zero sample rate", [](auto& b) { Poke32(b, 24, 0); }, "sample rate"},
        {"not PCM", [](auto& b) { b[20] = 3; }, "encoding"},
        {"no data chunk", [](auto& b) { std::memcpy(&b[36], "junk", 4); }, "no data"},
        {"not RIFF", [](auto& b) { b[0] = 'X'; }, "RIFF"},
        {"empty", [](auto& b) { b.clear(); }, "RIFF"},
    };
    for (const Case& c : cases) {
        // Every row starts from a fresh copy, so the damage does not add up.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        bytes.shrink_to_fit(); // exact size, so reading past the end is caught by ASan
        PcmData out;
        std::string error;
        EXPECT_FALSE(WavCodec::Decode(bytes, out, error)) << c.what;
        EXPECT_NE(error.find(c.expectedError), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AudioClip, DecodesWavAndRefusesGarbage)
{
    auto r = AudioClip::Decode(WavCodec::Encode(Ramp(2, 22050, 22050)), "stereo");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->channels(), 2);
    // The count is per channel: the data holds 44100 values, which make 22050 stereo samples and
    // one second at this rate.
    EXPECT_EQ(r.clip->samples(), 22050u);
    EXPECT_FLOAT_EQ(r.clip->length(), 1.f);

    // The first four bytes are a real Ogg signature, so the refusal has to come from decoding what
    // follows.
    const std::vector<uint8_t> fakeOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    r = AudioClip::Decode(fakeOgg, "fake.ogg");
    EXPECT_FALSE(r.clip);
    EXPECT_NE(r.error.find("fake.ogg"), std::string::npos);
    EXPECT_FALSE(AudioClip::Decode(std::vector<uint8_t>{1, 2, 3}, "x").clip);
}

TEST(AudioClip, LoadsByContentPathOnceAndLogsFailures)
{
    // The process id keeps test runs at the same time out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() / ("hh_audio_clip_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Audio");
    std::string error;
    ASSERT_TRUE(WavCodec::WriteFile((root / "Audio" / "a.wav").string(), Ramp(1, 100), error)) << error;
    ASSERT_TRUE(Resources::SetRoot(root));

    AudioClipPtr a = AudioClip::Load("Audio/a.wav");
    ASSERT_TRUE(a);
    // The same pointer comes back, so the second load was served from the cache.
    EXPECT_EQ(a, AudioClip::Load("Audio/a.wav"));
    EXPECT_EQ(a->name(), "Audio/a.wav");

    Log::BeginCapture();
    EXPECT_FALSE(AudioClip::Load("Audio/missing.wav"));
    EXPECT_FALSE(AudioClip::Load("../outside.wav"));
    const auto log = Log::EndCapture();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().level, LogLevel::Error);
    EXPECT_NE(log.front().text.find("Audio/missing.wav"), std::string::npos);

    // The cached clip belongs to the temporary root, so it is dropped before the shared root is
    // put back for later tests.
    AudioClip::ClearCache();
    std::filesystem::remove_all(root);
    Resources::SetRoot(std::filesystem::path(HH_SOURCE_DIR) / "content");
}

} // namespace

namespace {

TEST(AudioClip, EveryShippedSoundLoads)
{
    ASSERT_TRUE(Resources::SetRoot(std::filesystem::path(HH_SOURCE_DIR) / "content"));
    const auto files = Resources::List("Audio", ".wav");
    // Without this lower limit an empty listing would pass, as the loop below would check nothing.
    EXPECT_GE(files.size(), 50u);
    for (const auto& f : files) {
        AudioClipResult r = AudioClip::TryLoad(f);
        ASSERT_TRUE(r.clip) << r.error;
        // Shipped sounds are held to one format, mono at 22050 Hz, so a new file in another format
        // fails here by name.
        EXPECT_EQ(r.clip->frequency(), 22050) << f;
        EXPECT_EQ(r.clip->channels(), 1) << f;
    }
    AudioClip::ClearCache();
}

} // namespace
