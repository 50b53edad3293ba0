// The light effect over its frames: fade-in, pulses once and looping, noise, the two ways to stop,
// and starting again while a fade-out is still under way.
#include "framework/equipment/misc/LightEffect.h"
#include "platform/render/Light.h"
#include "support/Headless.h"

#include <nlohmann/json.hpp>

using namespace Platform;
using namespace Ordvane;

namespace {

// Builds a small scene around one effect and keeps plain pointers to the effect and its first
// light. They are valid only as long as that scene lives, so a test that loops calls Make again
// after SetUp.
class LightEffectTest : public TestSupport::HeadlessTest {
protected:
    // An effect with two lights below it, one of them on an inactive child; `fields` are the
    // effect's data fields. The first frame runs its Awake.
    void Make(Json fields)
    {
        // Added here so that tests pass only the fields they care about.
        fields["type"] = "LightEffect";
        Json beam = {{"name", "Beam"}, {"components", {{{"type", "Light"}, {"m_Type", "Spot"}}}}};
        Json spare = {{"name", "Spare"}, {"active", false}, {"components", {{{"type", "Light"}}}}};
        Json objects = {{{"name", "Effect"}, {"components", {fields}}, {"children", {beam, spare}}}};
        // A failed ASSERT leaves only this helper, not the calling test, which would then go on
        // with null pointers.
        ASSERT_EQ(SceneLoader::Load(*SceneManager::GetActiveScene(), Json{{"objects", objects}}, "light.json"), 0);
        effect = FindObjectOfType<LightEffect>();
        ASSERT_NE(effect, nullptr);
        // The beam is the first child and so the first light collected; at() throws if no light
        // was found.
        beamLight = effect->Lights().at(0).get();
    }
    LightEffect* effect = nullptr;
    Light* beamLight = nullptr;
};

TEST_F(LightEffectTest, CollectsEveryLightAndStartsDark)
{
    Make({{"m_Intensity", 2.f}});
    Step();
    ASSERT_EQ(effect->Lights().size(), 2u) << "the light on the inactive child is collected too";
    // Both lights must be dark before Play, including the one whose object is inactive.
    for (const auto& light : effect->Lights())
        EXPECT_FALSE(light->enabled());
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FLOAT_EQ(effect->IntensityMultiplier, 1.f);
}

TEST_F(LightEffectTest, FadesInThenShinesAtBaseTimesMultiplier)
{
    Make({{"m_Intensity", 2.f}, {"m_Range", 8.f}, {"m_Color", {0.5, 0.25, 1.0}}, {"m_FadeInTime", 0.5f}});
    Step();
    effect->Play(true);
    // 12 frames of 0.02 s are 0.24 s, and 0.24 / 0.5 gives the weight of 0.48 that scales the
    // intensity of 2.
    Step(12); // 0.24 s of a 0.5 s fade
    EXPECT_TRUE(beamLight->enabled());
    EXPECT_NEAR(effect->Weight(), 0.48f, 1e-4f);
    EXPECT_NEAR(beamLight->intensity(), 2.f * 0.48f, 1e-4f);
    // Brings the total to 0.64 s, past the end of the fade, where the weight must stay at 1.
    Step(20);
    EXPECT_FLOAT_EQ(effect->Weight(), 1.f);
    effect->IntensityMultiplier = 0.5f;
    // The new multiplier reaches the light only with the next frame: 2 × 0.5 × weight 1 = 1.
    Step();
    EXPECT_FLOAT_EQ(beamLight->intensity(), 1.f);
    EXPECT_FLOAT_EQ(beamLight->range(), 8.f);
    EXPECT_EQ(beamLight->color(), Color(0.5f, 0.25f, 1.f));

    effect->Play(false); // already playing: changes nothing
    EXPECT_FLOAT_EQ(effect->Weight(), 1.f);
}

// Plays each pulse mode for 100 frames, or 2 s, and tracks the brightest frame. The single pulse
// takes 0.2 s and its fade-out 0.5 s, so that effect is over after about 0.7 s, while the other
// two must still be playing.
TEST_F(LightEffectTest, PulseModesDecideHowLongItPlays)
{
    struct Case {
        const char* what;
        Json pulse;
        bool playingAfter2s;
    };
    const Case cases[] = {
        {"one 0.2 s pulse, then a fade-out", {{"Enabled", true}, {"Mode", "Once"}, {"Duration", 0.2f}, {"IntensityAmplitude", 1.f}}, false},
        {"a looping pulse plays on", {{"Enabled", true}, {"Mode", "Loop"}, {"Duration", 0.2f}, {"IntensityAmplitude", 1.f}}, true},
        {"no pulse plays on", {{"Enabled", false}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Without a fade-in the weight is full from the start, so the first pulse can reach its
        // whole height of 2.
        Make({{"m_Pulse", c.pulse}, {"m_FadeInTime", 0.f}, {"m_FadeOutTime", 0.5f}});
        Step();
        effect->Play(false);
        float peak = 0.f;
        for (int i = 0; i < 100; ++i) {
            Step();
            peak = std::max(peak, beamLight->intensity());
        }
        EXPECT_EQ(effect->IsPlaying(), c.playingAfter2s);
        EXPECT_EQ(beamLight->enabled(), c.playingAfter2s) << "a finished effect switches its lights off";
        // The row is const, and reading a missing key from a const Json is undefined, so each row
        // has to name Enabled.
        if (c.pulse["Enabled"])
            EXPECT_NEAR(peak, 2.f, 0.02f) << "base 1 plus amplitude 1 at the middle of the pulse";
        TearDown();
    }
}

TEST_F(LightEffectTest, PulseMovesColourTowardItsOwn)
{
    Make({{"m_Color", {1, 1, 1}}, {"m_FadeInTime", 0.f},
          {"m_Pulse", {{"Enabled", true}, {"Mode", "Loop"}, {"Duration", 0.4f}, {"Color", {0, 0, 0}}, {"ColorWeight", 1.f}}}});
    Step();
    effect->Play(false);
    // The first frame samples the timer at 0, so frame n samples (n - 1) × 0.02 s. At the middle
    // the pulse has its full weight and turns white fully to black.
    Step(11); // the 11th pulse frame samples the middle of the pulse (timer 0.2 s of 0.4 s)
    EXPECT_NEAR(beamLight->color().r, 0.f, 1e-3f);
}

// Compares the two ways to stop. Without a fade the intensity drops to 0 but the light stays
// enabled; with a fade the light dims first and is switched off when the fade ends.
TEST_F(LightEffectTest, StopWithAndWithoutFadeOut)
{
    Make({{"m_FadeInTime", 0.f}, {"m_FadeOutTime", 0.5f}});
    Step();
    effect->Play(false);
    Step(5);
    effect->Stop(false);
    Step(5);
    EXPECT_TRUE(beamLight->enabled()) << "stopped at once: still switched on, at zero intensity";
    EXPECT_FLOAT_EQ(beamLight->intensity(), 0.f);

    effect->Play(false);
    Step(5);
    effect->Stop(true);
    // 0.24 s of a 0.5 s fade takes away 0.48 of the base intensity 1. The 14 frames after that
    // bring it to 0.52 s, just past the end.
    Step(12);
    EXPECT_TRUE(beamLight->enabled());
    EXPECT_NEAR(beamLight->intensity(), 1.f - 0.48f, 1e-4f);
    Step(14);
    EXPECT_FALSE(beamLight->enabled());
    EXPECT_FLOAT_EQ(beamLight->intensity(), 0.f);
}

// Starts one fade while the opposite one is running, in both directions. Each final check comes
// 100 frames later, well after either 0.5 s fade would have ended, so a leftover fade would have
// shown its effect by then.
TEST_F(LightEffectTest, RestartDuringAFadeCancelsTheOtherFade)
{
    Make({{"m_FadeInTime", 0.5f}, {"m_FadeOutTime", 0.5f}});
    Step();
    effect->Play(true);
    // 0.6 s, enough to finish the fade-in, so the fade-out starts from weight 1.
    Step(30);
    effect->Stop(true);
    Step(10); // weight 0.6 on the way down
    effect->Play(true);
    Step(100);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_TRUE(beamLight->enabled()) << "the old fade-out must not take the light down";
    EXPECT_FLOAT_EQ(effect->Weight(), 1.f);

    effect->Stop(false);
    effect->Play(true);
    // 0.1 s into the fade-in, at a weight of about 0.2, so the stop hits a fade that is still
    // rising.
    Step(5);
    effect->Stop(true); // during the fade-in
    Step(100);
    EXPECT_FALSE(beamLight->enabled()) << "the old fade-in must not bring a stopped light back";
}

TEST_F(LightEffectTest, NoiseFlickersAboveTheBase)
{
    Make({{"m_FadeInTime", 0.f}, {"m_Noise", {{"Enabled", true}, {"Intensity", 0.5f}, {"Speed", 3.f}}}});
    Step();
    effect->Play(false);
    // Both start outside the possible range, so the first frame replaces them.
    float lo = 10.f, hi = 0.f;
    for (int i = 0; i < 100; ++i) {
        Step();
        lo = std::min(lo, beamLight->intensity());
        hi = std::max(hi, beamLight->intensity());
    }
    // The noise only adds to the base of 1, between nothing and its intensity of 0.5.
    EXPECT_GE(lo, 1.f);
    EXPECT_LE(hi, 1.5f);
    EXPECT_GT(hi - lo, 0.05f) << "the intensity moves";
}

} // namespace
