/*
 * Checks how clips are chosen, scaled and faded by reading back what an AudioSource was told to
 * play, with no sound needed. Each test gets a fresh m_Source and a fixed random seed from the
 * fixture, and most hand that source to a SoundPlayer built in memory. Tests of scene data load
 * JSON objects into the active scene and find the results through EffectAudio's registry or
 * AudioUtils' instance. Those that need real files call ContentWith before loading and
 * RemoveContent at the end, because the content root and the clip cache are shared by the whole
 * process.
 */
#include "support/Headless.h"

#include "framework/audio/AudioUtils.h"
#include "framework/audio/EffectAudio.h"
#include "framework/audio/SoundPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/audio/WavCodec.h"
#include "platform/math/Random.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneLoader.h"

#include <filesystem>
#include <unistd.h>

using namespace Platform;
using namespace Ordvane;
using Method = ItemSelection::Method;

namespace {

// At a rate of 1000 the length is easy to work out: the default 0.5 seconds gives 500 samples, and
// the 60-second "bed" of the fade tests 60000.
AudioClipPtr Clip(const std::string& name, float seconds = 0.5f)
{
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 1000.f), 0.1f), 1, 1000);
}

// Both ends of the default ranges are 1, so volume and pitch do not vary unless a test asks for
// it. The clips are named c0, c1 and so on, which the selection checks compare against.
SoundPlayer PlayerOf(int clips, Vector2 volume = {1.f, 1.f}, Vector2 pitch = {1.f, 1.f})
{
    SoundPlayer p;
    for (int i = 0; i < clips; ++i)
        p.m_Clips.Add(Clip("c" + std::to_string(i)));
    p.m_VolumeRange = volume;
    p.m_PitchRange = pitch;
    return p;
}

class SoundPlayerTest : public TestSupport::HeadlessTest {
protected:
    // Returns the loader's result: the tests take 0 as a clean load and anything above it as a
    // load with errors.
    static int LoadObjects(const Json& objects)
    {
        return SceneLoader::Load(*SceneManager::GetActiveScene(), Json{{"objects", objects}}, "test.json");
    }
    // A content root holding Audio/<name>.wav for each name (10 ms of a constant); one per
    // process, since ctest runs the tests of this file side by side.
    static std::filesystem::path ContentWith(const std::vector<std::string>& names)
    {
        const auto root = std::filesystem::temp_directory_path() / ("hh_sound_player_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Audio");
        for (const auto& n : names) {
            PcmData pcm;
            pcm.sampleRate = 10000;
            pcm.samples.assign(100, 1000);
            std::string error;
            // EXPECT is used because the ASSERT macros return without a value and so cannot stand
            // in a function that returns a path.
            EXPECT_TRUE(WavCodec::WriteFile((root / "Audio" / (n + ".wav")).string(), pcm, error)) << error;
        }
        // This moves the root for the whole process, so the caller has to pass the returned path
        // to RemoveContent when done.
        EXPECT_TRUE(Resources::SetRoot(root));
        return root;
    }
    static void RemoveContent(const std::filesystem::path& root)
    {
        // The cache is emptied as well as the folder, so that a later test using the same clip
        // path does not get a clip read from the deleted files. The root then goes back to the
        // source tree's content.
        AudioClip::ClearCache();
        std::filesystem::remove_all(root);
        Resources::SetRoot(std::filesystem::path(HH_SOURCE_DIR) / "content");
    }
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Audio::Uninstall();
        // With a fixed seed the draws repeat from run to run, so a failure in a random case can be
        // reproduced.
        Random::Seed(7);
        m_Source = GameObject::Create("Source")->AddComponent<AudioSource>();
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Audio::Uninstall();
    }
    // Names of the clips the source was asked to play, in order.
    std::vector<std::string> Played() const
    {
        std::vector<std::string> out;
        // Reads the name through the clip pointer, so every sound listed must have a clip.
        for (const auto& s : m_Source->playingSounds())
            out.push_back(s.clip->name());
        return out;
    }
    // Not owned here: it belongs to the "Source" object and must not be used once that object is
    // destroyed.
    AudioSource* m_Source = nullptr;
};

