/*
 * Checks the force a camera shake puts on its springs over time, and how the shared shake message
 * reaches its listeners. The rig owns two springs and a list of shakes; on each physics step it
 * steps the running shakes, drops the finished ones and logs how much the spring velocities
 * changed. The tests start shakes with chosen settings, advance the clock and compare that log
 * with the expected strength, count and times. The message test works on ShakeManager alone,
 * without the rig.
 */
#include "framework/camera/CameraShake.h"
#include "framework/camera/ShakeManager.h"
#include "framework/camera/Spring.h"
#include "support/Headless.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace Platform;
using namespace Ordvane;

namespace ShakeTests {

// Owns two free springs (no pull, no damping: each step's velocity change is the shake's force)
// and runs its shakes on the physics step as the camera does, logging the force of every step.
class ShakeTestRig : public Behaviour {
    HH_COMPONENT(ShakeTestRig)

public:
    // The velocity change that the shakes caused in one physics step, together with the clock at
    // that step.
    struct StepForce {
        float time;
        Vector3 position;
        Vector3 rotation;
    };

    ShakeTestRig()
    {
        m_Position.Adjust(Vector3(0.f), Vector3(0.f));
        m_Rotation.Adjust(Vector3(0.f), Vector3(0.f));
    }
    void Shake(const CameraShakeSettings& settings, float scale)
    {
        // The shake keeps working on the rig's own springs through these pointers and pushes both
        // with the same scale.
        shakes.push_back(std::make_unique<CameraShake>(settings, &m_Position, &m_Rotation, scale));
    }
    void FixedUpdate() override
    {
        // Taken before the shakes run, so the difference at the end is this step's push alone. The
        // velocities themselves keep growing, since nothing damps them.
        const Vector3 p = m_Position.Velocity();
        const Vector3 r = m_Rotation.Velocity();
        for (size_t i = 0; i < shakes.size();) {
            // Asked before stepping, so a shake past its end time is dropped without a last push.
            // The index stays put because the next shake moves into the freed slot.
            if (shakes[i]->IsDone()) {
                shakes.erase(shakes.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            shakes[i]->FixedUpdate();
            ++i;
        }
        // Steps without a push are not logged, so the size of the log counts the steps that had an
        // effect.
        if (m_Position.Velocity() != p || m_Rotation.Velocity() != r)
            forces.push_back({Time::time(), m_Position.Velocity() - p, m_Rotation.Velocity() - r});
    }

    std::vector<std::unique_ptr<CameraShake>> shakes;
    std::vector<StepForce> forces;

private:
    Spring m_Position{Spring::Type::DontUpdate, nullptr};
    Spring m_Rotation{Spring::Type::DontUpdate, nullptr};
};

} // namespace ShakeTests

HH_REGISTER_COMPONENT(ShakeTests::ShakeTestRig, Platform::Behaviour)
void ShakeTests::ShakeTestRig::RegisterType(Platform::TypeBuilder<ShakeTests::ShakeTestRig>&) {}

namespace {

using ShakeTests::ShakeTestRig;

class CameraShakes : public TestSupport::HeadlessTest {
protected:
    ShakeTestRig* Rig() { return GameObject::Create("Camera")->AddComponent<ShakeTestRig>(); }
};

TEST_F(CameraShakes, StartsAtFullStrengthFadesOutAndEndsAtItsEndTime)
{
    ShakeTestRig* rig = Rig();
    // Starts the shake on a running clock, so its end time has to include the current time.
    Step(3);
    CameraShakeSettings settings; // Duration 2, default ease-in-out decay from 1 to 0
    settings.PositionAmplitude = Vector3(0.f, 1.f, 0.f);
    settings.RotationAmplitude = Vector3(0.f, 4.f, 0.f);
    settings.Speed = 0.f; // no swing: the y force is ±decay × scale
    rig->Shake(settings, 0.5f);
    const float endTime = rig->shakes[0]->EndTime();
    EXPECT_FLOAT_EQ(endTime, Time::time() + 2.f);

    RunFor(2.5f);
    // A reference to the rig's log, valid for the whole test because the rig stays in the scene.
    const auto& f = rig->forces;
    // 2 s hold 100 physics steps of 0.02 s. One fewer is accepted, as the decay is almost zero
    // there and rounding can move the last step past the end.
    ASSERT_GE(f.size(), 99u);
    EXPECT_LE(f.size(), 100u) << "one push per physics step for 2 s";
    EXPECT_NEAR(std::abs(f.front().position.y), 0.5f, 0.01f) << "full strength (× scale) at the start";
    // The amplitude of 4 times the scale of 0.5 gives 2; the tolerance leaves room for the slight
    // decay by the first step.
    EXPECT_NEAR(std::abs(f.front().rotation.y), 2.f, 0.04f);
    // Compares sizes, not signed values, because the sign of the push is not fixed. With no swing
    // only the decay changes it, so it must never grow.
    for (size_t i = 1; i < f.size(); ++i)
        ASSERT_LE(std::abs(f[i].position.y), std::abs(f[i - 1].position.y) + 1e-6f) << "step " << i;
    EXPECT_LT(std::abs(f.back().position.y), 0.01f) << "nothing left at the end time";
    EXPECT_LE(f.back().time, endTime + 1e-4f);
    EXPECT_TRUE(rig->shakes.empty()) << "dropped by its owner once done";
}

TEST_F(CameraShakes, StepsInOneFrameEachPushTheirOwnPartOfTheSwing)
{
    ShakeTestRig* rig = Rig();
    Step(1);
    CameraShakeSettings settings;
    settings.PositionAmplitude = Vector3(1.f, 1.f, 1.f);
    settings.Speed = 10.f;
    rig->Shake(settings, 1.f);
    // 0.06 s are three steps of 0.02 s. Each must see its own physics time: with the frame's time
    // instead, all three would push the same force.
    Step(1, 0.06f); // three physics steps in one frame
    ASSERT_EQ(rig->forces.size(), 3u);
    EXPECT_LT(rig->forces[0].time, rig->forces[1].time);
    EXPECT_NE(rig->forces[0].position, rig->forces[1].position);
    EXPECT_NE(rig->forces[1].position, rig->forces[2].position);
}

TEST_F(CameraShakes, ShakeWithoutPositiveDurationEndsAtOnceAndPushesNothing)
{
    // NaN is included because it compares false with everything: a test for duration <= 0 would
    // let it through, and a shake with such an end time might never finish.
    for (float duration : {0.f, -1.f, std::nanf("")}) {
        SCOPED_TRACE(duration);
        ShakeTestRig* rig = Rig();
        CameraShakeSettings settings;
        settings.PositionAmplitude = Vector3(1.f);
        settings.RotationAmplitude = Vector3(1.f);
        settings.Duration = duration;
        rig->Shake(settings, 1.f);
        EXPECT_TRUE(rig->shakes[0]->IsDone());
        rig->shakes[0]->FixedUpdate(); // an owner stepping it anyway
        Step(5);
        EXPECT_TRUE(rig->forces.empty());
        EXPECT_TRUE(rig->shakes.empty());
    }
}

TEST_F(CameraShakes, ShakeMessageReachesEveryListenerWithItsDataUntilRemoved)
{
    std::vector<ShakeEventData> first, second;
    // The listeners hold references to the local vectors, so both must be removed before the test
    // returns; a message from a later test would otherwise write to vectors that are gone.
    const ListenerId a = ShakeManager::ShakeEvent().AddListener([&](const ShakeEventData& d) { first.push_back(d); });
    const ListenerId b = ShakeManager::ShakeEvent().AddListener([&](const ShakeEventData& d) { second.push_back(d); });

    ShakeManager::ShakeEvent().Send(ShakeEventData(Vector3(1.f, 2.f, 3.f), 8.f, 0.75f, ShakeType::Explosion));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].Position, Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(first[0].Radius, 8.f);
    EXPECT_EQ(first[0].Scale, 0.75f);
    EXPECT_EQ(first[0].ShakeType, ShakeType::Explosion);

    EXPECT_TRUE(ShakeManager::ShakeEvent().RemoveListener(a));
    ShakeManager::ShakeEvent().Send(ShakeEventData(Vector3(0.f), 1.f, 1.f, ShakeType::Explosion));
    // Only the second list has grown: removing one listener leaves the other in place.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 2u);
    EXPECT_TRUE(ShakeManager::ShakeEvent().RemoveListener(b));
    EXPECT_EQ(ShakeManager::ShakeEvent().ListenerCount(), 0u);
}

} // namespace
