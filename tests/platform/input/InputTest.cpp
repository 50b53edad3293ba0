/*
 * Checks how raw SDL events become what the game reads in a frame: touches, named buttons and
 * axes, look movement and the on-screen joystick. Tests send events, step, then query Input,
 * because changes are latched and shown a frame at a time. A press and release that arrive
 * together are therefore spread over two frames. Bindings come from the content map with the
 * user's own laid over it, and the joystick falls back on the keyboard axes when no finger holds
 * it.
 */
#include "platform/input/VirtualJoystick.h"
#include "InputFixture.h"

#include <gmock/gmock.h>

using namespace Platform;
using namespace InputTesting;

namespace {

class InputLatch : public InputFixture {};

// Gives "none" when no touch has this number, which lets the tables state that a finger has gone.
// The number is the one Input hands out, not SDL's.
std::string PhaseOf(int finger)
{
    for (const Touch& t : Input::Touches())
        if (t.fingerId == finger)
            return std::string(TouchPhaseName(t.phase));
    return "none";
}

TEST_F(InputLatch, TouchPhasesAdvanceOneFrameAtATime)
{
    struct Row {
        const char* name;
        std::vector<std::vector<SDL_Event>> frames; // events arriving before each frame
        std::vector<std::string> phases;            // phase of finger 0 seen in each frame
    };
    // In the third row finger 6 lands before the first frame, yet number 0 is still busy showing
    // began and then ended for finger 5. The new touch appears as 0 in the third frame. In the
    // last row the move is absorbed by began, so the next frame is stationary, not moved.
    const std::vector<Row> rows = {
        {"drag",
         {{Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)}, {Finger(SDL_FINGERMOTION, 5, 0.6f, 0.5f)}, {}, {Finger(SDL_FINGERUP, 5, 0.6f, 0.5f)}, {}},
         {"began", "moved", "stationary", "ended", "none"}},
        {"tap between two frames",
         {{Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)}, {}, {}},
         {"began", "ended", "none"}},
        {"tap, then a new touch before the next frame",
         {{Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), Finger(SDL_FINGERUP, 5, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 6, 0.1f, 0.1f)}, {}, {}},
         {"began", "ended", "began"}},
        {"move in the began frame stays began",
         {{Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 5, 0.7f, 0.5f)}, {}},
         {"began", "stationary"}},
    };
    for (const Row& row : rows) {
        // Some rows end with a finger still down; without the reset it would keep number 0 and the
        // next row would look at the wrong touch.
        Input::Reset();
        // The same index reads phases, so a row needs a phase for each frame. An empty frame still
        // steps, which is how stationary and none come about.
        for (size_t f = 0; f < row.frames.size(); ++f) {
            for (const SDL_Event& e : row.frames[f])
                Send(e);
            Step(1);
            EXPECT_EQ(PhaseOf(0), row.phases[f]) << row.name << ", frame " << f;
        }
    }
}

