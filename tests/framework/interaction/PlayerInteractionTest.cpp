/*
 * Checks which object the player's view picks and which calls that object receives as the view
 * moves and the interact wish changes. Boxes carrying a Recorder append their calls to one shared
 * log. Frame empties that log, runs a single step and returns what was written, while Looked reads
 * the player's current raycast result. Setting the interact wish makes start and end calls at
 * once, outside a frame, so those tests clear the log themselves and read it directly.
 */
#include "support/Headless.h"

#include "framework/core/Player.h"
#include "framework/interaction/InteractiveObject.h"
#include "framework/interaction/PlayerInteraction.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

#include <string>
#include <vector>

using namespace Platform;
using namespace Ordvane;

namespace {

// Shared by all recorders so that the order of calls across objects is kept. It outlives a test,
// hence the clearing in SetUp.
std::vector<std::string> g_Log;

// Logs every call as "<object>:<call>"; optionally destroys itself when an interaction starts,
// as pickups do.
struct Recorder : InteractiveObject {
    bool destroyOnInteract = false;
    void Note(const char* what) { g_Log.push_back(gameObject()->name() + ":" + what); }
    void OnRaycastStart(Player*) override { Note("RaycastStart"); }
    void OnRaycastUpdate(Player*) override { Note("RaycastUpdate"); }
    void OnRaycastEnd(Player*) override { Note("RaycastEnd"); }
    void OnInteractionStart(Player*) override
    {
        // The call is logged before the object asks for its own destruction, so the name is still
        // there to read.
        Note("InteractionStart");
        if (destroyOnInteract)
            Destroy(gameObject());
    }
    void OnInteractionUpdate(Player*) override { Note("InteractionUpdate"); }
    void OnInteractionEnd(Player*) override { Note("InteractionEnd"); }
};

// An eye at (0, 1.6, 0) looking along +z, the player (no body collider) and boxes placed per test.
class PlayerInteractionTest : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Physics::Install();
        g_Log.clear();
        GameObject* eye = GameObject::Create("Eye");
        eye->setTag("MainCamera");
        eye->transform()->setPosition({0.f, 1.6f, 0.f});
        eye->AddComponent<Camera>();
        this->eye = eye->transform();
        GameObject* body = GameObject::Create("Player");
        player = body->AddComponent<Player>();
        interaction = body->AddComponent<PlayerInteraction>();
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Physics::Uninstall();
    }
    // A 0.3 m box at `p`; interactive (a Recorder) unless `plain`.
    Recorder* Box(const char* name, Vector3 p, bool plain = false, bool trigger = false, Vector3 size = Vector3(0.3f))
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(p);
        auto* box = go->AddComponent<BoxCollider>();
        box->setSize(size);
        box->setIsTrigger(trigger);
        // A plain box blocks the view but cannot be interacted with. It returns null, so the
        // result must not be used in that case.
        return plain ? nullptr : go->AddComponent<Recorder>();
    }
    // Yaw 0 looks along +z, 90 along +x, 180 along -z and 270 along -x.
    void LookYaw(float degrees) { eye->setEulerAngles({0.f, degrees, 0.f}); }
    std::vector<std::string> Frame()
    {
        g_Log.clear();
        Step(1);
        return g_Log;
    }
    std::string Looked() const
    {
        // Both nothing in view and a result without a collider read as an empty name.
        const auto& d = player->RaycastData.Get();
        return d && d->Collider ? d->Collider->gameObject()->name() : "";
    }

    Transform* eye = nullptr;
    Player* player = nullptr;
    PlayerInteraction* interaction = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(PlayerInteractionTest, NearestToTheViewCentreWinsAndOccludedObjectsAreNeverChosen)
{
    // The nearer box is off to the side, so choosing by distance would pick it; the angle to the
    // view centre decides instead.
    Box("Near", {0.4f, 1.6f, 0.8f});  // 0.9 m away, 26.6° off the centre
    Box("Far", {0.f, 1.6f, 1.8f});    // 1.8 m away, dead ahead
    Frame();
    EXPECT_EQ(Looked(), "Far");

    // The pane spans 0.3 m either side of the axis at z = 1.2, between the eye and Far. Near lies
    // in front of it at z = 0.8 and stays visible.
    Box("Glass", {0.f, 1.6f, 1.2f}, true, false, {0.6f, 0.6f, 0.05f});
    Frame();
    EXPECT_EQ(Looked(), "Near") << "the far one hides behind glass on the same mask";
}