TEST_F(SoundPlayerTest, SelectionMethods)
{
    // lastBefore is put into m_LastClipPlayed before the first play: -1 means nothing has played
    // yet, while 9 and 42 lie outside a list of three.
    struct Case {
        const char* what;
        int clips;
        Method method;
        int lastBefore;
        // Checks the names played in order.
        std::function<void(const std::vector<std::string>&)> check;
    };
    // The stale case tells clamping from wrapping: 9 clamped to the last index 2 steps on to c0,
    // whereas 10 modulo 3 would give c1. With one clip, leaving out the last one leaves no
    // candidate, so that clip has to repeat.
    const Case cases[] = {
        {"two clips, exclude last: alternate", 2, Method::RandomExcludeLast, -1,
         [](const auto& p) {
             for (size_t i = 1; i < p.size(); ++i)
                 EXPECT_NE(p[i], p[i - 1]) << i;
         }},
        {"one clip: always it", 1, Method::RandomExcludeLast, -1,
         [](const auto& p) {
             for (const auto& n : p)
                 EXPECT_EQ(n, "c0");
         }},
        {"sequence from the start", 3, Method::Sequence, -1,
         [](const auto& p) { EXPECT_EQ(p, (std::vector<std::string>{"c0", "c1", "c2", "c0", "c1", "c2"})); }},
        {"stale last index is clamped", 3, Method::Sequence, 9,
         [](const auto& p) { EXPECT_EQ(p.front(), "c0"); }},
        {"random stays in the list", 3, Method::Random, 42,
         [](const auto& p) {
             for (const auto& n : p)
                 EXPECT_TRUE(n == "c0" || n == "c1" || n == "c2") << n;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one source, so earlier sounds must be cleared or the count of six below
        // would not hold.
        m_Source->Stop();
        SoundPlayer player = PlayerOf(c.clips);
        player.m_LastClipPlayed = c.lastBefore;
        // Six plays take the three-clip sequence round twice, which shows the wrap from c2 back to
        // c0. No time passes between them, so all six are still listed.
        for (int i = 0; i < 6; ++i)
            player.Play(c.method, m_Source, 1.f);
        // Stops the test here on a wrong count, since one of the checks reads the front of the
        // list and needs it not to be empty.
        ASSERT_EQ(Played().size(), 6u);
        c.check(Played());
        // Whatever index a case began with, playing must leave one that is valid for the list.
        EXPECT_GE(player.m_LastClipPlayed, 0);
        EXPECT_LT(player.m_LastClipPlayed, c.clips);
    }
}

TEST_F(SoundPlayerTest, VolumeIsTheRangeTimesMultiplierTimesCallVolume)
{
    struct Case {
        Vector2 range;
        float multiplier;
        float volume;
        float lo, hi;
    };
    // The second case cancels out, as 0.5 times 2 is 1, and keeps the range 0.5 to 0.75. The third
    // has no spread: 0.3 times 0.5 gives 0.15. A multiplier of 0 silences any draw.
    for (Case c : {Case{{0.5f, 0.75f}, 1.f, 1.f, 0.5f, 0.75f}, Case{{0.5f, 0.75f}, 0.5f, 2.f, 0.5f, 0.75f},
                   Case{{0.3f, 0.3f}, 1.f, 0.5f, 0.15f, 0.15f}, Case{{0.2f, 0.9f}, 0.f, 1.f, 0.f, 0.f}}) {
        m_Source->Stop();
        SoundPlayer player = PlayerOf(2, c.range);
        player.m_VolumeMultiplier = c.multiplier;
        // The volume is drawn at random, so one play would say little about the limits; fifty give
        // a stray value a fair chance to show.
        for (int i = 0; i < 50; ++i)
            player.Play(m_Source, c.volume);
        for (const auto& s : m_Source->playingSounds()) {
            // The small margin allows for float rounding in the products.
            EXPECT_GE(s.volumeScale, c.lo - 1e-6f);
            EXPECT_LE(s.volumeScale, c.hi + 1e-6f);
        }
    }
}

TEST_F(SoundPlayerTest, PitchStaysOnTheSourceForTheNextPlayer)
{
    // Ranges with equal ends make the drawn pitch exact. Pitch is set on the source itself,
    // whereas volume goes with each sound as its scale, so the last player's pitch stays until
    // another player sets its own.
    SoundPlayer high = PlayerOf(1, {1.f, 1.f}, {1.25f, 1.25f});
    SoundPlayer low = PlayerOf(1, {1.f, 1.f}, {0.8f, 0.8f});
    high.Play(m_Source);
    EXPECT_FLOAT_EQ(m_Source->pitch(), 1.25f);
    m_Source->PlayOneShot(Clip("plain"), 1.f); // a plain one-shot keeps the player's pitch
    EXPECT_FLOAT_EQ(m_Source->pitch(), 1.25f);
    low.Play(m_Source);
    EXPECT_FLOAT_EQ(m_Source->pitch(), 0.8f);

    SoundPlayer ranged = PlayerOf(1, {1.f, 1.f}, {0.9f, 1.1f});
    for (int i = 0; i < 20; ++i) {
        ranged.Play(m_Source);
        EXPECT_GE(m_Source->pitch(), 0.9f);
        EXPECT_LE(m_Source->pitch(), 1.1f);
    }
}

TEST_F(SoundPlayerTest, MissingSourceClipsOrTwoDSourcePlayNothing)
{
    // A player without clips must return early on every route. The search for "One shot audio"
    // shows that not even the temporary object of PlayAtPosition was made.
    SoundPlayer empty;
    empty.Play(m_Source);
    empty.PlayAtPosition(Method::Random, Vector3(0.f));
    empty.Play2D(Method::Random);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);

    // This player does have clips, so only the lack of a source can keep it silent.
    SoundPlayer player = PlayerOf(2);
    player.Play(nullptr);
    player.Play2D(Method::Random); // no AudioUtils in the scene
    GameObject::Create("Audio")->AddComponent<AudioUtils>();
    player.Play2D(Method::Random); // AudioUtils without a 2D source
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundPlayerTest, PlaysAtAPositionAndInTwoD)
{
    // Fixed ranges make the results exact: 0.6 times the call's 0.5 is the volume 0.3 expected on
    // the temporary source. The pitch of 1.4 is there to show that PlayAtPosition does not apply
    // it.
    SoundPlayer player = PlayerOf(2, {0.6f, 0.6f}, {1.4f, 1.4f});
    player.PlayAtPosition(Method::RandomExcludeLast, Vector3(3.f, 0.f, 4.f), 0.5f);
    GameObject* temp = GameObject::Find("One shot audio");
    ASSERT_NE(temp, nullptr);
    auto* s = temp->GetComponent<AudioSource>();
    EXPECT_EQ(temp->transform()->position(), Vector3(3.f, 0.f, 4.f));
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    EXPECT_FLOAT_EQ(s->pitch(), 1.f); // engine default, not the player's range
    EXPECT_TRUE(s->isPlaying());

    // AudioUtils' 2D source is set from scene data.
    const Json objects = Json::array({{{"name", "Audio"},
                                       {"components",
                                        {{{"type", "AudioSource"}, {"id", "twoD"}, {"m_PlayOnAwake", false}},
                                         {{"type", "AudioUtils"}, {"m_2DAudioSource", {{"ref", "twoD"}}}}}}}});
    ASSERT_EQ(LoadObjects(objects), 0);
    AudioSource* twoD = AudioUtils::Instance()->TwoDAudioSource();
    ASSERT_NE(twoD, nullptr);
    // 0.7 differs from both the default 1 and the player's 1.4, so finding it unchanged afterwards
    // proves that Play2D leaves the pitch alone.
    twoD->setPitch(0.7f);
    player.Play2D(Method::Random, 1.f);
    ASSERT_EQ(twoD->playingSounds().size(), 1u);
    EXPECT_FLOAT_EQ(twoD->playingSounds()[0].volumeScale, 0.6f);
    EXPECT_FLOAT_EQ(twoD->pitch(), 0.7f);
}

TEST_F(SoundPlayerTest, ReadsFromSceneDataWithClipPaths)
{
    const auto root = ContentWith({"step"});
    // The same path is listed twice to show that clips are shared, and the pitch range is left out
    // to show that a missing field keeps its default.
    const Json objects = Json::array({{{"name", "Effect"},
                                       {"components",
                                        {{{"type", "EffectAudio"},
                                          {"m_EffectName", "test-scene-data"},
                                          {"m_SoundPlayer",
                                           {{"m_Clips", {"Audio/step.wav", "Audio/step.wav"}},
                                            {"m_VolumeRange", {0.2, 0.4}},
                                            {"m_VolumeMultiplier", 0.5}}}}}}}});
    ASSERT_EQ(LoadObjects(objects), 0);
    // Registered finds the player by m_EffectName. The registry outlives the objects in it, so
    // each test here uses an effect name of its own.
    SoundPlayer* p = EffectAudio::Registered("test-scene-data");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ClipCount(), 2);
    EXPECT_EQ(p->m_Clips[0], p->m_Clips[1]); // one cached clip
    EXPECT_EQ(p->m_VolumeRange, Vector2(0.2f, 0.4f));
    EXPECT_EQ(p->m_PitchRange, Vector2(0.9f, 1.1f)); // default kept
    EXPECT_FLOAT_EQ(p->m_VolumeMultiplier, 0.5f);

    // A clip path that does not load is an error naming the field.
    Log::BeginCapture();
    const Json bad = Json::array({{{"name", "Bad"},
                                   {"components",
                                    {{{"type", "EffectAudio"}, {"m_SoundPlayer", {{"m_Clips", {"Audio/none.wav"}}}}}}}}});
    EXPECT_GT(LoadObjects(bad), 0);
    const auto log = Log::EndCapture();
    // The first entry is read next, which is only valid when something was captured.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().text.find("m_SoundPlayer"), std::string::npos) << log.front().text;
    RemoveContent(root);
}

