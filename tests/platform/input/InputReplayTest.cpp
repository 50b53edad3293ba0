/*
 * Checks JSON input replays from three sides: what the loader refuses, when events reach the game,
 * and whether a recorded session plays back unchanged. A load starts the replay, and each Step
 * then moves its clock on and applies the events that have come due through the same Input calls
 * the game uses. The recording test closes the loop: live events are written to a file by
 * InputRecorder, loaded again, and compared with what was seen live. Replay, recorder and engine
 * are static, so a run that ends in a quit has to be cleaned up before the next.
 */
#include "platform/input/VirtualJoystick.h"
#include "platform/scene/Engine.h"
#include "InputFixture.h"

#include <fstream>
#include <sstream>

using namespace Platform;
using namespace InputTesting;

namespace {

class Replay : public InputFixture {};

// Each row pairs a file text with a piece of the message it must give. The piece is searched for
// anywhere in the error, so a row can name just the field or add the reason too.
TEST_F(Replay, MalformedFilesAreRefusedNamingTheEventAndField)
{
    struct Row {
        std::string text;
        const char* message;
    };
    // Nested values in an event: within the reader's limit the message shows a short snippet,
    // beyond it the reader refuses the file (either used to crash while the message was made).
    const std::string nested = std::string(100, '[') + std::string(100, ']');
    // The 100 brackets above sit inside an object, an array and an event object, 103 levels in all
    // and so under the limit of 128; this one is far past it.
    const std::string tooDeep = std::string(100000, '[') + std::string(100000, ']');
    // Rows with two events start with a good one, so the message must carry the index 1 and not
    // simply 0. Times may not go down (1, then 0.5), but equal times are accepted, as the timing
    // test below relies on.
    const Row rows[] = {
        {"{not json", "parse error at line 1"},
        {R"({"version":1,"events":[{"t":0,"key":)" + nested + R"(,"down":true}]})", "field 'key': unknown key [[[[[[[[[["},
        {R"({"version":1,"events":[{"t":0,"gamepad":)" + nested + R"(,"value":0}]})", "field 'gamepad': unknown gamepad axis [[[["},
        {R"({"version":1,"events":[{"t":0,"key":)" + tooDeep + R"(,"down":true}]})", "nested deeper than 128"},
        {R"({"version":2,"events":[]})", "field 'version': expected 1"},
        {R"({"version":1})", "field 'events': expected an array"},
        {R"({"version":1,"fixed_dt":0,"events":[]})", "field 'fixed_dt'"},
        {R"({"version":1,"seed":-1,"events":[]})", "field 'seed'"},
        {R"({"version":1,"event":[]})", "field 'event': unknown field"},
        {R"({"version":1,"events":[{"button":"Jump","down":true}]})", "event 0, field 't'"},
        {R"({"version":1,"events":[{"t":0,"quit":true},{"t":-1,"quit":true}]})", "event 1, field 't'"},
        {R"({"version":1,"events":[{"t":1,"quit":true},{"t":0.5,"quit":true}]})", "event 1, field 't': earlier than the event before it"},
        {R"({"version":1,"events":[{"t":0,"button":"Jump"}]})", "event 0, field 'down': missing"},
        {R"({"version":1,"events":[{"t":0,"button":"Jump","down":1}]})", "event 0, field 'down': expected true or false"},
        {R"({"version":1,"events":[{"t":0,"key":"Hyperspace","down":true}]})", "event 0, field 'key': unknown key"},
        {R"({"version":1,"events":[{"t":0,"axis":"UJC_1","x":2,"y":0}]})", "event 0, field 'x': expected a number in -1..1"},
        {R"({"version":1,"events":[{"t":0,"touch":{"finger":1,"phase":"tapped","x":0.5,"y":0.5}}]})", "event 0, field 'touch.phase'"},
        {R"({"version":1,"events":[{"t":0,"touch":{"finger":1,"phase":"began","x":1.5,"y":0.5}}]})", "event 0, field 'touch.x'"},
        {R"({"version":1,"events":[{"t":0,"touch":{"finger":-1,"phase":"began","x":0.5,"y":0.5}}]})", "event 0, field 'touch.finger'"},
        {R"({"version":1,"events":[{"t":0,"look":{"x":30}}]})", "event 0, field 'look.y': missing"},
        {R"({"version":1,"events":[{"t":0,"quit":true},{"t":1,"ui":""}]})", "event 1, field 'ui'"},
        {R"({"version":1,"events":[{"t":0,"key":"A","down":true,"button":"Jump"}]})", "an event has one kind"},
        {R"({"version":1,"events":[{"t":0,"key":"A","dwon":true}]})", "event 0, field 'dwon': unknown field"},
        {R"({"version":1,"events":[{"t":0}]})", "event 0: no event kind"},
        {R"({"version":1,"events":[{"t":0,"app":"asleep"}]})", "event 0, field 'app': expected focus-lost"},
        {R"({"version":1,"events":[7]})", "event 0: expected an object"},
    };
    for (const Row& row : rows) {
        ReplayResult r = InputReplay::LoadFromString(row.text, "bad.json");
        // The row nested too deep is over 200000 characters long, so just its start goes into a
        // failure message.
        const std::string shown = row.text.substr(0, 200);
        EXPECT_FALSE(r.ok) << shown;
        EXPECT_NE(r.error.find(row.message), std::string::npos) << shown << "\n  gave: " << r.error.substr(0, 300);
        // An error that quoted the offending value whole would break this limit on the nested
        // rows.
        EXPECT_LT(r.error.size(), 400u) << "messages stay short";
        // rfind with position 0 can match at the very start alone, so this tests for a prefix: the
        // name passed to the loader leads each message.
        EXPECT_EQ(r.error.rfind("bad.json: ", 0), 0u) << r.error;
        // A refused file must not leave a replay running, or live input would stay shut out
        // afterwards.
        EXPECT_FALSE(InputReplay::Active());
    }
    // SetUp emptied the folder, so this path does not exist; a file that cannot be read is a
    // failed result, not an exception.
    EXPECT_FALSE(InputReplay::Load((m_Dir / "missing.json").string()).ok);
}

// A replay naming a button the input map lacks, or a joystick no scene has, would do nothing in
// silence; each name is reported once as an error.
TEST_F(Replay, UnknownButtonAndJoystickNamesAreErrorsNamingThem)
{
    GameObject::Create("Stick")->AddComponent<VirtualJoystick>(); // named "UJC_1" by default
    ReplayResult r = InputReplay::LoadFromString(R"({"version":1,"events":[
        {"t":0,"button":"Jmup","down":true}, {"t":0,"button":"Jmup","down":false},
        {"t":0,"axis":"UJC_9","x":0,"y":1}, {"t":0,"button":"Jump","down":true},
        {"t":0,"axis":"UJC_1","x":0,"y":1}]})");
    ASSERT_TRUE(r.ok) << r.error;
    // The counts are cleared after the load, so the total checked below comes from playing the
    // events alone.
    Log::ResetCounts();
    Log::BeginCapture();
    Step(2);
    EXPECT_TRUE(Log::Contains("unknown button 'Jmup'", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("unknown on-screen joystick 'UJC_9'", LogLevel::Error));
    EXPECT_FALSE(Log::Contains("'Jump'", LogLevel::Error));
    EXPECT_FALSE(Log::Contains("'UJC_1'", LogLevel::Error));
    // Jmup occurs in two events and UJC_9 in one, so a report for each event would give 3.
    EXPECT_EQ(Log::ErrorCount(), 2) << "once per name";
    Log::EndCapture();
}