TEST_F(PlayerInteractionTest, TriggerOnlyObjectsAreSeenWhateverTheGlobalTriggerSetting)
{
    Physics::setQueriesHitTriggers(false);
    Box("Pickup", {0.f, 1.6f, 1.f}, false, true);
    Frame();
    EXPECT_EQ(Looked(), "Pickup");
    // The setting is static, so it is put back for the tests that follow.
    Physics::setQueriesHitTriggers(true);
}

TEST_F(PlayerInteractionTest, LookTransitions)
{
    Box("A", {0.f, 1.6f, 1.5f});
    Box("B", {1.5f, 1.6f, 0.f});
    // A disabled object gets no calls, yet it is still reported as the thing looked at.
    Box("D", {0.f, 1.6f, -1.5f})->SetInteractionEnabled(false);
    struct Case {
        float yaw;
        Log calls;
        const char* looked;
    };
    // The rows are one continuous sequence: each starts from what the row before left in view, so
    // reordering them changes the expected calls. Yaw 270 faces empty space and serves as the way
    // to look at nothing.
    const Case cases[] = {
        {270.f, {}, ""},
        {0.f, {"A:RaycastUpdate"}, "A"},           // from nothing: update, not start
        {0.f, {}, "A"},                              // unchanged: no call
        {90.f, {"B:RaycastStart"}, "B"},           // object to object: start, no end for A
        {180.f, {"B:RaycastEnd"}, "D"},            // onto a disabled one: end of the previous
        {270.f, {}, ""},                             // away from a disabled one: nothing
        {0.f, {"A:RaycastUpdate"}, "A"},
        {270.f, {"A:RaycastEnd"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        LookYaw(c.yaw);
        EXPECT_EQ(Frame(), c.calls);
        EXPECT_EQ(Looked(), c.looked);
    }
}

TEST_F(PlayerInteractionTest, InteractStartsOnceUpdatesWhileHeldAndEndsAfterLookingAway)
{
    Box("A", {0.f, 1.6f, 1.f});
    Box("D", {0.f, 1.6f, -1.f})->SetInteractionEnabled(false);
    LookYaw(180.f);
    Frame();
    player->WantsToInteract.Set(true);
    EXPECT_EQ(Frame(), Log{}) << "a disabled object starts nothing";
    // The wish is notified on a change, so it must return to false here or the later true would
    // start nothing.
    player->WantsToInteract.Set(false);

    LookYaw(0.f);
    Frame();
    // Drops the look call from the frame that brought A into view.
    g_Log.clear();
    player->WantsToInteract.Set(true);
    player->WantsToInteract.Set(true);
    EXPECT_EQ(g_Log, Log{"A:InteractionStart"}) << "true twice notifies once";
    EXPECT_EQ(Frame(), Log{"A:InteractionUpdate"});
    LookYaw(270.f);
    EXPECT_EQ(Frame(), (Log{"A:RaycastEnd", "A:InteractionUpdate"})) << "the interaction goes on while looking away";
    g_Log.clear();
    // A gets its end call although it is no longer in view: the interaction keeps hold of the
    // object it began with.
    player->WantsToInteract.Set(false);
    EXPECT_EQ(g_Log, Log{"A:InteractionEnd"});
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(PlayerInteractionTest, ObjectsDestroyedWhileLookedAtOrInUseGetNoFurtherCalls)
{
    Box("Pickup", {0.f, 1.6f, 1.f})->destroyOnInteract = true;
    Frame();
    ASSERT_EQ(Looked(), "Pickup");
    // The pickup asks for its destruction inside this call, before the next frame runs.
    player->WantsToInteract.Set(true);
    EXPECT_EQ(Frame(), Log{}) << "no update to an object on its way out";
    EXPECT_EQ(player->RaycastData.Get(), nullptr);
    EXPECT_EQ(interaction->InteractedObject(), nullptr);
    g_Log.clear();
    // Releasing must cope with an interaction whose object is already gone.
    player->WantsToInteract.Set(false);
    EXPECT_EQ(g_Log, Log{}) << "no end call to a destroyed object";

    // The new box takes the same place, so an update rather than a start shows that the old object
    // was fully forgotten.
    Recorder* other = Box("Other", {0.f, 1.6f, 1.f});
    EXPECT_EQ(Frame(), Log{"Other:RaycastUpdate"}) << "from nothing again";
    Destroy(other->gameObject());
    // The calls of the frame in which the destruction takes effect are left open; the silence is
    // required from the next one on.
    Frame();
    EXPECT_EQ(Frame(), Log{});
    EXPECT_EQ(player->RaycastData.Get(), nullptr);
}

} // namespace
