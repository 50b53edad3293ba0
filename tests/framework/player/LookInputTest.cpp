/*
 * Follows a look gesture from raw finger events to the turned view. TouchScreenVal places a
 * rectangle on the screen and turns the finger it owns into a pixel drag, InputControllerMobile
 * hands that drag to RotationController, and the controller adds it to a target angle that the
 * view angle then follows. Frames advance only through Step, so events and stored settings must be
 * in place before the Step that is meant to see them. The stored sensitivities and the trailing
 * camera are tested here too.
 */
#include "framework/player/InputControllerMobile.h"
#include "framework/player/RotationController.h"
#include "framework/player/TouchScreenVal.h"
#include "framework/player/cameraFollow.h"
#include "platform/input/InputFixture.h"

#include <cmath>

using namespace Platform;
using namespace Ordvane;
using namespace InputTesting;

namespace {

class LookInput : public InputFixture {};

TEST_F(LookInput, AreasAnchorTheirOwnSizeOnTheScreen)
{
    // Screen 1000 x 500; area (10, 20) sized 200 x 100.
    const TouchRect area{10, 20, 200, 100};
    // The area's own x and y are added after anchoring, on the right and bottom as well: centred x
    // is (1000 - 200) / 2 + 10 = 410, right x is 1000 - 200 + 10 = 810, bottom y is 500 - 100 + 20
    // = 420. The last two positions leave the constructed area empty.
    struct Row {
        TouchPosition position;
        TouchRect expected;
    };
    const Row rows[] = {
        {TouchPosition::Top, {410, 20, 200, 100}},
        {TouchPosition::Middle, {410, 220, 200, 100}},
        {TouchPosition::Bottom, {410, 420, 200, 100}},
        {TouchPosition::TopLeft, {10, 20, 200, 100}},
        {TouchPosition::TopRight, {810, 20, 200, 100}},
        {TouchPosition::MiddleLeft, {10, 220, 200, 100}},
        {TouchPosition::MiddleRight, {810, 220, 200, 100}},
        {TouchPosition::BottomLeft, {10, 420, 200, 100}},
        {TouchPosition::BottomRight, {810, 420, 200, 100}},
        {TouchPosition::MyPoint2, {0, 0, 0, 0}},
        {TouchPosition::MyPoint3, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        TouchScreenVal v(area, row.position);
        EXPECT_EQ(v.AreaTouch, row.expected) << static_cast<int>(row.position);
        EXPECT_EQ(v.buttonPositionInitial, row.expected.Centre());
    }
    TouchScreenVal mine({0, 0, 0.1f, 0.05f}, TouchPosition::MyPoint2);
    // The position changes after construction, so Initial() has to work out the area again: 0.5 x
    // 1000 = 500, 0.25 x 500 = 125, then 0.1 x 1000 = 100 and 0.05 x 1000 = 50 for the sizes.
    mine.Position = TouchPosition::MyPoint1;
    mine.valx = 0.5f;
    mine.valy = 0.25f;
    mine.Initial();
    EXPECT_EQ(mine.AreaTouch, (TouchRect{500, 125, 100, 50})) << "fractions of the screen, both sizes of its width";

    Input::SetScreenSize(1001, 501);
    // 1001 / 2 is cut to 500 and 501 / 2 to 250, so the result equals that of the even screen;
    // float halves would give 410.5 and 220.5.
    TouchScreenVal odd(area, TouchPosition::Middle);
    EXPECT_EQ(odd.AreaTouch, (TouchRect{410, 220, 200, 100})) << "integer halves of an odd screen";
}

TEST_F(LookInput, TheFirstFingerOwnsTheDragUntilAnyFingerLifts)
{
    // The right half of the screen.
    TouchScreenVal aim({0, 0, 500, 500}, TouchPosition::TopRight);
    auto frame = [&](std::vector<SDL_Event> events) {
        for (const SDL_Event& e : events)
            Send(e);
        Step(1);
        Vector2 d = aim.OnDragDirectionMultiTouch(true);
        aim.Draw();
        return d;
    };
    EXPECT_EQ(frame({Finger(SDL_FINGERDOWN, 1, 0.6f, 0.5f)}), Vector2(0.f));
    EXPECT_TRUE(aim.IsPressed);
    // Finger positions are fractions of the screen: 0.02 x 1000 = 20 and -0.02 x 500 = -10.
    EXPECT_EQ(frame({Finger(SDL_FINGERMOTION, 1, 0.62f, 0.48f)}), Vector2(20.f, -10.f)) << "pixels, y down";
    EXPECT_EQ(frame({}), Vector2(10.f, -5.f)) << "a still finger's delta halves every frame";
    EXPECT_EQ(frame({Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f)}), Vector2(5.f, -2.5f)) << "a second finger is ignored";
    // SDL calls this finger 1, so the id kept here is numbered from zero and not copied from the
    // event.
    EXPECT_EQ(aim.tempFingerId, 0);

    frame({Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f)});
    frame({Finger(SDL_FINGERUP, 3, 0.1f, 0.1f)}); // a finger outside the area lifts
    EXPECT_FALSE(aim.IsPressed) << "any lifted finger releases the area";
    frame({Finger(SDL_FINGERUP, 1, 0.62f, 0.48f)});
    // Finger 2 is still held inside the area at (900, 450), yet the id checked below shows that
    // the area took the new finger.
    frame({Finger(SDL_FINGERDOWN, 4, 0.8f, 0.2f)});
    EXPECT_TRUE(aim.IsPressed);
    EXPECT_EQ(aim.tempFingerId, 0) << "the next new touch in the area takes over (finger id 0 is free again)";
}

