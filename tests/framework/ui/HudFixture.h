#pragma once
// The shipped player and HUD templates on a floor, attached the way the game flow does it, with
// the shipped item databases. Input is installed on a 1920 x 1080 screen.
#include "framework/core/Player.h"
#include "framework/equipment/database/FPItemDatabase.h"
#include "framework/equipment/database/FirstPersonArms.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemContainer.h"
#include "framework/inventory/ItemDatabase.h"
#include "framework/ui/core/UIManager.h"
#include "platform/input/InputFixture.h"
#include "platform/physics/Physics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIBridge.h"

#include <nlohmann/json.hpp>

namespace HudTests {

using Json = nlohmann::json;

class HudFixture : public InputTesting::InputFixture {
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        Platform::SceneLoader::ClearTemplates();
        Ordvane::ItemDatabase::ResetDefault();
        Ordvane::FPItemDatabase::ResetDefault();
        Ordvane::FirstPersonArms::ResetDefault();
        Platform::Physics::Install();
        Platform::UIBridge::Install(1920, 1080); // touches reach the canvas as on the phone
    }
    void TearDown() override
    {
        InputFixture::TearDown();
        Platform::UIBridge::Uninstall();
        Platform::Physics::Uninstall();
    }
    // `uiSet`: overrides on the HUD template's components ("set" entries); `extra`: more
    // objects of the scene (other interface templates).
    void Load(const Json& uiSet = Json::array(), const Json& extra = Json::array())
    {
        Json scene = {{"objects", Json::array({
            {{"name", "Floor"}, {"position", {0, -0.5, 0}}, {"scale", {20, 1, 20}},
             {"components", Json::array({{{"type", "BoxCollider"}}})}},
            {{"name", "Player"}, {"template", "templates/Player.json"}, {"position", {0, 0.05, 0}},
             {"set", Json::array({{{"type", "PlayerInput_PC"}, {"enabled", true}},
                                  {{"type", "InputControllerMobile"}, {"enabled", true}},
                                  {{"type", "RotationController"}, {"enabled", true}},
                                  {{"path", "LookRoot"}, {"type", "InputControllerMobile"}, {"enabled", true}},
                                  {{"path", "LookRoot"}, {"type", "RotationController"}, {"enabled", true}}})}},
            {{"name", "UI"}, {"template", "templates/UI/HUD.json"}, {"set", uiSet}}})}};
        Json& objects = scene["objects"];
        for (const Json& o : extra)
            objects.push_back(o);
        Platform::Log::ResetCounts();
        Platform::SceneManager::LoadSceneFromJson(scene, "Hud", "hud-test");
        ASSERT_EQ(Platform::Log::ErrorCount(), 0) << "the shipped templates load cleanly";
        player = Platform::GameObject::Find("Player")->GetComponent<Ordvane::Player>();
        ui = Platform::FindObjectOfType<Ordvane::UIManager>();
        ASSERT_TRUE(player && ui);
        Step(1);
        ui->AttachToPlayer(player);
        Step(2);
    }
    // Puts one `item` into the holster and wields it at once; steps until it is held.
    void Wield(const std::string& item)
    {
        Ordvane::ItemContainer* holster = player->Inventory()->GetContainerWithName("Holster");
        ASSERT_NE(holster, nullptr);
        holster->AddItem(item, 1);
        Step(1);
        for (const auto& slot : *holster)
            if (slot->HasItem() && slot->Item()->Name() == item && player->EquippedItem.Get() != slot->Item())
                player->EquipItem.Try(slot->Item(), true);
        Step(60);
        ASSERT_TRUE(player->EquippedItem.Get() && player->EquippedItem.Get()->Name() == item);
    }
    // Where the centre of `path`'s rectangle is, as fractions of the screen from the top-left
    // (how SDL reports fingers).
    static Platform::Vector2 ScreenFraction(const std::string& path)
    {
        Platform::UI::UpdateLayout();
        auto* rt = Under<Platform::RectTransform>(path);
        EXPECT_NE(rt, nullptr) << path;
        if (!rt)
            return {0.f, 0.f};
        Platform::Vector3 c[4];
        rt->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f / 1920.f, 1.f - (c[0].y + c[2].y) * 0.5f / 1080.f};
    }
    template <class T> static T* Under(const std::string& path)
    {
        Platform::GameObject* go = Platform::GameObject::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    Ordvane::Player* player = nullptr;
    Ordvane::UIManager* ui = nullptr;
};

} // namespace HudTests