TEST_F(Replay, EventsApplyInTheFrameTheirTimeIsReachedAndLiveInputIsIgnored)
{
    const char* text = R"({"version":1,"fixed_dt":0.02,"seed":1,"events":[
        {"t":0.0,"axis":"UJC_1","x":0,"y":1},
        {"t":0.02,"button":"Jump","down":true},
        {"t":0.04,"button":"Jump","down":false},
        {"t":0.04,"key":"Escape","down":true},
        {"t":0.06,"touch":{"finger":1,"phase":"began","x":0.75,"y":0.5}},
        {"t":0.06,"touch":{"finger":1,"phase":"ended","x":0.75,"y":0.5}},
        {"t":0.06,"look":{"x":30,"y":0}},
        {"t":0.08,"ui":"InteractButton"},
        {"t":0.1,"quit":true}]})";
    ReplayResult r = InputReplay::LoadFromString(text);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(InputReplay::File().fixedDt, 0.02f);
    EXPECT_EQ(InputReplay::File().seed, 1u);
    std::vector<std::string> taps;
    // Returning true tells the input code that the tap was handled; the names are kept to be
    // compared after the frame of the ui event.
    Input::SetUiTapHandler([&](const std::string& name) { taps.push_back(name); return true; });

    Step(1); // t = 0.02 counted from the load: the t=0 and t=0.02 events
    EXPECT_EQ(VirtualJoystick::GetAxes("UJC_1"), Vector2(0.f, 1.f));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Send(Key(SDLK_SPACE, false));
    Step(1); // 0.04
    EXPECT_TRUE(Input::GetButtonUp("Jump")) << "live keys do not reach the game during a replay";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The file has just a key event for Escape. Pause goes down as well because replayed keys pass
    // through the input map, while a button event names its button directly.
    EXPECT_TRUE(Input::GetButtonDown("Pause"));
    Step(1); // 0.06
    ASSERT_EQ(Input::touchCount(), 1);
    // The finger number is the file's own. A live SDL finger would be given the lowest free
    // number, here 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // The file counts from the top-left in fractions: 0.75 * 1000 = 750 and (1 - 0.5) * 500 = 250
    // from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(750.f, 250.f));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::LookDegrees(), Vector2(30.f, 0.f));
    Step(1); // 0.08
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "a began and an ended of the same time take two frames";
    // A look event is an amount turned in one frame, not a state that is held, so it is gone in
    // the next.
    EXPECT_EQ(Input::LookDegrees(), Vector2(0.f));
    EXPECT_EQ(taps, std::vector<std::string>{"InteractButton"});
    EXPECT_FALSE(Engine::IsQuitRequested());
    Step(1); // 0.1
    EXPECT_TRUE(Engine::IsQuitRequested());
    EXPECT_TRUE(InputReplay::Finished());
}

