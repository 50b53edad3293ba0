#pragma once
// A player with a holster, a pouch and a backpack (sizes per test), a message list, physics and a
// small item database: Pistol and Rifle (Guns, stack 1), Pistol Ammo (stack 10), Rifle Ammo
// (stack 30), Medkit (stack 3).
#include "framework/core/Player.h"
#include "framework/interactables/ItemPickup.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemDatabase.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"
#include "support/Headless.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace PickupTests {

using Json = nlohmann::json;

inline const char* kItems = R"({
  "m_Categories": [
    {"m_Name": "Guns", "m_Items": [{"m_Name": "Pistol"}, {"m_Name": "Rifle"}]},
    {"m_Name": "Ammunition", "m_Items": [{"m_Name": "Pistol Ammo", "m_StackSize": 10},
                                         {"m_Name": "Rifle Ammo", "m_StackSize": 30}]},
    {"m_Name": "Healing", "m_Items": [{"m_Name": "Medkit", "m_StackSize": 3}]}
  ]
})";

class Fixture : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Platform::SceneLoader::ClearTemplates();
        Platform::Physics::Install();
        Platform::Random::Seed(11);
        Ordvane::ItemDatabase::SetDefault(Ordvane::ItemDatabase::FromJson(Json::parse(kItems), "test items"));
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Platform::Physics::Uninstall();
        Ordvane::ItemDatabase::ResetDefault();
    }

    static Json Custom(const std::string& item, int count = 1)
    {
        return {{"m_Method", "CustomItem"}, {"m_Item", item}, {"m_CountMin", count}, {"m_CountMax", count}};
    }
    static Json Container(const char* name, const char* flag, int size, Json items = Json::array())
    {
        return {{"m_Name", name}, {"m_Flag", flag}, {"m_Size", size}, {"m_ItemGenerators", items}};
    }
    // An ItemPickup component with the text "Take {0}" and `fields` merged in.
    static Json Pickup(const std::string& item, int count, const char* target, Json fields = Json::object())
    {
        Json c = {{"type", "ItemPickup"}, {"m_Item", item}, {"m_ItemCount", count},
                  {"m_TargetContainers", target}, {"m_InteractionText", "Take {0}"}};
        c.merge_patch(fields);
        return c;
    }

    // Builds the scene: the player at the origin (eye at 1.6 m looking along +z, with a
    // character controller when `walking`), the message list, and `extra` objects.
    void Load(Json containers, Json extra = Json::array(), bool walking = false)
    {
        Json playerComponents = Json::array({{{"type", "Player"}, {"m_Inventory", {{"ref", "inventory"}}}},
                                             {{"type", "Inventory"}, {"id", "inventory"}, {"m_InitialContainers", containers}},
                                             {{"type", "PlayerInteraction"}}});
        if (walking)
            playerComponents.push_back({{"type", "CharacterController"}});
        Json eye = {{"name", "Eye"}, {"tag", "MainCamera"}, {"position", {0, 1.52, 0}},
                    {"components", Json::array({{{"type", "Camera"}}})}};
        Json displayer = {{"type", "MessageDisplayer"}, {"m_MessageTemplate", {{"ref", "line"}}}};
        Json objects = Json::array({
            {{"name", "Player"}, {"tag", "Player"}, {"position", {0, 0.08, 0}}, {"components", playerComponents},
             {"children", Json::array({eye})}},
            {{"name", "Messages"}, {"components", Json::array({displayer})}},
            MessageList(),
        });
        for (const Json& o : extra)
            objects.push_back(o);
        ASSERT_EQ(Platform::SceneLoader::Load(*Platform::SceneManager::GetActiveScene(), Json{{"objects", objects}}, "pickup-test.json"), 0);
        player = Platform::GameObject::Find("Player")->GetComponent<Ordvane::Player>();
        inventory = player->Inventory();
        list = Platform::GameObject::Find("List")->transform();
        Step(); // Start, and the physics world learns the colliders
    }

    // List > Line (the inactive template) > Label with the text, its group and layout.
    static Json MessageList()
    {
        Json label = {{"name", "Label"},
                      {"components", Json::array({{{"type", "Text"}}, {{"type", "CanvasGroup"}}, {{"type", "LayoutElement"}}})}};
        Json line = {{"name", "Line"}, {"id", "line"}, {"children", Json::array({label})}};
        return {{"name", "List"}, {"children", Json::array({line})}};
    }

    Ordvane::ItemPickup* FindPickup(const char* name) const
    {
        auto* go = Platform::GameObject::Find(name);
        return go ? go->GetComponent<Ordvane::ItemPickup>() : nullptr;
    }
    // The message lines shown so far (the template line excluded), as displayed.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (int i = 1; i < list->childCount(); ++i)
            out.push_back(list->GetChild(i)->gameObject()->GetComponentInChildren<Platform::Text>()->text());
        return out;
    }
    int Count(const char* item) const { return inventory->GetItemCount(item); }

    Ordvane::Player* player = nullptr;
    Ordvane::Inventory* inventory = nullptr;
    Platform::Transform* list = nullptr;
};

} // namespace PickupTests
