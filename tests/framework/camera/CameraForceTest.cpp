/*
 * Checks that camera force, spring and shake settings are read from scene JSON with their
 * defaults, and that delayed forces reach a spring on time. The fixture loads a scene with a
 * single object carrying the rig, and the loader fills the fields that the rig registers. Play
 * then turns the loaded forces into queue entries, and the per-frame Update hands the due ones to
 * the spring. The tests move the clock with Step and RunFor, then read the spring's velocity and
 * the logged hand-over times.
 */
#include "framework/camera/CameraShakeSettings.h"
#include "framework/camera/DelayedCameraForce.h"
#include "framework/camera/QueuedCameraForce.h"
#include "framework/camera/Spring.h"
#include "framework/camera/SpringSettings.h"
#include "support/Headless.h"

#include <vector>

using namespace Platform;
using namespace Ordvane;

namespace CameraForceTests {

// Plays its delayed forces into a free spring the way the equipment handler does: queued at
// now + Delay when played, handed over in the first frame whose clock has reached that time.
class CameraForceTestRig : public Behaviour {
    HH_COMPONENT(CameraForceTestRig)

public:
    // With stiffness and damping at zero nothing pulls the spring back, so its velocity stays the
    // sum of what it was given and shows which forces have arrived.
    CameraForceTestRig() { spring.Adjust(Vector3(0.f), Vector3(0.f)); }
    void Play()
    {
        for (const DelayedCameraForce& f : m_Forces)
            queue.push_back(QueuedCameraForce::FromNow(f));
    }
    void Update() override
    {
        // The index moves on only when an entry stays: erasing shifts the next entry into slot i,
        // and stepping past it would delay that force by a frame.
        for (size_t i = 0; i < queue.size();) {
            if (queue[i].IsDue(Time::time())) {
                spring.AddForce(queue[i].DelayedForce.Force);
                // Logged in order of arrival, which differs from the order in m_Forces when a
                // later entry has a shorter delay.
                playedAt.push_back(Time::time());
                queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    std::vector<DelayedCameraForce> m_Forces;
    SpringSettings m_Springs;
    CameraShakeSettings m_Shake;
    std::vector<QueuedCameraForce> queue;
    std::vector<float> playedAt;
    // Has no transform to write to, and the rig never calls its FixedUpdate. Only the first part
    // of a spread force therefore shows in the velocity: [0, 0, 1] over 2 steps stays at z = 0.5.
    Spring spring{Spring::Type::DontUpdate, nullptr};
};

} // namespace CameraForceTests

HH_REGISTER_COMPONENT(CameraForceTests::CameraForceTestRig, Platform::Behaviour)
void CameraForceTests::CameraForceTestRig::RegisterType(Platform::TypeBuilder<CameraForceTests::CameraForceTestRig>& t)
{
    // The strings are the keys under which the scene JSON gives these values, so renaming one
    // means changing the JSON in the tests as well.
    t.Field("m_Forces", &CameraForceTests::CameraForceTestRig::m_Forces);
    t.Field("m_Springs", &CameraForceTests::CameraForceTestRig::m_Springs);
    t.Field("m_Shake", &CameraForceTests::CameraForceTestRig::m_Shake);
}

namespace {

using CameraForceTests::CameraForceTestRig;

class CameraForces : public TestSupport::HeadlessTest {
protected:
    CameraForceTestRig* Load(const char* rigJson)
    {
        const Json doc = Json::parse(std::string(R"({"objects": [{"name": "Rig", "components": [)") + rigJson + "]}]}");
        // Load returns the number of errors it met: 0 here, 1 in the bad curve test below.
        EXPECT_EQ(SceneLoader::Load(*SceneManager::GetActiveScene(), doc, "forces.json"), 0);
        GameObject* go = GameObject::Find("Rig");
        // Null when the object was not created, which is why callers assert on the result before
        // using it.
        return go ? go->GetComponent<CameraForceTestRig>() : nullptr;
    }
};

TEST_F(CameraForces, SettingsReadFromSceneDataWithTheirDefaults)
{
    CameraForceTestRig* rig = Load(R"({"type": "CameraForceTestRig",
        "m_Forces": [{"Delay": 0.3, "Force": {"Force": [0, 2, 0], "Distribution": 4}}, {}],
        "m_Springs": {"Rotation": {"Stiffness": [0.2, 0.2, 0.2]}},
        "m_Shake": {"RotationAmplitude": [1, 2, 3], "Duration": 0.5, "Decay": [[0, 2], [1, 0]]}})");
    ASSERT_NE(rig, nullptr);
    ASSERT_EQ(rig->m_Forces.size(), 2u);
    EXPECT_FLOAT_EQ(rig->m_Forces[0].Delay, 0.3f);
    EXPECT_EQ(rig->m_Forces[0].Force.Force, Vector3(0.f, 2.f, 0.f));
    EXPECT_EQ(rig->m_Forces[0].Force.Distribution, 4);
    EXPECT_EQ(rig->m_Forces[1].Force.Force, Vector3(0.f)) << "SpringForce default: zero force";
    EXPECT_EQ(rig->m_Forces[1].Force.Distribution, 1) << "SpringForce default: at once";

    EXPECT_EQ(rig->m_Springs.Rotation.Stiffness, Vector3(0.2f));
    // The JSON sets only Rotation.Stiffness. Damping beside it and the whole Position block are
    // absent, which covers both a partly filled and a missing object.
    EXPECT_EQ(rig->m_Springs.Rotation.Damping, Vector3(0.25f)) << "unset constants keep the spring default";
    EXPECT_EQ(rig->m_Springs.Position.Stiffness, Spring::Data::Default().Stiffness);

    EXPECT_EQ(rig->m_Shake.RotationAmplitude, Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(rig->m_Shake.PositionAmplitude, Vector3(0.f));
    EXPECT_FLOAT_EQ(rig->m_Shake.Duration, 0.5f);
    EXPECT_FLOAT_EQ(rig->m_Shake.Speed, 1.f);
    // The curve runs from 2 at time 0 to 0 at time 1, so its middle is 1. The default curve starts
    // at 1, so reading 1 at time 0 would mean the JSON keys were ignored.
    EXPECT_FLOAT_EQ(rig->m_Shake.Decay.Evaluate(0.5f), 1.f);

    const CameraShakeSettings defaults;
    EXPECT_FLOAT_EQ(defaults.Decay.Evaluate(0.f), 1.f);
    EXPECT_FLOAT_EQ(defaults.Decay.Evaluate(1.f), 0.f);
    EXPECT_FLOAT_EQ(defaults.Duration, 2.f);

    const DelayedCameraForce copy = rig->m_Forces[0].GetMemberwiseClone();
    EXPECT_FLOAT_EQ(copy.Delay, 0.3f);
    EXPECT_EQ(copy.Force.Distribution, 4);
}

TEST_F(CameraForces, BadCurveIsALoadErrorNamingTheField)
{
    Log::BeginCapture();
    const Json doc = Json::parse(R"({"objects": [{"name": "Rig", "components": [
        {"type": "CameraForceTestRig", "m_Shake": {"Decay": "steep"}}]}]})");
    // A bad value counts as one error but does not stop the load: the object and its component
    // still exist afterwards, with the default curve in place.
    EXPECT_EQ(SceneLoader::Load(*SceneManager::GetActiveScene(), doc, "bad.json"), 1);
    const auto log = Log::EndCapture();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, LogLevel::Error);
    EXPECT_NE(log[0].text.find("m_Shake: Decay"), std::string::npos) << log[0].text;
    GameObject* go = GameObject::Find("Rig");
    ASSERT_NE(go, nullptr);
    EXPECT_FLOAT_EQ(go->GetComponent<CameraForceTestRig>()->m_Shake.Decay.Evaluate(0.f), 1.f) << "default kept";
}