TEST_F(Replay, ARecordingPlaysBackTheSameInputFrameByFrame)
{
    const std::string path = (m_Dir / "session.json").string();
    std::string error;
    ASSERT_TRUE(InputRecorder::Start(path, 0.02f, 42, &error)) << error;

    // A live session: frame-by-frame events, and what the game saw in each frame.
    const std::vector<std::vector<SDL_Event>> session = {
        {Key(SDLK_w, true)},
        {Finger(SDL_FINGERDOWN, 9, 0.7f, 0.4f)},
        {Finger(SDL_FINGERMOTION, 9, 0.71f, 0.38f), Key(SDLK_SPACE, true), Key(SDLK_SPACE, false)},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f), Finger(SDL_FINGERUP, 9, 0.71f, 0.38f)},
        {Key(SDLK_w, false)},
        {},
    };
    // Puts all that is compared into one line of text, so a frame matches only if axes, button
    // edges and each touch with its movement agree to the digits the stream prints.
    auto snapshot = [] {
        std::ostringstream s;
        s << Input::GetAxis("Vertical") << ' ' << Input::GetAxis("Horizontal") << ' ' << Input::GetButtonDown("Jump") << ' '
          << Input::GetButtonUp("Jump") << ' ' << Input::touchCount();
        for (const Touch& t : Input::Touches())
            s << ' ' << t.fingerId << ':' << TouchPhaseName(t.phase) << '@' << t.position.x << ',' << t.position.y << '+'
              << t.deltaPosition.x << ',' << t.deltaPosition.y;
        return s.str();
    };
    std::vector<std::string> live;
    for (const auto& frame : session) {
        for (const SDL_Event& e : frame)
            Send(e);
        Step(1);
        live.push_back(snapshot());
    }
    // One more frame without events makes seven snapshots for the six frames of the session.
    Step(1);
    live.push_back(snapshot());
    // The recorder is stopped before the file is loaded, and its result tells whether the
    // recording was completed.
    ASSERT_TRUE(InputRecorder::Stop());

    // Playing the file twice shows that the first run leaves nothing behind that changes the
    // second.
    for (int run = 0; run < 2; ++run) {
        // The live session ended with the stick pushed over; without the reset that value could
        // show in the first replayed frame.
        Input::Reset();
        ReplayResult r = InputReplay::Load(path);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(InputReplay::File().seed, 42u);
        EXPECT_EQ(InputReplay::File().fixedDt, 0.02f);
        for (size_t f = 0; f < live.size(); ++f) {
            Step(1);
            EXPECT_EQ(snapshot(), live[f]) << "run " << run << ", frame " << f;
        }
        Step(1);
        EXPECT_TRUE(Engine::IsQuitRequested()) << "the recording ends with a quit";
        // The quit ends this run, so the engine is shut down, and input and a scene are set up
        // again for the next run or for TearDown.
        Engine::Shutdown();
        Input::Install();
        SceneManager::CreateScene("Test");
    }
}

} // namespace
