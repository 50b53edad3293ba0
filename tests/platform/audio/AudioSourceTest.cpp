/*
 * Checks how sources keep time, share voices and work out their loudness, with no sound device
 * installed. A test sets up sources, advances the engine with Step or RunFor, and then reads the
 * playing position, the list of sounds and the voice counts. A sound and its voice are separate
 * things here: a sound can move on in time without a voice, and a paused one gives its voice back.
 * Volume, pause and the voice limit are shared by the whole process, so the fixture resets audio
 * around every test.
 */
#include "AudioTestClips.h"
#include "support/Headless.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

#include <cmath>

using namespace Platform;
using AudioTest::Tone;

namespace {

class AudioSourceTest : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Audio::Uninstall(); // headless, listener volume 1, not paused
        Audio::SetVoiceLimit(32);
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Audio::Uninstall();
    }
    // Puts the source on an object of its own, so tests can move or destroy it alone. The returned
    // pointer does not own anything and is dead once that object is destroyed.
    static AudioSource* MakeSource(const char* name = "Source", Vector3 at = Vector3(0.f))
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        return go->AddComponent<AudioSource>();
    }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthDividedByPitch)
{
    struct Case {
        float pitch;
        float expectedSeconds;
    };
    for (Case c : {Case{1.f, 1.f}, Case{2.f, 0.5f}, Case{0.5f, 2.f}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = MakeSource();
        s->setClip(Tone(1.f));
        s->setPitch(c.pitch);
        s->Play();
        RunFor(c.expectedSeconds * 0.9f);
        EXPECT_TRUE(s->isPlaying());
        // The time is the position in the clip, not the seconds gone by: at pitch 2 the clip lasts
        // 0.5 s, and after 0.45 s the position is 0.9.
        EXPECT_NEAR(s->time(), 0.9f * c.expectedSeconds * c.pitch, 0.03f);
        // Runs the last tenth and 0.04 s more, so the end is passed even though time moves in
        // whole frames.
        RunFor(c.expectedSeconds * 0.1f + 0.04f);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.f);
        Destroy(s->gameObject());
    }
}

TEST_F(AudioSourceTest, LoopWrapsAndStopEndsEverything)
{
    AudioSource* s = MakeSource();
    s->setClip(Tone(0.5f));
    s->setLoop(true);
    s->Play();
    // At 2 s this one-shot outlasts the 1.2 s run, so it is still there for Stop to end together
    // with the loop.
    s->PlayOneShot(Tone(2.f, 8000, 220.f, "long"), 0.5f);
    RunFor(1.2f);
    EXPECT_TRUE(s->isPlaying());
    // 1.2 s into a 0.5 s loop is two full rounds and 0.2 s.
    EXPECT_NEAR(s->time(), 0.2f, 0.03f);
    EXPECT_EQ(s->playingSounds().size(), 2u);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->playingSounds().empty());
    // The list of sounds is empty right after Stop; the voices are counted after one more frame.
    Step();
    EXPECT_EQ(Audio::VoicesInUse(), 0);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn)
{
    AudioSource* s = MakeSource();
    // The first one-shot runs from 0 to 0.3 s and the second from 0.1 to 0.4 s. The checks fall a
    // little after 0.1, 0.35 and 0.45 s, when two, one and none are left.
    auto shortClip = Tone(0.3f);
    s->PlayOneShot(shortClip, 0.5f);
    RunFor(0.1f);
    s->PlayOneShot(shortClip, 1.f);
    Step();
    ASSERT_EQ(s->playingSounds().size(), 2u);
    EXPECT_EQ(s->voiceCount(), 2);
    EXPECT_FLOAT_EQ(s->playingSounds()[0].volumeScale, 0.5f);
    EXPECT_TRUE(s->isPlaying()); // one-shots alone count as playing
    RunFor(0.25f);               // the first has ended, the second has not
    ASSERT_EQ(s->playingSounds().size(), 1u);
    // The remaining sound has moved to the front of the list; its scale of 1 shows it is the
    // second one.
    EXPECT_FLOAT_EQ(s->playingSounds()[0].volumeScale, 1.f);
    RunFor(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, MissingClipOrDisabledSourcePlaysNothingAndWarns)
{
    AudioSource* s = MakeSource();
    Log::BeginCapture();
    s->PlayOneShot(nullptr, 1.f);
    s->setClip(Tone(1.f));
    s->setEnabled(false);
    s->Play();
    auto log = Log::EndCapture();
    EXPECT_FALSE(s->isPlaying());
    // One entry for the missing clip and one for playing while disabled.
    EXPECT_EQ(log.size(), 2u);
    // Disabling a playing source stops it.
    s->setEnabled(true); // plays on enable (playOnAwake)
    EXPECT_TRUE(s->isPlaying());
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayClipAtPointDestroysItsObjectAfterTheClip)
{
    AudioSource* s = AudioSource::PlayClipAtPoint(Tone(0.5f), Vector3(1.f, 2.f, 3.f), 0.7f);
    ASSERT_NE(s, nullptr);
    // The reference turns false once the object is destroyed, so it can be tested after the clip's
    // end, when the plain source pointer must no longer be used.
    Ref<GameObject> go = s->gameObject();
    EXPECT_EQ(go->name(), "One shot audio");
    EXPECT_EQ(go->transform()->position(), Vector3(1.f, 2.f, 3.f));
    EXPECT_FLOAT_EQ(s->spatialBlend(), 1.f);
    EXPECT_FLOAT_EQ(s->volume(), 0.7f);
    RunFor(0.44f);
    EXPECT_TRUE(go);
    RunFor(0.1f);
    EXPECT_FALSE(go);
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, Vector3(0.f)), nullptr);
}