TEST_F(InputLatch, TouchPositionsArePixelsFromTheBottomLeftWithPerFrameDeltas)
{
    Send(Finger(SDL_FINGERDOWN, 1, 0.2f, 0.25f));
    Step(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL counts y from the top, Input from the bottom: 0.2 * 1000 = 200 and (1 - 0.25) * 500 =
    // 375.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200.f, 375.f));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0.f));
    Send(Finger(SDL_FINGERMOTION, 1, 0.25f, 0.2f));
    Send(Finger(SDL_FINGERMOTION, 1, 0.3f, 0.2f));
    Step(1);
    // From the last frame's position, x goes 0.2 to 0.3 of 1000 (100) and y goes 0.25 to 0.2 of
    // 500, which is 25 upward and so positive.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(100.f, 25.f)) << "motions between two frames add up";

    Send(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
    Step(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1) << "finger ids are small numbers, lowest free first";
    EXPECT_TRUE(Input::UsingTouch());
}

TEST_F(InputLatch, KeysAndButtonsPressedBetweenTwoFramesShowDownThenUp)
{
    Send(Key(SDLK_SPACE, true));
    Send(Key(SDLK_SPACE, false));
    Step(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // The key is already up by now, but its release is held back a frame, so a quick tap is not
    // lost to code that asks only whether the button is held.
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    Step(1);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    // Down and up each last a single frame; by the third nothing is left of the tap.
    Step(1);
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputLatch, DevicesMapToNamedButtonsAndAxes)
{
    struct Row {
        const char* name;
        std::vector<SDL_Event> events;
        const char* input;   // button or axis name
        float expected;      // 1/0 for buttons
        bool axis;
    };
    // Mouse axes are motion times 0.1, with y turned over because SDL counts downward: 30 gives 3
    // and 20 gives -2. The stick value 0.595 gives 0.5, which fits a dead zone of 0.19 with the
    // rest stretched to the full range: (0.595 - 0.19) / (1 - 0.19) = 0.5.
    const std::vector<Row> rows = {
        {"space jumps", {Key(SDLK_SPACE, true)}, "Jump", 1, false},
        {"E interacts", {Key(SDLK_e, true)}, "Interact", 1, false},
        {"left shift runs", {Key(SDLK_LSHIFT, true)}, "Run", 1, false},
        {"escape pauses", {Key(SDLK_ESCAPE, true)}, "Pause", 1, false},
        {"right mouse aims", {MouseButton(SDL_BUTTON_RIGHT, true)}, "Aim", 1, false},
        {"left mouse fires", {MouseButton(SDL_BUTTON_LEFT, true)}, "UseEquipment", 1, false},
        {"right trigger fires", {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f)}, "UseEquipment", 1, false},
        {"light trigger touch does not", {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.3f)}, "UseEquipment", 0, false},
        {"pad A jumps", {PadButton(SDL_CONTROLLER_BUTTON_A, true)}, "Jump", 1, false},
        {"pad Y reloads", {PadButton(SDL_CONTROLLER_BUTTON_Y, true)}, "ReloadEquipment", 1, false},
        {"W walks forward", {Key(SDLK_w, true)}, "Vertical", 1, true},
        {"down arrow walks back", {Key(SDLK_DOWN, true)}, "Vertical", -1, true},
        {"A and D cancel out", {Key(SDLK_a, true), Key(SDLK_d, true)}, "Horizontal", 0, true},
        {"stick up is forward", {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.f)}, "Vertical", 1, true},
        {"stick inside the dead zone", {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.15f)}, "Horizontal", 0, true},
        {"stick past the dead zone is rescaled", {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.595f)}, "Horizontal", 0.5f, true},
        {"mouse x is motion times sensitivity", {MouseMotion(30, 0)}, "Mouse X", 3, true},
        {"mouse y grows upward", {MouseMotion(0, 20)}, "Mouse Y", -2, true},
    };
    for (const Row& row : rows) {
        // Reset lets go of keys, buttons and axes held by the row before, but keeps the map that
        // SetUp loaded.
        Input::Reset();
        Input::SetPointerLockWanted(true); // the mouse's left button fires instead of touching
        for (const SDL_Event& e : row.events)
            Send(e);
        Step(1);
        // Axes are compared with a tolerance since a stick value loses a little when it is turned
        // into SDL's integer; buttons are plain true or false.
        if (row.axis)
            EXPECT_NEAR(Input::GetAxis(row.input), row.expected, 1e-3f) << row.name;
        else
            EXPECT_EQ(Input::GetButton(row.input), row.expected != 0) << row.name;
    }
}