TEST_F(SoundPlayerTest, EffectAudioWithTheSameNamePlaysTheFirstOnesPlayer)
{
    const auto root = ContentWith({"first", "second"});
    // Both objects get the same effect name but different clips, so the clip that is heard tells
    // whose player was used.
    auto effect = [](const char* object, const char* clip) {
        return Json{{"name", object},
                    {"position", {1, 2, 3}},
                    {"components",
                     {{{"type", "EffectAudio"},
                       {"m_EffectName", "shared-name-test"},
                       {"m_SoundPlayer", {{"m_Clips", {std::string("Audio/") + clip + ".wav"}}}}}}}};
    };
    // The order in the array matters: "First" is loaded before "Second", so its player is the one
    // registered under the shared name.
    ASSERT_EQ(LoadObjects(Json::array({effect("First", "first"), effect("Second", "second")})), 0);
    auto* second = GameObject::Find("Second")->GetComponent<EffectAudio>();
    second->PlayAudio3D(1.f);
    GameObject* temp = GameObject::Find("One shot audio");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->transform()->position(), Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(temp->GetComponent<AudioSource>()->clip()->name(), "Audio/first.wav");

    // The registry outlives the object that registered.
    Destroy(GameObject::Find("First"));
    // Lets the destruction go through, so that the next play happens with "First" gone.
    Step();
    GameObject::Create("Audio")->AddComponent<AudioSource>();
    ASSERT_EQ(LoadObjects(Json::array({{{"name", "U"},
                                        {"components",
                                         {{{"type", "AudioSource"}, {"id", "s"}, {"m_PlayOnAwake", false}},
                                          {{"type", "AudioUtils"}, {"m_2DAudioSource", {{"ref", "s"}}}}}}}})),
              0);
    // "Second" must still play first.wav, now through the 2D source and with the registering
    // object destroyed.
    second->PlayAudio2D(1.f);
    auto sounds = AudioUtils::Instance()->TwoDAudioSource()->playingSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].clip->name(), "Audio/first.wav");
    RemoveContent(root);
}