class Look : public InputFixture {
protected:
    RotationController* MakeController()
    {
        GameObject* go = GameObject::Create("View");
        auto* rc = go->AddComponent<RotationController>();
        // Limits far beyond the angles used here, so clamping cannot hide a wrong turn.
        rc->clamXMin = rc->clamYMin = -1000.f;
        rc->clamXMax = rc->clamYMax = 1000.f;
        return rc;
    }
};

TEST_F(Look, StoredSensitivitiesAreReadClampedAndCreatedOnFirstStart)
{
    struct Row {
        const char* name;
        std::function<void()> store;
        float sensitivity, delay;
    };
    // One stored value, senX, sets both axes: the menu row stores senY = 1 and still expects 7.5
    // for Y. Sensitivity is held to 0.05..50 and smoothing to 1..50. A value of the wrong type
    // counts as absent, so the integer 3 in aimS gives the default 1.
    const std::vector<Row> rows = {
        {"first start", [] {}, 3.f, 1.f},
        {"menu values", [] { SettingsStore::SetFloat("senX", 7.5f); SettingsStore::SetFloat("senY", 1.f); SettingsStore::SetFloat("aimS", 4.f); }, 7.5f, 4.f},
        {"zero sensitivity and smoothing", [] { SettingsStore::SetFloat("senX", 0.f); SettingsStore::SetFloat("aimS", 0.f); }, 0.05f, 1.f},
        {"negative", [] { SettingsStore::SetFloat("senX", -3.f); SettingsStore::SetFloat("aimS", -2.f); }, 0.05f, 1.f},
        {"huge", [] { SettingsStore::SetFloat("senX", 1e30f); SettingsStore::SetFloat("aimS", 1e30f); }, 50.f, 50.f},
        {"wrong types", [] { SettingsStore::SetString("senX", "fast"); SettingsStore::SetInt("aimS", 3); }, 3.f, 1.f},
    };
    for (const Row& row : rows) {
        SettingsStore::DeleteAll();
        // Must come before the Step below, as the controller reads the settings in its first
        // frame.
        row.store();
        RotationController* rc = MakeController();
        Step(1);
        EXPECT_EQ(rc->sensitivityX, row.sensitivity) << row.name;
        EXPECT_EQ(rc->sensitivityY, row.sensitivity) << row.name;
        EXPECT_EQ(rc->delayMouse, row.delay) << row.name;
        EXPECT_TRUE(SettingsStore::HasKey("senX") && SettingsStore::HasKey("aimS")) << row.name;
    }
    SettingsStore::DeleteAll();
    MakeController();
    Step(1);
    EXPECT_EQ(SettingsStore::GetFloat("senY", 0.f), 3.f) << "written once with senX";
    EXPECT_EQ(RotationController::SaneSetting(NAN, 1.f, 50.f, 1.f), 1.f);
    // Infinity gives 1 and not the upper limit 50, unlike the finite 1e30 above, which is clamped.
    EXPECT_EQ(RotationController::SaneSetting(INFINITY, 1.f, 50.f, 1.f), 1.f);

    // The settings page's invert switch turns the pitch the other way.
    SettingsStore::DeleteAll();
    SettingsStore::SetInt("invertLook", 1);
    RotationController* inverted = MakeController();
    Step(1);
    EXPECT_EQ(inverted->sensitivityX, 3.f);
    // The sign has to be applied after the clamp, which would turn a stored -3 into 0.05.
    EXPECT_EQ(inverted->sensitivityY, -3.f);
}

