// Speed limits of dynamic bodies and continuous collision of small fast ones.
#include "PhysicsFixture.h"

using namespace Platform;
using TestSupport::PhysicsTest;

namespace {

class BodyLimits : public PhysicsTest {
protected:
    // A dynamic box of `size` at `at`, without gravity unless asked.
    static Rigidbody* Body(const Vector3& at, const Vector3& size, bool gravity = false)
    {
        BoxCollider* box = Box("Body", at, size);
        auto* body = box->gameObject()->AddComponent<Rigidbody>();
        body->setUseGravity(gravity);
        body->setAngularDrag(0.f);
        return body;
    }
};

TEST_F(BodyLimits, AngularAndLinearSpeedsAreCappedBeforeEachStep)
{
    Rigidbody* body = Body({0, 5, 0}, {0.3f, 0.3f, 0.3f});
    Step();
    body->AddTorque({0, 50000, 0}, ForceMode::VelocityChange);
    body->AddForce({0, 0, 5000}, ForceMode::VelocityChange);
    Step(2);
    EXPECT_NEAR(Math::Magnitude(body->angularVelocity()), body->maxAngularVelocity(), 0.5f);
    EXPECT_NEAR(Math::Magnitude(body->velocity()), body->maxLinearVelocity(), 0.5f);

    body->setMaxAngularVelocity(5.f);
    body->setMaxAngularVelocity(-1.f); // ignored: a limit stays positive
    Step(2);
    EXPECT_NEAR(Math::Magnitude(body->angularVelocity()), 5.f, 0.1f);
}

TEST_F(BodyLimits, ASmallFastBodyDoesNotPassThroughAThinFloor)
{
    struct Case {
        const char* what;
        Vector3 size;
    };
    for (const Case& c : {Case{"a magazine-sized box", {0.04f, 0.03f, 0.12f}}, Case{"a knife", {0.03f, 0.02f, 0.28f}}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        Box("Slab", {0, -0.1f, 0}, {10, 0.2f, 10});
        Rigidbody* body = Body({0, 1.5f, 0}, c.size, true);
        Step();
        body->setVelocity({0, -55.f, 0}); // 1.1 m per 0.02 s step: past the slab in one step
        Step(20);
        EXPECT_GT(body->position().y, -0.2f) << "stopped by the slab";
        TearDown();
    }
}

} // namespace
