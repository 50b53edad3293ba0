// One world owns a run: what a run leaves behind (objects, bodies, tweens, pressed keys, time,
// the quit request) is gone when its world is dropped, so the next world starts empty.
#include "platform/animation/AnimationSystem.h"
#include "platform/app/AppLifecycle.h"
#include "platform/app/RunReport.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/RunState.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/math/Random.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"
#include "platform/tweening/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace WorldTestSupport {

using namespace Platform;

std::vector<std::string> g_Seen; // what Probe saw while its world was torn down

// Notes, as it is destroyed, which subsystems are still there.
class TeardownProbe : public Behaviour {
    HH_COMPONENT(TeardownProbe)
public:
    void OnDestroy() override
    {
        g_Seen.push_back(std::string("physics:") + (Physics::IsInstalled() ? "yes" : "no"));
        g_Seen.push_back(std::string("navigation:") + (Navigation::IsInstalled() ? "yes" : "no"));
    }
};
HH_REGISTER_COMPONENT(TeardownProbe, Behaviour)
void TeardownProbe::RegisterType(TypeBuilder<TeardownProbe>&) {}

} // namespace WorldTestSupport

namespace {

using namespace Platform;
using WorldTestSupport::g_Seen;
using WorldTestSupport::TeardownProbe;

void PressKey(KeyCode key)
{
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    e.down = true;
    Input::Inject(e);
}

bool RayHitsSomething()
{
    RayHit hit;
    return Physics::Raycast(Vector3(0.f, 5.f, 0.f), Vector3(0.f, -1.f, 0.f), hit, 10.f);
}

TEST(World, SecondWorldStartsWithNothingOfTheFirst)
{
    const size_t systemsBefore = World::SystemCount();
    {
        World first;
        Input::Install();
        Physics::Install();
        Navigation::Install();
        SceneManager::CreateScene("First");
        GameObject* floor = GameObject::Create("Floor");
        floor->AddComponent<BoxCollider>()->setSize(Vector3(10.f, 1.f, 10.f));
        floor->AddComponent<TeardownProbe>();
        GameObject* mover = GameObject::Create("Mover");
        Tween::Move(mover, Vector3(5.f, 0.f, 0.f), 10.f);
        PressKey(KeyCode::W);
        for (int i = 0; i < 10; ++i)
            Engine::Frame(0.02f);
        Engine::Quit();

        ASSERT_TRUE(RayHitsSomething());
        ASSERT_TRUE(Input::GetKey(KeyCode::W));
        ASSERT_EQ(Tween::Count(), 1);
        ASSERT_GT(Time::time(), 0.f);
        ASSERT_GT(Lifecycle::ComponentCount(), 0u);
        g_Seen.clear();
    }
    // Objects went first, while the subsystems their components use were still installed.
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"physics:yes", "navigation:yes"}));

    World second;
    EXPECT_EQ(World::SystemCount(), systemsBefore);
    EXPECT_FALSE(Physics::IsInstalled());
    EXPECT_FALSE(Navigation::IsInstalled());
    EXPECT_NE(SceneManager::GetActiveScene()->name(), "First");
    EXPECT_TRUE(SceneManager::GetActiveScene()->AllObjects().empty());
    EXPECT_EQ(Lifecycle::ComponentCount(), 0u);
    EXPECT_EQ(Tween::Count(), 0);
    EXPECT_EQ(Time::time(), 0.f);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FALSE(Engine::IsQuitRequested());

    // The same subsystems come back empty: a ray over the old floor meets nothing, W is up.
    Input::Install();
    Physics::Install();
    SceneManager::CreateScene("Second");
    Engine::Frame(0.02f);
    EXPECT_FALSE(RayHitsSomething());
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(Engine::FixedStepsLastFrame(), 1);
}