TEST_F(Look, YawPastAFullTurnWrapsBothAnglesByThreeSixty)
{
    struct Row {
        float start, turn, expected;
    };
    // 350 + 20 = 370 wraps to 10, and 359 + 1 shows that exactly 360 already wraps to 0; 120 stays
    // as it is.
    const Row rows[] = {{350.f, 20.f, 10.f}, {-350.f, -20.f, -10.f}, {100.f, 20.f, 120.f}, {359.f, 1.f, 0.f}};
    for (const Row& row : rows) {
        RotationController* rc = MakeController();
        Step(1); // start: sensitivity 3, no smoothing
        rc->rotationX = rc->rotationXtemp = row.start;
        // Divided by the sensitivity of 3, which the controller multiplies back in, so the view
        // turns by `turn` degrees.
        rc->mouseDirection = {row.turn / 3.f, 0.f};
        Step(1);
        EXPECT_NEAR(rc->rotationX, row.expected, 1e-3f) << row.start << " + " << row.turn;
        // If the view wrapped alone, the target would be 360 degrees away and the view would swing
        // through a full turn to reach it.
        EXPECT_NEAR(rc->rotationXtemp, row.expected, 1e-3f) << "the target keeps its place relative to the view";
    }
}

TEST_F(Look, ADragTurnsTheViewAtTheStoredSensitivityAndPauseHoldsItUntilTimeResumes)
{
    GameObject* go = GameObject::Create("View");
    // Created first, so it feeds the controller before the controller's update in each frame.
    auto* mobile = go->AddComponent<InputControllerMobile>();
    auto* rc = go->AddComponent<RotationController>();
    rc->clamXMin = rc->clamYMin = -1000.f;
    rc->clamXMax = rc->clamYMax = 1000.f;
    mobile->touchAim = TouchScreenVal({0, 0, 500, 500}, TouchPosition::TopRight);
    Step(1);
    EXPECT_EQ(Time::targetFrameRate(), 60);

    Send(Finger(SDL_FINGERDOWN, 1, 0.6f, 0.5f));
    Step(1);
    Send(Finger(SDL_FINGERMOTION, 1, 0.61f, 0.5f)); // 10 px right
    Step(1);
    EXPECT_NEAR(rc->rotationX, 1.5f, 1e-4f) << "3 x 0.05 = 0.15 degrees per pixel";

    Time::setTimeScale(0.f);
    Send(Finger(SDL_FINGERMOTION, 1, 0.61f, 0.46f)); // 20 px up
    Step(1);
    EXPECT_NEAR(rc->rotationY, 0.f, 1e-4f) << "frozen while time stands still";
    EXPECT_GT(rc->rotationYtemp, 0.f) << "the drag still reaches the target, upward looks up";
    const float target = rc->rotationYtemp;
    Time::setTimeScale(1.f);
    Send(Finger(SDL_FINGERUP, 1, 0.61f, 0.46f));
    Step(1);
    // At least the old target and not equal to it, because the target may still grow in this
    // frame.
    EXPECT_GE(rc->rotationY, target) << "swings to the accumulated target";
    EXPECT_NEAR(rc->rotationY, rc->rotationYtemp, 1e-4f);

    // Replayed view turns arrive in degrees through the same path.
    Input::Reset();
    const float before = rc->rotationX;
    // The 30 is expected back as 30 degrees, so a replayed turn must not be scaled by the
    // sensitivity of 3.
    ASSERT_TRUE(InputReplay::LoadFromString(R"({"version":1,"events":[{"t":0,"look":{"x":30,"y":-5}}]})").ok);
    Step(1);
    EXPECT_NEAR(rc->rotationX - before, 30.f, 1e-3f);
}

TEST_F(Look, CameraFollowTrailsAndLooksAtItsTarget)
{
    GameObject* target = GameObject::Create("Target");
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->setPosition({0, 2, -4});
    auto* follow = cam->AddComponent<cameraFollow>();
    follow->TargetOB = target;
    follow->SmootFactor = 10.f;
    follow->offSet = 0.f;
    Step(1);
    // The first frame stores the camera's offset from the target, which later frames keep to.
    EXPECT_EQ(follow->Z, Vector3(0, 2, -4));
    target->transform()->setPosition({10, 0, 0});
    // t is SmootFactor x frame time = 10 x 0.05, so the camera covers half of the 10 m.
    Step(1, 0.05f); // t = 0.5
    EXPECT_NEAR(cam->transform()->position().x, 5.f, 1e-4f);
    // Measured from the camera's new place, so the test fails if the camera turns before it moves.
    const Vector3 toTarget = Math::Normalize(target->transform()->position() - cam->transform()->position());
    EXPECT_NEAR(Math::Dot(cam->transform()->forward(), toTarget), 1.f, 1e-4f);
}

} // namespace
