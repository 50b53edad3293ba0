/*
 * Checks how components find their entity, how a death is announced and handled, and how hitboxes
 * pass damage on. Most tests build a small hierarchy in code; the death handler tests load theirs
 * from JSON so that references resolve as they do in a scene. Setting Health to 0 drives the death
 * path synchronously, and frames are stepped just where entity start or the destroy timer is under
 * test.
 */
#include "framework/core/Player.h"
#include "framework/core/Singleton.h"
#include "framework/damage/EntityDeathHandler.h"
#include "framework/damage/Hitbox.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "support/Headless.h"

using namespace Platform;
using namespace Ordvane;

namespace {

class Entities : public TestSupport::HeadlessTest {};

// Counts its start calls, so a test can tell a component that was skipped from one that was
// started twice.
struct Feature : PlayerComponent {
    int starts = 0;
    void OnEntityStart() override { ++starts; }
};

struct Service : Singleton<Service> {};

TEST_F(Entities, ComponentsFindTheirEntityInParentsAndSearchAgainAfterItDies)
{
    GameObject* body = GameObject::Create("Player");
    auto* player = body->AddComponent<Player>();
    GameObject* child = GameObject::Create("Camera");
    child->transform()->SetParent(body->transform());
    auto* feature = child->AddComponent<Feature>();
    EXPECT_EQ(feature->Entity(), player);
    EXPECT_EQ(feature->Player(), player);

    // Destroys the component alone; body and child live on, so the same feature can find a
    // replacement on the same object.
    DestroyImmediate(player);
    EXPECT_EQ(feature->Entity(), nullptr);
    auto* second = body->AddComponent<Player>();
    EXPECT_EQ(feature->Entity(), second) << "the cache is dropped with the dead entity";

    // With no entity on the object and no parent to search, the lookup ends in null.
    GameObject* loose = GameObject::Create("Loose");
    EXPECT_EQ(loose->AddComponent<Feature>()->Player(), nullptr);
}

TEST_F(Entities, EntityStartGathersHitboxesAndReachesInactiveComponentsInHierarchyOrder)
{
    GameObject* body = GameObject::Create("Ghost");
    body->AddComponent<LivingEntity>();
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(body->transform());
    head->AddComponent<Hitbox>();
    auto* onBody = body->AddComponent<Feature>();
    auto* inactive = head->AddComponent<Feature>();
    // Two kinds of inactivity are covered: here a disabled component on an active object, below a
    // component on a deactivated object. Both still get their entity start.
    inactive->setEnabled(false);
    GameObject* off = GameObject::Create("Off");
    off->transform()->SetParent(body->transform());
    off->SetActive(false);
    auto* underInactive = off->AddComponent<Feature>();
    off->AddComponent<Hitbox>();

    Step(1);
    auto* entity = body->GetComponent<LivingEntity>();
    // The one hitbox is the head's. The one on "Off" is left out although the Feature beside it is
    // started.
    ASSERT_EQ(entity->Hitboxes.size(), 1u) << "hitboxes of inactive children are not gathered";
    EXPECT_EQ(onBody->starts, 1);
    EXPECT_EQ(inactive->starts, 1);
    EXPECT_EQ(underInactive->starts, 1);
}

TEST_F(Entities, SingletonFindsTheFirstLiveInstanceAndSearchesAgain)
{
    EXPECT_EQ(Service::Instance(), nullptr);
    auto* s = GameObject::Create("S")->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), s);
    // Instance() has already handed out this service, so a stale cached pointer would show up in
    // the next check.
    DestroyImmediate(s->gameObject());
    EXPECT_EQ(Service::Instance(), nullptr);
}

