#include "AudioTestClips.h"
#include "support/Headless.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioReverbZone.h"
#include "platform/audio/AudioSource.h"

#include <cmath>

using namespace Platform;

namespace {

struct Levels {
    float left = 0.f, right = 0.f; // RMS per channel
};

// The real OpenAL mixing path, rendered through OpenAL Soft's loopback device (no sound card).
class AudioDeviceTest : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        if (!Audio::InstallLoopback(44100))
            GTEST_SKIP() << "OpenAL loopback device not available";
        Audio::SetVoiceLimit(32);
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Audio::Uninstall();
    }
    // Mixes `frames`, measuring after the first `settle` (gain changes ramp in).
    static Levels Render(int frames = 8820, int settle = 2205)
    {
        std::vector<float> buffer(static_cast<size_t>(frames) * 2);
        EXPECT_TRUE(Audio::RenderLoopback(buffer.data(), frames));
        double l = 0, r = 0;
        for (int i = settle; i < frames; ++i) {
            l += buffer[static_cast<size_t>(2 * i)] * buffer[static_cast<size_t>(2 * i)];
            r += buffer[static_cast<size_t>(2 * i + 1)] * buffer[static_cast<size_t>(2 * i + 1)];
        }
        const double n = frames - settle;
        return {static_cast<float>(std::sqrt(l / n)), static_cast<float>(std::sqrt(r / n))};
    }
};

TEST_F(AudioDeviceTest, MixesPlayingSourcesUnderTheListenerVolume)
{
    EXPECT_TRUE(Audio::HasDevice());
    AudioSource* s = GameObject::Create("S")->AddComponent<AudioSource>();
    s->setClip(AudioTest::Tone(2.f, 22050));
    s->setLoop(true);
    Levels silent = Render();
    EXPECT_LT(silent.left, 1e-4f);
    s->Play();
    Step();
    Levels on = Render();
    EXPECT_GT(on.left, 0.05f);
    EXPECT_NEAR(on.left, on.right, 0.01f); // 2D: centred

    AudioListener::setVolume(0.f);
    Step();
    EXPECT_LT(Render().left, 1e-3f);
    AudioListener::setVolume(1.f);
    AudioListener::setPause(true);
    Step();
    EXPECT_LT(Render().left, 1e-3f);
}

// A room's reverb: a short tone leaves a tail after it ends while the listener stands in the
// zone, and none once the listener has walked out of it.
TEST_F(AudioDeviceTest, ReverbZoneLeavesATailWhileTheListenerIsInside)
{
    if (!AudioDevice::HasEffects())
        GTEST_SKIP() << "the device offers no effects extension";
    GameObject* ear = GameObject::Create("Ear");
    ear->AddComponent<AudioListener>();
    GameObject* room = GameObject::Create("Hall");
    AudioReverbZone* zone = room->AddComponent<AudioReverbZone>();
    LoadContext ctx;
    std::string err;
    zone->type()->FindField("m_Size")->read(*zone, nlohmann::json::array({4, 3, 4}), ctx, err);
    zone->type()->FindField("m_DecayTime")->read(*zone, nlohmann::json(2.5), ctx, err);
    zone->type()->FindField("m_Gain")->read(*zone, nlohmann::json(1.0), ctx, err);
    AudioSource* s = GameObject::Create("S")->AddComponent<AudioSource>();
    s->setClip(AudioTest::Tone(0.05f, 22050));

    auto tailAfterTone = [&] {
        s->Play();
        Step();
        Render(4410, 0);             // the 0.05 s tone and a little more
        return Render(8820, 0).left; // 0.1 .. 0.3 s: the tone is long over
    };
    const float wet = tailAfterTone();
    EXPECT_EQ(AudioReverbZone::Active(), zone);
    ear->transform()->setPosition({10, 0, 0}); // out of the room
    Step();
    for (int i = 0; i < 4; ++i)
        Render(44100, 0); // the old 2.5 s tail dies away
    const float dry = tailAfterTone();
    EXPECT_EQ(AudioReverbZone::Active(), nullptr);
    EXPECT_GT(wet, 1e-3f);
    EXPECT_LT(dry, 1e-4f);
}

TEST_F(AudioDeviceTest, PansInTheLeftHandedWorld)
{
    GameObject* ear = GameObject::Create("Ear");
    ear->AddComponent<AudioListener>();
    GameObject* go = GameObject::Create("S");
    go->transform()->setPosition(Vector3(5.f, 0.f, 0.f)); // to the right of an ear facing +z
    AudioSource* s = go->AddComponent<AudioSource>();
    s->setSpatialBlend(1.f);
    s->setClip(AudioTest::Tone(2.f, 22050));
    s->setLoop(true);
    s->Play();
    Step();
    Levels right = Render();
    EXPECT_GT(right.right, 2.f * right.left);

    // Turned 90 degrees to the right, the ear faces +x: a sound ahead on +z is now on its left.
    ear->transform()->setEulerAngles(Vector3(0.f, 90.f, 0.f));
    go->transform()->setPosition(Vector3(0.f, 0.f, 5.f));
    Step();
    Levels left = Render();
    EXPECT_GT(left.left, 2.f * left.right);
}

TEST(AudioOutput, OpensTheDefaultDeviceWhenThereIsOne)
{
    const bool open = Audio::Install(true);
    if (!open)
        GTEST_SKIP() << "no audio output device on this machine";
    EXPECT_TRUE(Audio::HasDevice());
    EXPECT_GT(Audio::VoiceLimit(), 0);
    Audio::Uninstall();
    EXPECT_FALSE(Audio::HasDevice());
}

} // namespace