TEST_F(AudioSourceTest, ListenerVolumeClamps)
{
    struct Case {
        float set;
        float expected;
    };
    // NaN is neither below 0 nor above 1, so a plain clamp would let it through; it has to come
    // out as 1.
    for (Case c : {Case{0.5f, 0.5f}, Case{-1.f, 0.f}, Case{2.f, 1.f}, Case{NAN, 1.f}, Case{0.f, 0.f}}) {
        AudioListener::setVolume(c.set);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.expected) << c.set;
    }
    // The last row left the volume at 0, so reading 1 afterwards shows that uninstalling resets
    // it.
    Audio::Uninstall();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(AudioSourceTest, PauseHoldsTime)
{
    // Three kinds of pause are tried in turn: on the source, on the listener and on the whole app.
    // Held stands at 0.5, 0.5, 0.7, 0.7 and 0.9 s at its time checks. Menu ignores the listener's
    // pause and runs on to 1.7 s, where only suspending the app stops it.
    AudioSource* held = MakeSource("Held");
    AudioSource* menu = MakeSource("Menu");
    held->setClip(Tone(2.f));
    menu->setClip(Tone(2.f));
    menu->setIgnoreListenerPause(true);
    held->Play();
    menu->Play();
    RunFor(0.5f);

    held->Pause();
    RunFor(0.5f);
    EXPECT_FALSE(held->isPlaying());
    EXPECT_NEAR(held->time(), 0.5f, 0.03f);
    EXPECT_EQ(held->voiceCount(), 0); // a held sound gives its voice back
    held->UnPause();

    AudioListener::setPause(true);
    RunFor(0.5f);
    EXPECT_NEAR(held->time(), 0.5f, 0.03f);
    EXPECT_NEAR(menu->time(), 1.5f, 0.03f);
    AudioListener::setPause(false);
    RunFor(0.2f);
    EXPECT_NEAR(held->time(), 0.7f, 0.03f);
    EXPECT_EQ(held->voiceCount(), 1);

    // The app out of the foreground holds everything, menu sounds included.
    Audio::SetSuspended(true);
    RunFor(0.5f);
    EXPECT_NEAR(held->time(), 0.7f, 0.03f);
    EXPECT_NEAR(menu->time(), 1.7f, 0.03f);
    EXPECT_EQ(held->voiceCount() + menu->voiceCount(), 0);
    Audio::SetSuspended(false);
    RunFor(0.2f);
    EXPECT_NEAR(held->time(), 0.9f, 0.03f);
}

