// The staged scares of the generated house (templates/House.json, built by hh_levelgen): the
// player walking into the landing's trigger shows the figure, which lunges at the player through
// its own "attack" and is hidden again, harmlessly and without a word in the log.
#include "game/scenes/TriggerSound.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/HeadlessPhysics.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace Platform;

namespace {

class HouseScares : public TestSupport::HeadlessPhysicsTest {
protected:

    static GameObject* Named(const std::string& name)
    {
        for (GameObject* go : SceneManager::GetActiveScene()->AllObjects())
            if (go->name() == name && !SceneLoader::IsTemplate(go))
                return go;
        return nullptr;
    }
};

TEST_F(HouseScares, TheLandingFigureLungesAndVanishesHarmlessly)
{
    const auto scene = nlohmann::json::parse(R"({"objects": [{"name": "House", "template": "templates/House.json"}]})");
    ASSERT_NE(SceneManager::LoadSceneFromJson(scene, "HouseScares", "house-scares"), nullptr);
    // A player's body far from every trigger: a kinematic capsule, as the motor's.
    GameObject* player = GameObject::Create("Player");
    player->transform()->setPosition({-50, 1, -50});
    player->AddComponent<CapsuleCollider>();
    player->AddComponent<Rigidbody>()->setIsKinematic(true);
    Step(2);
    GameObject* scare = Named("ScareFigure");
    GameObject* figure = Named("GameObjectHatman");
    ASSERT_NE(scare, nullptr);
    ASSERT_NE(figure, nullptr);
    EXPECT_FALSE(figure->activeSelf()) << "hidden until the scare";
    auto* trigger = scare->GetComponent<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    const int played = HollowHouse::TriggerSound::Played();

    Log::ResetCounts();
    Log::BeginCapture();
    player->transform()->setPosition(scare->transform()->TransformPoint(trigger->center()));
    bool shown = false, lunged = false;
    for (int i = 0; i < 200; ++i) { // 4 s: the scare's clip takes 2.6
        Step();
        shown = shown || figure->activeSelf();
        if (figure->activeInHierarchy()) {
            auto* anim = figure->GetComponent<Animator>();
            lunged = lunged || anim->GetCurrentAnimatorStateInfo(0).name == "attack" ||
                     (anim->IsInTransition(0) && anim->GetNextAnimatorStateInfo(0).name == "attack");
        }
    }
    const auto log = Log::EndCapture();
    EXPECT_EQ(HollowHouse::TriggerSound::Played(), played + 1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(lunged) << "the scare's KillPlayer event starts the figure's attack";
    EXPECT_FALSE(figure->activeSelf()) << "hidden again at the end of the scare";
    for (const LogEntry& e : log)
        if (e.level != LogLevel::Message)
            ADD_FAILURE() << e.text;
}

} // namespace