TEST(World, EngineShutdownTearsDownTheCurrentWorld)
{
    World world;
    Physics::Install();
    Tween::Install();
    EXPECT_TRUE(world.Owns(World::Part::Physics));
    EXPECT_TRUE(world.Owns(World::Part::Tweening));
    Engine::Shutdown();
    EXPECT_FALSE(Physics::IsInstalled());
    EXPECT_FALSE(world.Owns(World::Part::Physics));
    EXPECT_FALSE(world.Owns(World::Part::Tweening));
    // Installed again after a shutdown, the world owns it again.
    Physics::Install();
    EXPECT_TRUE(world.Owns(World::Part::Physics));
}

TEST(World, OneAtATime)
{
    World world;
    Log::BeginCapture();
    {
        World second;
        EXPECT_EQ(&World::Current(), &world);
    }
    EXPECT_TRUE(Log::Contains("A World is already running", LogLevel::Error));
    Log::EndCapture();
    EXPECT_EQ(&World::Current(), &world) << "dropping the refused one leaves the first running";
}

// Each area's state belongs to the world that changed it: what one world leaves set (settings
// of the loop, volumes, a recording under way, the screen size) is not there in the next.
struct AreaCase {
    const char* area;
    std::function<void()> change;   // in the first world
    std::function<bool()> changed;  // true while the change is visible
};

TEST(World, EveryAreaStartsFreshInTheNextWorld)
{
    const std::string recording = (std::filesystem::temp_directory_path() / "hh-world-recording.json").string();
    float firstRandom = 0.f;
    const std::vector<AreaCase> cases = {
        {"clock", [] { Time::setTargetFrameRate(30); Time::setTimeScale(0.5f); },
         [] { return Time::targetFrameRate() == 30 || Time::timeScale() != 1.f; }},
        {"random", [&] { Random::Seed(0); firstRandom = Random::value(); Random::Seed(77); },
         [&] { return Random::value() != firstRandom; }},
        {"app lifecycle", [] { AppLifecycle::Report(AppEvent::FocusLost); },
         [] { return AppLifecycle::State() != AppState::Active; }},
        {"run report", [] { RunReport::SetValue("seed", 77); }, [] { return RunReport::Build().contains("seed"); }},
        {"scenes", [] { SceneManager::CreateScene("Changed"); },
         [] { return SceneManager::GetActiveScene()->name() == "Changed"; }},
        {"input", [] { Input::SetScreenSize(320, 200); }, [] { return Input::screenWidth() == 320; }},
        {"joysticks", [] { VirtualJoystick::SetOverride("Move", Vector2(1.f, 0.f)); },
         [] { return VirtualJoystick::GetAxes("Move") == Vector2(1.f, 0.f); }},
        {"recorder", [&] { InputRecorder::Start(recording, 0.02f, 1); }, [] { return InputRecorder::Active(); }},
        {"canvas", [] { UI::Install(); UI::SetScreenSize(Vector2(320.f, 200.f)); },
         [] { return UI::IsInstalled() || UI::ScreenSize() == Vector2(320.f, 200.f); }},
        {"audio", [] { Audio::SetMusicVolume(0.25f); AudioListener::setPause(true); },
         [] { return Audio::MusicVolume() != 1.f || AudioListener::pause(); }},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.area);
        {
            World first;
            c.change();
            Engine::Frame(0.02f);
            ASSERT_TRUE(c.changed()) << "the change shows in its own world";
        }
        World second;
        EXPECT_NE(&RunState::Current(), &RunState::Process());
        EXPECT_FALSE(c.changed()) << "the next world starts without it";
    }
    std::filesystem::remove(recording);
}

// The process's table serves the facades when no World was made; a World's table is its own
// and goes with it.
TEST(World, FacadesForwardToTheCurrentWorld)
{
    EXPECT_EQ(&RunState::Current(), &RunState::Process());
    Audio::SetEffectsVolume(0.5f);
    {
        World world;
        EXPECT_NE(&RunState::Current(), &RunState::Process());
        EXPECT_EQ(Audio::EffectsVolume(), 1.f);
        Audio::SetEffectsVolume(0.1f);
    }
    EXPECT_EQ(&RunState::Current(), &RunState::Process());
    EXPECT_EQ(Audio::EffectsVolume(), 0.5f) << "the process world kept its own";
    Audio::SetEffectsVolume(1.f);
}

} // namespace