TEST_F(InputLatch, UserBindingsOverrideTheContentMapAndSurviveAReload)
{
    ASSERT_TRUE(Input::SetBinding("Jump", "J"));
    // A refused name leaves the binding to J in place, as the check after the reload shows.
    EXPECT_FALSE(Input::SetBinding("Jump", "NoSuchKey"));
    EXPECT_FALSE(Input::SetBinding("NoSuchButton", "J"));
    Send(Key(SDLK_SPACE, true));
    Step(1);
    EXPECT_FALSE(Input::GetButton("Jump")) << "the keyboard side is replaced";
    Send(PadButton(SDL_CONTROLLER_BUTTON_A, true));
    Step(1);
    EXPECT_TRUE(Input::GetButton("Jump")) << "the gamepad side stays";

    ASSERT_TRUE(Input::SetAxisBinding("Vertical", "K", "I"));
    ASSERT_TRUE(Input::SaveUserBindings());
    // Reset drops the held Space and gamepad button, so Jump can come only from J once the map is
    // loaded again.
    Input::Reset();
    ASSERT_TRUE(Input::LoadMap());
    Send(Key(SDLK_j, true));
    Send(Key(SDLK_i, true));
    Step(1);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.f);

    // This drops the saved bindings and brings the content map back at once: Space jumps below
    // without another LoadMap. The Reset after it is there to release J and I.
    Input::ResetBindings();
    EXPECT_FALSE(SettingsStore::HasKey(Input::SettingsKey));
    Input::Reset();
    Send(Key(SDLK_SPACE, true));
    Step(1);
    EXPECT_TRUE(Input::GetButton("Jump"));
}

TEST_F(InputLatch, BrokenStoredBindingsAreIgnoredWithAWarning)
{
    // Writing to the store directly gets round the check in SetBinding, which would refuse this
    // key name.
    SettingsStore::SetString(Input::SettingsKey, R"({"buttons":{"Jump":["NotAKey"]}})");
    Log::BeginCapture();
    // A bad saved binding does not fail the load; it costs one warning and the content map's own
    // binding stays in use.
    ASSERT_TRUE(Input::LoadMap());
    Log::EndCapture();
    EXPECT_EQ(Log::WarningCount(), 1);
    Send(Key(SDLK_SPACE, true));
    Step(1);
    EXPECT_TRUE(Input::GetButton("Jump"));
}