TEST_F(AudioSourceTest, DistanceAttenuation)
{
    struct Case {
        AudioRolloffMode mode;
        float blend;
        float distance;
        float expected;
    };
    // Distances are limited to 2 to 10 before the logarithmic curve divides, so 100 gives 2 / 10 =
    // 0.2. The linear curve gives (10 - 6) / (10 - 2) = 0.5 at 6. The blend mixes that result with
    // a full gain of 1: half 2D at 20 gives 0.5 * 1 + 0.5 * 0 = 0.5.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 1.f, 0.5f, 1.f},   // inside min distance
        {AudioRolloffMode::Logarithmic, 1.f, 4.f, 0.5f},   // min 2 / 4
        {AudioRolloffMode::Logarithmic, 1.f, 100.f, 0.2f}, // clamped at max 10
        {AudioRolloffMode::Linear, 1.f, 6.f, 0.5f},        // halfway from 2 to 10
        {AudioRolloffMode::Linear, 1.f, 20.f, 0.f},
        {AudioRolloffMode::Linear, 0.5f, 20.f, 0.5f},      // half 2D
        {AudioRolloffMode::Linear, 0.f, 20.f, 1.f},        // 2D ignores distance
    };
    for (const Case& c : cases) {
        AudioSource* s = MakeSource("S", Vector3(0.f, 0.f, c.distance));
        s->setRolloffMode(c.mode);
        s->setSpatialBlend(c.blend);
        s->setMinDistance(2.f);
        s->setMaxDistance(10.f);
        // The listener's position is passed in, so the gain can be checked without a listener
        // object, a clip or a frame.
        EXPECT_NEAR(s->EstimatedGain(Vector3(0.f)), c.expected, 1e-5f) << static_cast<int>(c.mode) << " " << c.distance;
        s->setMute(true);
        EXPECT_EQ(s->EstimatedGain(Vector3(0.f)), 0.f);
    }
}

TEST_F(AudioSourceTest, VirtualisationGivesTheVoicesToTheLoudest)
{
    Audio::SetVoiceLimit(3);
    GameObject* ear = GameObject::Create("Ear");
    ear->AddComponent<AudioListener>();
    std::vector<AudioSource*> sources;
    // The sources stand at 2, 4, 6, 8 and 10 along z with the same clip and volume, so distance
    // alone decides which three of the five are heard.
    for (int i = 0; i < 5; ++i) {
        AudioSource* s = MakeSource("S", Vector3(0.f, 0.f, 2.f + 2.f * static_cast<float>(i)));
        s->setSpatialBlend(1.f);
        s->setClip(Tone(3.f));
        s->Play();
        sources.push_back(s);
    }
    Step();
    EXPECT_EQ(Audio::VoicesInUse(), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sources[static_cast<size_t>(i)]->voiceCount(), i < 3 ? 1 : 0) << i;

    // The listener walks to the far end: the far sources take the voices over.
    ear->transform()->setPosition(Vector3(0.f, 0.f, 12.f));
    RunFor(0.5f);
    EXPECT_EQ(Audio::VoicesInUse(), 3);
    // From 12 the distances are reversed, 10 for the first source and 2 for the last, so the first
    // loses its voice to the last.
    EXPECT_EQ(sources[0]->voiceCount(), 0);
    EXPECT_EQ(sources[4]->voiceCount(), 1);
    // Virtual sounds kept their time.
    for (AudioSource* s : sources)
        EXPECT_NEAR(s->time(), sources[0]->time(), 1e-6f);
    // One-shots compete like any sound.
    sources[0]->PlayOneShot(Tone(1.f), 1.f);
    // Now at the listener's own position, the first source has both its clip and its one-shot
    // among the loudest. They take two of the three voices and leave one for all the others.
    sources[0]->transform()->setPosition(Vector3(0.f, 0.f, 12.f));
    Step();
    EXPECT_EQ(sources[0]->voiceCount(), 2);
    EXPECT_EQ(Audio::VoicesInUse(), 3);
}

} // namespace
