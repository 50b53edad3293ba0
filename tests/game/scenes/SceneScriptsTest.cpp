// The scene scripts on small hand-built scenes: a scare plays once and only for the player, a
// flicker lamp flickers only with the figure just below it and near, the menu's intro motion
// blocks pointer hits while it runs, a delayed spawn appears under its placer, start-hidden props.
#include "game/scenes/DisableAtStart.h"
#include "game/scenes/ObjectInstantiateWithTime.h"
#include "game/scenes/QT_LightBlinkTrigger.h"
#include "game/scenes/Trackstweener.h"
#include "game/scenes/TriggerSound.h"
#include "platform/animation/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/tweening/Tween.h"
#include "platform/ui/UIImage.h"
#include "support/Headless.h"

#include <set>

using namespace Platform;
using namespace HollowHouse;

namespace {

class SceneScripts : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Physics::Install();
        Tween::Install();
    }
    // The base teardown runs first, while tweens and physics are still installed; the two then go
    // in the reverse order of their installation.
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Tween::Uninstall();
        Physics::Uninstall();
    }
    // Boxes made here differ only in the name of their object, so that name is all the scare has
    // to tell the player from a crate.
    static BoxCollider* Solid(const char* name)
    {
        auto* c = GameObject::Create(name)->AddComponent<BoxCollider>();
        return c;
    }
};

TEST_F(SceneScripts, AScarePlaysOnceAndOnlyForThePlayer)
{
    GameObject* scare = GameObject::Create("ScareDoorSlam");
    auto* trigger = scare->AddComponent<BoxCollider>();
    trigger->setIsTrigger(true);
    scare->AddComponent<Animation>();
    auto* script = scare->AddComponent<TriggerAnimSound>();
    Step();
    // The count runs on across scares and tests, so each check is made against this starting value
    // and not against zero.
    const int before = TriggerSound::Played();

    script->OnTriggerEnter(Solid("Crate"));
    EXPECT_EQ(TriggerSound::Played(), before) << "only the player sets a scare off";
    EXPECT_TRUE(trigger->enabled());

    Collider* player = Solid("Player");
    Log::BeginCapture();
    script->OnTriggerEnter(player);
    // Called directly, the script is entered even though its collider is already off, so the
    // once-only rule has to hold in the script itself.
    script->OnTriggerEnter(player);
    const auto log = Log::EndCapture();
    EXPECT_EQ(TriggerSound::Played(), before + 1) << "twice in, played once";
    EXPECT_FALSE(trigger->enabled());
    // With no sound assigned, the scare still counts as played and logs one error; the second
    // entry adds nothing to the log.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, LogLevel::Error);
    EXPECT_EQ(log[0].text, "TriggerAnimSound: Sound not specified for - ScareDoorSlam");
}

TEST_F(SceneScripts, AFlickerLampFlickersOnlyWithTheFigureJustBelowAndNear)
{
    struct Row {
        const char* name;
        Vector3 figure;
        bool active;
        bool flickers;
    };
    // The lamp hangs at y = 5, so a figure at y = 3 is 2 m below it and the x value is the
    // distance across. Each quiet row changes one thing from the first: height, distance or
    // visibility.
    const Row rows[] = {
        {"2 m below, 10 m away", {10, 3, 0}, true, true},
        {"4 m below", {10, 1, 0}, true, false},
        {"above", {10, 6, 0}, true, false},
        {"2 m below, 21 m away", {21, 3, 0}, true, false},
        {"hidden", {10, 3, 0}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a scene of its own; otherwise a figure of the same name from an earlier
        // row could be the one the lamp reacts to.
        Engine::Shutdown();
        SceneManager::CreateScene("Flicker");
        GameObject* figure = GameObject::Create("GameObjectHatman");
        figure->transform()->setPosition(row.figure);
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->transform()->setPosition({0, 5, 0});
        auto* light = lamp->AddComponent<Light>();
        light->setIntensity(1.f);
        lamp->AddComponent<QT_LightBlinkTrigger>();
        Step();
        // Hidden only after the first step, so the last row tests a figure that disappears once
        // the lamp is running, and the light must read 1 again from the next frame on.
        figure->SetActive(row.active);
        std::set<float> seen;
        for (int i = 0; i < 10; ++i) {
            Step();
            seen.insert(light->intensity());
        }
        if (row.flickers)
            EXPECT_GT(seen.size(), 5u) << "MaxTime 0.005: a new intensity about every frame";
        else
            EXPECT_EQ(seen, std::set<float>{1.f});
    }
}

TEST_F(SceneScripts, TheMenuIntroMovesInAndBlocksPointerHitsMeanwhile)
{
    GameObject* button = GameObject::Create("Play");
    button->transform()->setPosition({100, 200, 0});
    auto* image = button->AddComponent<UIImage>();
    GameObject* motionObject = GameObject::Create("Intro");
    // Kept inactive until its lists are filled, so the component does not wake up with empty ones.
    motionObject->SetActive(false);
    auto* motion = motionObject->AddComponent<Trackstweener>();
    motion->movefromTop_obj = {Ref<GameObject>(), Ref<GameObject>(button)}; // a gap still counts
    motion->Test = {Ref<UIImage>(image)};
    motion->useLocal = true;
    motionObject->SetActive(true);
    EXPECT_EQ(motion->val, 1500);
    Step();
    EXPECT_FALSE(image->raycastTarget());
    // The start is 200 + 1500 = 1700, so a height above 1000 after one step shows that the button
    // has hardly begun to move.
    EXPECT_GT(button->transform()->position().y, 1000.f) << "starts 1500 above, after a 0.1 s delay";
    RunFor(0.6f);
    // Pointer hits are back after about 0.6 s; the resting place is checked only a second later,
    // so the two need not coincide.
    EXPECT_TRUE(image->raycastTarget());
    RunFor(1.f);
    EXPECT_NEAR(button->transform()->position().y, 200.f, 0.5f);
}

TEST_F(SceneScripts, DelayedSpawnAndStartHiddenProps)
{
    GameObject* original = GameObject::Create("Ammo");
    GameObject* placer = GameObject::Create("Delayed");
    placer->transform()->setPosition({1, 2, 3});
    auto* spawn = placer->AddComponent<ObjectInstantiateWithTime>();
    spawn->objectToInstantiate = original;
    spawn->timeToInstantiate = 2.f;
    GameObject* prop = GameObject::Create("Figure");
    GameObject::Create("Stage")->AddComponent<DisableAtStart>()->m_Objects = {Ref<GameObject>(prop)};
    Step();
    EXPECT_FALSE(prop->activeSelf());
    // With the step above this stays just short of the 2 s delay; the next 0.2 s passes it.
    RunFor(1.9f);
    EXPECT_EQ(placer->transform()->childCount(), 0);
    RunFor(0.2f);
    ASSERT_EQ(placer->transform()->childCount(), 1);
    EXPECT_NEAR(Math::Magnitude(placer->transform()->GetChild(0)->position() - Vector3(1, 2, 3)), 0.f, 1e-4f);
}

} // namespace
