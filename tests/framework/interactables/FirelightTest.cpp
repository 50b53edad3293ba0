// The fire light's fades on and off, reversing mid-fade, and its flicker while on.
#include "framework/interactables/Firelight.h"
#include "platform/render/Light.h"
#include "support/Headless.h"

#include <nlohmann/json.hpp>

using namespace Platform;
using namespace Ordvane;

namespace {

// Loads a scene with one Light and one Firelight from JSON and steps it in 0.02 s frames to follow
// the light's intensity and range. Make has to run first, as it fills both pointers. Toggle
// performs the first fade step itself, so n frames after it make n + 1 steps.
class FirelightTest : public TestSupport::HeadlessTest {
protected:
    void Make(Json fields)
    {
        fields["type"] = "Firelight";
        // The light starts dark, so whatever brightness is measured later comes from the
        // Firelight.
        Json light = {{"type", "Light"}, {"m_Intensity", 0.f}, {"m_Range", 0.f}};
        Json objects = {{{"name", "Fire"}, {"components", {light, fields}}}};
        ASSERT_EQ(SceneLoader::Load(*SceneManager::GetActiveScene(), Json{{"objects", objects}}, "fire.json"), 0);
        fire = FindObjectOfType<Firelight>();
        light_ = fire->GetComponent<Light>();
        Step();
    }
    Firelight* fire = nullptr;
    Light* light_ = nullptr;
};

TEST_F(FirelightTest, FadesOnThenFlickersThenFadesOff)
{
    Make({{"m_ToggleDuration", 0.5f}, {"m_LightIntensity", 2.f}, {"m_LightRange", 4.f}, {"m_IntensityNoise", 1.f}});
    fire->Toggle(true); // the first fade step runs at once
    Step(11);
    EXPECT_TRUE(fire->IsInTransition());
    // One step in Toggle plus 11 frames is 12 steps of 0.02 s, 0.24 of 0.5 s or 48 %: intensity
    // 0.96 and range 1.92.
    EXPECT_NEAR(light_->intensity(), 2.f * 12 * 0.02f / 0.5f, 1e-4f);
    EXPECT_NEAR(light_->range(), 4.f * 12 * 0.02f / 0.5f, 1e-4f);
    // That makes 32 steps where 25 complete the fade, so it is certainly over.
    Step(20);
    EXPECT_FALSE(fire->IsInTransition());
    EXPECT_FLOAT_EQ(light_->range(), 4.f);
    // Start values outside the expected band, so the first sample replaces both. The noise of 1
    // may only add to the base of 2, hence the limits 2 and 3.
    float lo = 10.f, hi = 0.f;
    for (int i = 0; i < 100; ++i) {
        Step();
        lo = std::min(lo, light_->intensity());
        hi = std::max(hi, light_->intensity());
    }
    EXPECT_GE(lo, 2.f);
    EXPECT_LE(hi, 3.f);
    EXPECT_GT(hi - lo, 0.05f) << "flickers while on";

    fire->Toggle(false);
    Step(30);
    EXPECT_FLOAT_EQ(light_->intensity(), 0.f);
    EXPECT_FLOAT_EQ(light_->range(), 0.f);
    Step(10);
    EXPECT_FLOAT_EQ(light_->intensity(), 0.f) << "no flicker while off";
}

TEST_F(FirelightTest, ToggleMidFadeReversesFromWhereItIs)
{
    Make({{"m_ToggleDuration", 0.5f}, {"m_LightIntensity", 1.f}, {"m_LightRange", 2.f}});
    fire->Toggle(true);
    Step(9); // 10 steps of 0.04: intensity 0.4, range 0.8
    fire->Toggle(false);
    // Toggle(false) also takes its first step at once: 0.4 - 0.04 = 0.36, and for the range 0.8 -
    // 0.08 = 0.72.
    EXPECT_NEAR(light_->intensity(), 0.36f, 1e-4f) << "one step down from 0.4, not a jump";
    EXPECT_NEAR(light_->range(), 0.72f, 1e-4f);
    Step(30);
    EXPECT_FALSE(fire->IsInTransition());
    EXPECT_FLOAT_EQ(light_->intensity(), 0.f);
}

TEST_F(FirelightTest, ZeroDurationSwitchesAtOnce)
{
    Make({{"m_ToggleDuration", 0.f}, {"m_LightIntensity", 1.5f}, {"m_LightRange", 3.f}, {"m_IntensityNoise", 0.f}});
    fire->Toggle(true);
    // No frame runs between the toggle and the checks, so the whole switch has to happen inside
    // the call.
    EXPECT_FLOAT_EQ(light_->intensity(), 1.5f);
    EXPECT_FLOAT_EQ(light_->range(), 3.f);
    EXPECT_FALSE(fire->IsInTransition());
}

} // namespace