TEST_F(SoundPlayerTest, FadesLandOnTheTargetAndAFadeToZeroStops)
{
    GameObject::Create("Audio")->AddComponent<AudioUtils>();
    AudioUtils* utils = AudioUtils::Instance();
    ASSERT_NE(utils, nullptr);
    struct Case {
        float target;
        float speed;
        bool stillPlaying;
    };
    // The last case repeats the fade to zero at a slow speed, so that landing on the target is
    // tested with many small steps too.
    for (Case c : {Case{0.f, 2.f, false}, Case{0.5f, 2.f, true}, Case{0.f, 0.3f, false}}) {
        SCOPED_TRACE(c.target);
        // Each case starts from full volume, since the one before left the source at its own
        // target.
        m_Source->setVolume(1.f);
        m_Source->setClip(Clip("bed", 60.f));
        // A looping 60-second clip cannot run out during the test, so whether the source plays at
        // the end depends on the fade alone.
        m_Source->setLoop(true);
        m_Source->Play();
        utils->LerpVolumeOverTime(m_Source, c.target, c.speed);
        EXPECT_TRUE(utils->IsFading(m_Source));
        // Gives the fade 1 / speed seconds and a little over: 0.7 seconds at speed 2, about 3.5 at
        // speed 0.3.
        RunFor(1.f / c.speed + 0.2f);
        EXPECT_FALSE(utils->IsFading(m_Source));
        // The comparison is exact, so the fade has to finish by setting the target itself; adding
        // up steps could end slightly beside it.
        EXPECT_EQ(m_Source->volume(), c.target);
        EXPECT_EQ(m_Source->isPlaying(), c.stillPlaying);
    }
}