TEST_F(CameraForces, DelayedForcesArriveWhenTheirDelayHasPassedInOrder)
{
    CameraForceTestRig* rig = Load(R"({"type": "CameraForceTestRig", "m_Forces": [
        {"Delay": 0.5, "Force": {"Force": [1, 0, 0]}},
        {"Delay": 0.0, "Force": {"Force": [0, 1, 0]}},
        {"Delay": 0.2, "Force": {"Force": [0, 0, 1], "Distribution": 2}}]})");
    ASSERT_NE(rig, nullptr);
    // Lets the clock run before Play, so that a PlayTime holding only the delay, without the
    // current time, would fail the check below.
    Step(2);
    const float start = Time::time();
    rig->Play();
    ASSERT_EQ(rig->queue.size(), 3u);
    EXPECT_FLOAT_EQ(rig->queue[0].PlayTime, start + 0.5f);

    RunFor(0.18f);
    EXPECT_EQ(rig->spring.Velocity(), Vector3(0.f, 1.f, 0.f)) << "only the force without delay so far";
    // The clock is now about 0.28 s past the start: beyond the delay of 0.2 but short of 0.5, so x
    // must still be exactly zero.
    RunFor(0.1f);
    EXPECT_NEAR(rig->spring.Velocity().z, 0.5f, 1e-5f) << "the first half of the spread force";
    EXPECT_EQ(rig->spring.Velocity().x, 0.f);
    RunFor(0.4f);
    EXPECT_NEAR(rig->spring.Velocity().x, 1.f, 1e-5f);
    ASSERT_EQ(rig->playedAt.size(), 3u);
    // Sorted by delay to match playedAt, although the JSON lists the 0.5 s force first.
    const float delays[] = {0.f, 0.2f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(rig->playedAt[i] - start, delays[i] - 1e-4f) << "never early";
        // A force that falls due between two frames waits for the next one, so it may be late by
        // up to one 0.02 s frame; the 1e-4 covers rounding.
        EXPECT_LE(rig->playedAt[i] - start, delays[i] + 0.02f + 1e-4f) << "within the frame it fell due";
    }
}

} // namespace