TEST_F(InputLatch, LeftMouseIsFingerZeroUntilThePointerIsLocked)
{
    Send(MouseButton(SDL_BUTTON_LEFT, true, 250, 100));
    Step(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // The mouse position is in pixels from the top, so y is 500 - 100 = 400.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(250.f, 400.f));
    EXPECT_FALSE(Input::UsingTouch()) << "the mouse is not a touch screen";
    Send(MouseButton(SDL_BUTTON_LEFT, false, 250, 100));
    // Two frames: the touch shows as ended in the first and is gone in the second.
    Step(2);
    EXPECT_EQ(Input::touchCount(), 0);

    Input::SetPointerLockWanted(true);
    Step(1);
    EXPECT_TRUE(Input::pointerLocked());
    Send(MouseMotion(12, -4));
    Send(MouseButton(SDL_BUTTON_LEFT, true));
    Step(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetButton("UseEquipment"));
    // Unlike the axis Mouse Y, this is neither scaled nor turned over, so -4 stays -4.
    EXPECT_EQ(Input::LookDragDelta(), Vector2(12.f, -4.f)) << "a locked mouse drags the look, screen orientation";
    // The button is released here so that the click further down counts as a new press.
    Send(MouseButton(SDL_BUTTON_LEFT, false));

    Send(Key(SDLK_ESCAPE, true));
    Step(1);
    EXPECT_FALSE(Input::pointerLocked()) << "escape frees the pointer";
    Send(MouseMotion(12, -4));
    Step(1);
    EXPECT_EQ(Input::LookDragDelta(), Vector2(0.f));

    // The wish for a lock was never withdrawn, escape just suspended it, so a click is enough to
    // take the pointer again.
    Send(MouseButton(SDL_BUTTON_LEFT, true));
    Step(1);
    EXPECT_TRUE(Input::pointerLocked()) << "a click locks it again";
    EXPECT_FALSE(Input::GetButton("UseEquipment")) << "and does nothing else";
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputLatch, PointerSinkSeesEveryChangingTouch)
{
    std::vector<std::string> seen;
    Input::SetPointerSink([&](int finger, TouchPhase phase, Vector2) { seen.push_back(std::to_string(finger) + std::string(TouchPhaseName(phase))); });
    Send(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    Step(1);
    // This frame has no event, so the touch is stationary and the sink is not called, which is why
    // three entries are expected from four frames.
    Step(1);
    Send(Finger(SDL_FINGERMOTION, 3, 0.6f, 0.5f));
    Step(1);
    Send(Finger(SDL_FINGERUP, 3, 0.6f, 0.5f));
    Step(1);
    EXPECT_THAT(seen, ::testing::ElementsAre("0began", "0moved", "0ended"));
}

class Joystick : public InputFixture {};

TEST_F(Joystick, AFingerBeginningInsideDrivesItElseTheKeyboardDoes)
{
    GameObject* go = GameObject::Create("Stick");
    auto* stick = go->AddComponent<VirtualJoystick>();
    // Centre (160, 130) px, radius 65 px on the 1000 x 500 screen.
    EXPECT_EQ(stick->centre(), Vector2(160.f, 130.f));
    // W stays down to the end of the test, so (0, 1) shows up whenever neither a finger nor an
    // override drives the stick.
    Send(Key(SDLK_w, true));
    Step(1);
    EXPECT_EQ(VirtualJoystick::GetAxes("UJC_1"), Vector2(0.f, 1.f));

    Send(Finger(SDL_FINGERDOWN, 1, 0.9f, 0.5f)); // far away: not the stick's
    // The pixel (225, 130) turned back into SDL's fractions from the top-left. It lies 65 to the
    // right of the centre, exactly on the rim, so the axes are (1, 0).
    Send(Finger(SDL_FINGERDOWN, 2, (160.f + 65.f) / 1000.f, 1.f - 130.f / 500.f));
    Step(1);
    EXPECT_TRUE(stick->heldByFinger());
    EXPECT_NEAR(VirtualJoystick::GetAxis("UJC_1", "Horizontal"), 1.f, 1e-4f) << "clamped to the rim";
    EXPECT_NEAR(VirtualJoystick::GetAxis("UJC_1", "Vertical"), 0.f, 1e-4f) << "the finger wins over the keyboard";

    // Three pixels above the centre is 3 / 65, about 0.05 of the radius. The result is zero and
    // not the keyboard's (0, 1), because the finger still holds the stick.
    Send(Finger(SDL_FINGERMOTION, 2, 160.f / 1000.f, 1.f - (130.f + 3.f) / 500.f));
    Step(1);
    EXPECT_EQ(VirtualJoystick::GetAxes("UJC_1"), Vector2(0.f)) << "inside the dead zone";

    // The finger is lifted well outside the circle; it lets go of the stick all the same, since
    // what counts is where it began.
    Send(Finger(SDL_FINGERUP, 2, 0.5f, 0.5f));
    Step(1);
    EXPECT_FALSE(stick->heldByFinger());
    EXPECT_EQ(VirtualJoystick::GetAxes("UJC_1"), Vector2(0.f, 1.f));

    VirtualJoystick::SetOverride("UJC_1", {-0.5f, 0.f});
    EXPECT_EQ(VirtualJoystick::GetAxes("UJC_1"), Vector2(-0.5f, 0.f));
    // A zero override means no override, so the stick goes back to the keyboard and is not held at
    // rest.
    VirtualJoystick::SetOverride("UJC_1", {0.f, 0.f});
    EXPECT_EQ(VirtualJoystick::GetAxes("UJC_1"), Vector2(0.f, 1.f));
    EXPECT_EQ(VirtualJoystick::GetAxes("NoSuchStick"), Vector2(0.f, 1.f)) << "without the stick: the keyboard axes";
}

} // namespace
