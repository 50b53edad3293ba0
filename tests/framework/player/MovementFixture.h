#pragma once
// A flat floor (top at y = 0), the game flow service and the shipped player template, with the
// motor's fields overridden per test. Physics is installed for each test.
#include "framework/core/Player.h"
#include "framework/damage/PlayerVitals.h"
#include "framework/flow/GameManager.h"
#include "framework/player/PlayerMovement.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "support/Headless.h"

#include <nlohmann/json.hpp>

namespace MotorTests {

using Json = nlohmann::json;

inline Json Box(const std::string& name, Platform::Vector3 position, Platform::Vector3 size, bool trigger = false)
{
    Json c = {{"type", "BoxCollider"}, {"m_Size", {size.x, size.y, size.z}}};
    if (trigger)
        c["m_IsTrigger"] = true;
    return {{"name", name}, {"position", {position.x, position.y, position.z}}, {"components", Json::array({c})}};
}

class MotorTest : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Platform::SceneLoader::ClearTemplates();
        Platform::Physics::Install();
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Platform::Physics::Uninstall();
    }

    // Loads the floor, `extra` objects and the player at `spawn`; `motor` overrides PlayerMovement
    // fields of the template. Nothing has started yet: the first Step runs Start.
    void Load(Json motor = Json::object(), Json extra = Json::array(), Platform::Vector3 spawn = {0.f, 0.f, 0.f},
              bool withManager = true)
    {
        Json objects = Json::array({Box("Floor", {0.f, -0.5f, 0.f}, {40.f, 1.f, 80.f})});
        for (const Json& o : extra)
            objects.push_back(o);
        if (withManager)
            objects.push_back({{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
        motor["type"] = "PlayerMovement";
        objects.push_back({{"name", "Player"},
                           {"template", "templates/Player.json"},
                           {"position", {spawn.x, spawn.y, spawn.z}},
                           {"set", Json::array({motor})}});
        Platform::Log::ResetCounts();
        Platform::SceneManager::LoadSceneFromJson({{"objects", objects}}, "MotorTest", "motor-test");
        ASSERT_EQ(Platform::Log::ErrorCount(), 0) << "the test scene loads cleanly";
        Platform::GameObject* go = Platform::GameObject::Find("Player");
        ASSERT_NE(go, nullptr);
        body = go->transform();
        player = go->GetComponent<Ordvane::Player>();
        motor_ = go->GetComponent<Ordvane::PlayerMovement>();
        cc = go->GetComponent<Platform::CharacterController>();
        ASSERT_TRUE(player && motor_ && cc);
        // These tests measure the motor alone: the template's vitals would drain stamina while
        // running and end runs the cases expect to last.
        if (auto* vitals = go->GetComponent<Ordvane::PlayerVitals>())
            vitals->setEnabled(false);
    }

    // Steps until the capsule reports ground (at most `seconds`); true when it did.
    bool Settle(float seconds = 2.f, float dt = 0.02f)
    {
        for (float t = 0.f; t < seconds; t += dt) {
            Step(1, dt);
            if (motor_->IsGrounded() && player->IsGrounded.Get())
                return true;
        }
        return false;
    }

    Platform::Transform* body = nullptr;
    Ordvane::Player* player = nullptr;
    Ordvane::PlayerMovement* motor_ = nullptr;
    Platform::CharacterController* cc = nullptr;
};

} // namespace MotorTests
