/*
 * Turns what the camera looks at into the name and object held by the game flow and the prompt
 * shown by the interface. Start fills in references the scene left unset and registers two
 * counters for the run report. Each physics step then drops a remembered object that has gone
 * inactive, casts the ray, lets Read translate the name of the hit object, and writes the result
 * out. Read depends on its arguments alone and touches no shared state.
 */
#include "game/interaction/RaycastDetect.h"

#include "framework/flow/GameManager.h"
#include "framework/ui/core/UIManager.h"
#include "game/interaction/ChestBox.h"
#include "game/interaction/ChestBoxNormal.h"
#include "game/interaction/ChestOfDrwers.h"
#include "game/interaction/DoorNormal.h"
#include "game/interaction/DoorSlider.h"
#include "game/interaction/MainDoor.h"
#include "platform/app/RunReport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Find.h"
#include "platform/scene/Transform.h"

#include <array>

namespace HollowHouse {

using namespace Platform;
using Ordvane::GameManager;
using Ordvane::UIManager;

HH_REGISTER_COMPONENT(HollowHouse::RaycastDetect, Platform::Behaviour)
void RaycastDetect::RegisterType(TypeBuilder<RaycastDetect>& t)
{
    t.Field("chestOfDrwers", &RaycastDetect::chestOfDrwers);
    t.Field("gameManager", &RaycastDetect::gameManager);
    t.Field("uiManager", &RaycastDetect::uiManager);
    t.Field("rayLength", &RaycastDetect::rayLength).Range(0, 1000).Unit("m");
    t.Field("rayLayerMask", &RaycastDetect::rayLayerMask).Unbounded("a layer mask: any bits");
}

RaycastDetect::Reading RaycastDetect::Read(const std::string& objectName, int specialKeys)
{
    struct Row {
        const char* name;
        const char* prompt;
    };
    static constexpr std::array<Row, 10> kRows{{
        {"Drawer1", "Drawer1"},
        {"Drawer2", "Drawer2"},
        {"Drawer3", "Drawer3"},
        {"Door_Slider", "Use Access Card To Open Door"},
        {"DoorNormal", "Use Key To Open"},
        {"AccessCard", "Access Card"},
        {"Chest_Gold", "Open Chest"},
        {"MainDoor", "Collect 3 Digits To Open"},
        {"SpecialKey", "Diamond Box Key"},
        {"DoorKey", "Door Key"},
    }};
    // The one name whose meaning depends on the key count. With 0 keys only the hint is returned
    // and the flow keeps what it held before; with 1 or more the chest is remembered like a table
    // row.
    if (objectName == "Chest_Main") {
        if (specialKeys <= 0)
            return {{}, "Collect Diamond Box Key", false, false};
        return {"Chest_Main", "Open Chest", true, false};
    }
    // Here currentItem becomes the parent, so the inactive test in FixedUpdate follows the parent
    // and not the object that was hit.
    if (objectName == "chestBoxNumber")
        return {"chestBoxNumber", "Collect Number", true, true};
    // Names must match whole and in the same case: "Drawer1" finds its row, "drawer1" or
    // "Drawer12" does not.
    for (const Row& row : kRows)
        if (objectName == row.name)
            return {row.name, row.prompt, true, false};
    // Anything else: no kind and no prompt, but the object last remembered stays.
    return {{}, {}, true, false};
}

namespace {
template <class T> int CountOpenOf()
{
    int open = 0;
    for (T* o : FindObjectsOfType<T>(true))
        open += o->IsOpen() ? 1 : 0;
    return open;
}
// Adds up the open objects of several types. Each type needs an IsOpen(), and the list can't be
// empty, because a fold over + has no value for an empty pack.
template <class... T> int CountOpen() { return (CountOpenOf<T>() + ...); }
} // namespace

void RaycastDetect::Start()
{
    // The run report says how far the player got through the house.
    Platform::RunReport::SetGameField("doors_opened", [] { return nlohmann::json(CountOpen<DoorNormal, DoorSlider, MainDoor>()); });
    // Both lambdas capture nothing and count when they are called, so they hold no pointer to this
    // component and report the state of that moment.
    Platform::RunReport::SetGameField("chests_opened", [] { return nlohmann::json(CountOpen<ChestBox, ChestBoxNormal>()); });
    if (!chestOfDrwers)
        chestOfDrwers = FindObjectOfType<ChestOfDrwers>(true);
    if (!gameManager)
        gameManager = GameManager::Instance();
    if (!uiManager)
        uiManager = FindObjectOfType<UIManager>(true);
}

// Falls back on each call, so a manager that was not there during Start is still picked up later.
GameManager* RaycastDetect::Flow() { return gameManager ? gameManager.get() : GameManager::Instance(); }

UIManager* RaycastDetect::Interface() { return uiManager ? uiManager.get() : UIManager::instance(); }

void RaycastDetect::FixedUpdate()
{
    GameManager* gm = Flow();
    if (!gm)
        return;
    UIManager* ui = Interface();
    // Must come before the ray: a miss returns early, and the prompt of a collected item would
    // then stay on screen.
    if (gm->currentItem && !gm->currentItem->activeInHierarchy()) {
        gm->currentItem = nullptr;
        gm->interactionItemName.clear();
        if (ui)
            ui->SetInteractionText({});
    }

    RayHit hit;
    if (!Physics::Raycast(transform()->position(), transform()->forward(), hit, rayLength, rayLayerMask,
                          QueryTriggerInteraction::Ignore))
        return;
    GameObject* object = hit.collider->gameObject();
    const Reading reading = Read(object->name(), gm->specialKeyCount);
    if (reading.remember) {
        // An unrecognised name arrives with an empty itemName. Looking from "DoorKey" to a wall
        // therefore clears interactionItemName but leaves currentItem on the key.
        if (!reading.itemName.empty())
            gm->currentItem = reading.rememberParent ? object->ParentObject() : object;
        gm->interactionItemName = reading.itemName;
    }
    // Written even when nothing is remembered, which is how the hint for the locked chest gets
    // shown.
    if (ui)
        ui->SetInteractionText(reading.prompt);
}

} // namespace HollowHouse