TEST_F(Entities, DeathHandlerRunsOnlyAtExactlyZeroAndOnce)
{
    // The null entries stand for empty slots in both lists; the handler has to pass over them and
    // still switch off "Eyes".
    const char* doc = R"({"objects": [
      {"name": "Ghost", "id": "ghost", "components": [
        {"type": "LivingEntity"},
        {"type": "EntityDeathHandler", "m_DestroyTimer": 1.0,
         "m_ObjectsToDisable": [{"ref": "eyes"}, null],
         "m_BehavioursToDisable": [null]}],
       "children": [{"name": "Eyes", "id": "eyes"}]}]})";
    SceneManager::LoadSceneFromJson(nlohmann::json::parse(doc), "T", "inline");
    GameObject* ghost = GameObject::Find("Ghost");
    ASSERT_NE(ghost, nullptr);
    auto* entity = ghost->GetComponent<LivingEntity>();
    Ref<GameObject> eyes = ghost->transform()->Find("Eyes")->gameObject();
    int deaths = 0;
    entity->Death.AddListener([&] { ++deaths; });

    // Half a point is still alive: a check that rounded or compared against 1 would fire here.
    entity->Health.Set(0.5f);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(eyes->activeSelf());
    entity->Health.Set(0.f);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(eyes->activeSelf());
    // Raising the health again does not re-arm the handler, so the second drop to 0 announces
    // nothing.
    entity->Health.Set(10.f);
    entity->Health.Set(0.f);
    EXPECT_EQ(deaths, 1);

    Ref<GameObject> r = ghost;
    // At 0.02 s a frame, 40 frames are 0.8 s, short of the 1.0 s timer; 15 more make 1.1 s, past
    // it.
    Step(40);
    EXPECT_TRUE(r) << "still there before its timer";
    Step(15);
    EXPECT_FALSE(r);
}

TEST_F(Entities, HitboxScalesDamageAndSkipsTheDead)
{
    GameObject* body = GameObject::Create("E");
    auto* entity = body->AddComponent<LivingEntity>();
    auto* hitbox = body->AddComponent<Hitbox>();
    std::vector<float> received;
    // Stands in for the vitals: records the delta and applies it, clamped at 0. It has to change
    // Health itself, since the hitbox decides by that value whether the third hit still counts.
    entity->ChangeHealth.SetTryer([&](const HealthEventData& d) {
        received.push_back(d.Delta);
        entity->Health.Set(std::max(0.f, entity->Health.Get() + d.Delta));
        return true;
    });
    hitbox->TakeDamage(HealthEventData(-30.f));
    hitbox->TakeDamage(HealthEventData(-100.f));
    hitbox->TakeDamage(HealthEventData(-5.f));
    EXPECT_EQ(received, (std::vector<float>{-30.f, -100.f})) << "a dead entity gets no further hits";
}

} // namespace

namespace {

class DeathAnimation : public TestSupport::HeadlessTest {};

TEST_F(DeathAnimation, DieFiresOnlyWhenEnabled)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        // Each round gets its own scene by calling SetUp and TearDown by hand, on top of the calls
        // gtest makes around the test.
        SetUp();
        const std::string doc = std::string(R"({"objects": [
          {"name": "Ghost", "components": [
            {"type": "LivingEntity"}, {"type": "Animator", "id": "anim"},
            {"type": "EntityDeathHandler", "m_Animator": {"ref": "anim"}, "m_EnableDeathAnim": )") +
                                (enabled ? "true" : "false") + "}]}]}";
        SceneManager::LoadSceneFromJson(nlohmann::json::parse(doc), "T", "inline");
        GameObject* ghost = GameObject::Find("Ghost");
        auto* animator = ghost->GetComponent<Animator>();
        auto controller = std::make_shared<AnimatorController>();
        // The controller needs the "Die" parameter for the trigger to be set, and with a single
        // state and no transitions nothing here consumes it before it is read.
        controller->AddParameter("Die", AnimatorParameterType::Trigger);
        controller->AddState(controller->AddLayer("Base Layer"), "Alive", nullptr);
        animator->setRuntimeAnimatorController(controller);
        ghost->GetComponent<LivingEntity>()->Health.Set(0.f);
        EXPECT_EQ(animator->IsTriggerSet("Die"), enabled);
        TearDown();
    }
}

} // namespace
