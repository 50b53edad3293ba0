#pragma once
// The game flow, an interface with the prompt line, the door-key counter, the three code digits
// and three special-key icons, and an "Eye" carrying the interaction ray at (0, 1.6, 0) looking
// along +z. Physics and navigation installed. Scene objects come from JSON (Build's argument).
#include "framework/flow/GameManager.h"
#include "framework/ui/core/UIManager.h"
#include "game/interaction/RaycastDetect.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "support/HeadlessPhysics.h"

#include <nlohmann/json.hpp>

#include <string>

namespace InteractionTests {

using Json = nlohmann::json;
using namespace Platform;

class InteractionFixture : public TestSupport::HeadlessPhysicsTest {
protected:

    // Loads `objects`, then the interface, the flow and the eye; runs the story's skip.
    void Build(const Json& objects = Json::array(), int keyIcons = 3)
    {
        Log::ResetCounts();
        if (!objects.empty())
            SceneLoader::Load(*SceneManager::GetActiveScene(), Json{{"objects", objects}}, "interaction-test.json");
        ASSERT_EQ(Log::ErrorCount(), 0) << "the test objects load cleanly";
        GameObject* uiRoot = GameObject::Create("UI");
        ui = uiRoot->AddComponent<Ordvane::UIManager>();
        ui->interactionText = Child(uiRoot, "Prompt")->AddComponent<Text>();
        ui->doorKeyCountTxt = Child(uiRoot, "DoorKeys")->AddComponent<Text>();
        ui->firstNumberTxt = Child(uiRoot, "Digit1")->AddComponent<Text>();
        ui->secondNumberTxt = Child(uiRoot, "Digit2")->AddComponent<Text>();
        ui->thirdNumberTxt = Child(uiRoot, "Digit3")->AddComponent<Text>();
        for (int i = 0; i < keyIcons; ++i)
            ui->keys.emplace_back(Child(uiRoot, ("KeyIcon" + std::to_string(i)).c_str(), false));
        gm = GameObject::Create("GameManager")->AddComponent<Ordvane::GameManager>();
        GameObject* eyeObject = GameObject::Create("Eye");
        eyeObject->transform()->setPosition({0.f, 1.6f, 0.f});
        eye = eyeObject->AddComponent<HollowHouse::RaycastDetect>();
        Step();
        gm->SkipIntro();
        Step();
    }

    static GameObject* Child(GameObject* parent, const char* name, bool active = true)
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        go->SetActive(active);
        return go;
    }

    // Remembers `item` as the flow would after the ray met it, and presses interact.
    void Use(const std::string& name, GameObject* item)
    {
        gm->interactionItemName = name;
        gm->currentItem = item;
        gm->CheckInteraction();
    }

    std::string Prompt() const { return ui->interactionText->text(); }
    int VisibleIcons() const
    {
        int n = 0;
        for (const auto& k : ui->keys)
            n += k->activeSelf() ? 1 : 0;
        return n;
    }

    Ordvane::UIManager* ui = nullptr;
    Ordvane::GameManager* gm = nullptr;
    HollowHouse::RaycastDetect* eye = nullptr;
};

} // namespace InteractionTests