TEST_F(SoundPlayerTest, ASecondFadeCancelsTheFirst)
{
    GameObject::Create("Audio")->AddComponent<AudioUtils>();
    AudioUtils* utils = AudioUtils::Instance();
    m_Source->setClip(Clip("bed", 60.f));
    m_Source->Play();
    utils->LerpVolumeOverTime(m_Source, 0.f, 1.f);
    // Stops part way through the one-second fade, so that the second call meets a fade still
    // running.
    RunFor(0.3f);
    utils->LerpVolumeOverTime(m_Source, 1.f, 1.f);
    // Long enough for both fades to end. Had the first one survived, it would have reached zero in
    // this time and stopped the source, which the two checks below would show.
    RunFor(1.5f);
    EXPECT_EQ(m_Source->volume(), 1.f);
    EXPECT_TRUE(m_Source->isPlaying());

    // A fade whose source dies ends quietly.
    utils->LerpVolumeOverTime(m_Source, 0.f, 0.1f);
    // At speed 0.1 this fade would need about 10 seconds, so a count of 0 after only 0.2 can come
    // only from the death of its source. The count of 1 also shows that the two earlier fades are
    // gone.
    EXPECT_EQ(utils->RunningFades(), 1u);
    // m_Source dangles from here on, so the rest of the test asks only AudioUtils.
    Destroy(m_Source->gameObject());
    RunFor(0.2f);
    EXPECT_EQ(utils->RunningFades(), 0u);
}

TEST_F(SoundPlayerTest, CreatesAudioSources)
{
    auto* utils = GameObject::Create("Audio")->AddComponent<AudioUtils>();
    GameObject* parent = GameObject::Create("Hands");
    parent->transform()->setPosition(Vector3(1.f, 1.f, 1.f));
    // The position is an offset from the parent: (0, 1, 0) under a parent at (1, 1, 1) ends up at
    // (1, 2, 1) in the world. The false asks for a 3D source, seen as a spatial blend of 1.
    AudioSource* s = utils->CreateAudioSource("Audio Source", parent->transform(), Vector3(0.f, 1.f, 0.f), false, 1.f, 2.5f);
    EXPECT_EQ(s->gameObject()->name(), "Audio Source");
    EXPECT_EQ(s->transform()->parent(), parent->transform());
    EXPECT_EQ(s->transform()->position(), Vector3(1.f, 2.f, 1.f));
    EXPECT_FLOAT_EQ(s->spatialBlend(), 1.f);
    EXPECT_FLOAT_EQ(s->minDistance(), 2.5f);
    // A null parent is allowed, and true makes the source 2D, with a blend of 0.
    AudioSource* flat = utils->CreateAudioSource("Flat", nullptr, Vector3(0.f), true, 0.4f, 1.f);
    EXPECT_FLOAT_EQ(flat->spatialBlend(), 0.f);
    EXPECT_FLOAT_EQ(flat->volume(), 0.4f);
}

} // namespace
