/*
 * Feeds scripted or recorded input through a small player scene and checks that the outcome can be
 * repeated exactly. Play rebuilds the engine, builds the scene, loads a replay, seeds the random
 * generator from it and steps until the replay asks to quit; the scene's final state then comes
 * back as one string. The first test compares replays with each other, the second compares replays
 * with the live session they were recorded from. Fresh has to run before a scene is built, since
 * engine, input and settings are shared by the whole process.
 */
#include "framework/core/Player.h"
#include "framework/player/InputControllerMobile.h"
#include "framework/player/PlayerInput_PC.h"
#include "framework/player/RotationController.h"
#include "platform/input/InputFixture.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/math/Random.h"

#include <functional>
#include <sstream>

using namespace Platform;
using namespace Ordvane;
using namespace InputTesting;

namespace {

// A player with its input, a look camera with hand sway (random numbers) and the on-screen stick.
struct LittleScene {
    Player* player = nullptr;
    RotationController* look = nullptr;
    int jumps = 0, uses = 0, runs = 0;

    LittleScene()
    {
        GameObject* body = GameObject::Create("Player");
        player = body->AddComponent<Player>();
        body->AddComponent<PlayerInput_PC>();
        GameObject* head = GameObject::Create("Head");
        head->transform()->SetParent(body->transform());
        auto* mobile = head->AddComponent<InputControllerMobile>();
        mobile->touchAim = TouchScreenVal({0, 0, 500, 500}, TouchPosition::TopRight);
        look = head->AddComponent<RotationController>();
        look->Noise = true;
        // Limits this wide keep the look angles from sticking at a clamp, where different inputs
        // would end in the same rotation.
        look->clamXMin = look->clamYMin = -1000.f;
        look->clamXMax = look->clamYMax = 1000.f;
        GameObject::Create("Hud")->AddComponent<VirtualJoystick>();
        // The tryers count attempts. Jump refuses each start, so jumps can rise without a jump
        // beginning, while UseOnce and Run accept, which lets Run.Active() show up in the state.
        player->Jump.AddStartTryer([this] { ++jumps; return false; });
        player->UseOnce.SetTryer([this] { ++uses; return true; });
        player->Run.AddStartTryer([this] { ++runs; return true; });
    }

    std::string State() const
    {
        std::ostringstream s;
        // Nine significant digits tell any two different floats apart, so equal strings mean equal
        // values and not merely close ones.
        s.precision(9);
        const Quaternion q = look->transform()->localRotation();
        s << player->MoveInput.Get().x << ' ' << player->MoveInput.Get().y << ' ' << q.x << ' ' << q.y << ' ' << q.z << ' ' << q.w
          << ' ' << look->rotationX << ' ' << look->rotationY << ' ' << jumps << ' ' << uses << ' ' << runs << ' '
          << player->Run.Active() << ' ' << Time::frameCount();
        return s.str();
    }
};

class SceneReplay : public InputFixture {
protected:
    // Runs a fresh scene until the replay quits (at most `maxFrames`), returns its final state.
    std::string Play(const std::function<ReplayResult()>& load, int maxFrames = 500)
    {
        Fresh();
        LittleScene scene;
        ReplayResult r = load();
        EXPECT_TRUE(r.ok) << r.error;
        // The seed and the time step come from the loaded file, so this must follow load(). Hand
        // sway draws random numbers, and another seed would change the rotation.
        Random::Seed(InputReplay::File().seed);
        const float dt = InputReplay::File().fixedDt;
        // A quit event at t = 1.0 with steps of 0.02 comes after about 50 frames; the cap only
        // stops a replay that never quits.
        for (int i = 0; i < maxFrames && !Engine::IsQuitRequested(); ++i)
            Step(1, dt);
        EXPECT_TRUE(Engine::IsQuitRequested());
        InputReplay::Stop();
        return scene.State();
    }
    static void Fresh()
    {
        Engine::Shutdown();
        Input::Install();
        SceneManager::CreateScene("Test");
        Input::Reset();
        SettingsStore::DeleteAll();
    }
};

TEST_F(SceneReplay, AReplayGivesTheSameFinalStateEveryTime)
{
    const char* text = R"({"version":1,"fixed_dt":0.02,"seed":7,"events":[
        {"t":0.0,"axis":"UJC_1","x":0,"y":1},
        {"t":0.1,"button":"Run","down":true},
        {"t":0.3,"button":"Jump","down":true},
        {"t":0.32,"button":"Jump","down":false},
        {"t":0.4,"touch":{"finger":1,"phase":"began","x":0.75,"y":0.5}},
        {"t":0.42,"touch":{"finger":1,"phase":"moved","x":0.8,"y":0.45}},
        {"t":0.5,"touch":{"finger":1,"phase":"ended","x":0.8,"y":0.45}},
        {"t":0.6,"look":{"x":30,"y":0}},
        {"t":0.7,"key":"Mouse0","down":true},
        {"t":0.72,"key":"Mouse0","down":false},
        {"t":0.8,"axis":"UJC_1","x":0.5,"y":-0.5},
        {"t":1.0,"quit":true}]})";
    const auto load = [&] { return InputReplay::LoadFromString(text, "scene.json"); };
    // Each Play starts from a fresh engine, so the second run can't inherit anything from the
    // first scene.
    const std::string first = Play(load);
    const std::string second = Play(load);
    EXPECT_EQ(first, second);
    // Same seed, step and quit time but no other events: the difference can only come from the
    // input, which proves that the equality above isn't trivial.
    EXPECT_NE(first, Play([] { return InputReplay::LoadFromString(R"({"version":1,"fixed_dt":0.02,"seed":7,"events":[{"t":1.0,"quit":true}]})"); }))
        << "the input did change the scene";
}

TEST_F(SceneReplay, ARecordedSessionReplaysToTheStateTheSessionEndedIn)
{
    const std::string path = (m_Dir / "session.json").string();
    Fresh();
    std::string live;
    {
        LittleScene scene;
        Random::Seed(3);
        // The recorder is given the same seed and step that the live run uses, because Play takes
        // both from the recorded file.
        ASSERT_TRUE(InputRecorder::Start(path, 0.02f, 3));
        const std::vector<std::vector<SDL_Event>> frames = {
            {Key(SDLK_w, true)}, {}, {Key(SDLK_LSHIFT, true)}, {Key(SDLK_SPACE, true)}, {Key(SDLK_SPACE, false)},
            {Finger(SDL_FINGERDOWN, 11, 0.7f, 0.5f)}, {Finger(SDL_FINGERMOTION, 11, 0.74f, 0.45f)}, {},
            {Finger(SDL_FINGERUP, 11, 0.74f, 0.45f), Key(SDLK_LSHIFT, false)}, {MouseMotion(40, -12)},
            {Key(SDLK_ESCAPE, true)}, {Key(SDLK_w, false), Key(SDLK_ESCAPE, false)}, {}, {},
        };
        // One inner list is one frame: its events are sent first, then the scene steps once. An
        // empty list is a frame without new events, in which held keys such as W stay down. The 14
        // lists make 0.28 s of play.
        for (const auto& f : frames) {
            for (const SDL_Event& e : f)
                Send(e);
            Step(1, 0.02f);
        }
        ASSERT_TRUE(InputRecorder::Stop());
        // The frame count is part of the state, so a replay has to end on the same frame as the
        // session as well as in the same pose.
        live = scene.State();
    }
    const auto load = [&] { return InputReplay::Load(path); };
    EXPECT_EQ(Play(load), live);
    EXPECT_EQ(Play(load), live);
}

} // namespace
