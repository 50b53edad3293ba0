/*
 * Runs a play session as a state machine over m_State, with a table-driven dispatcher for the
 * interact button beside it. Awake settles which manager survives, OnSceneLoaded binds the player
 * and the interface, and Start opens the story, whose coroutine or skip ends in StartGame. From
 * there dayCount and m_State decide what a death, the extra-day offer or the win leads to, and the
 * state checks at the top of those steps turn repeated or late calls into no-ops. CheckInteraction
 * reads interactionItemName and currentItem and sends the press to a registered handler, a
 * component method found by type name, or a counter here. The report fields look the manager up at
 * the moment they are read, so they hold no pointer to it.
 */
#include "framework/flow/GameManager.h"

#include "framework/core/AdController.h"
#include "framework/core/GameOptions.h"
#include "framework/core/Player.h"
#include "framework/equipment/core/EquipmentManager.h"
#include "framework/equipment/core/HealsManager.h"
#include "framework/equipment/types/Flashlight.h"
#include "framework/flow/PlayerSpawnPoints.h"
#include "framework/interactables/ItemPickup.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemSlot.h"
#include "framework/inventory/SaveableItem.h"
#include "framework/player/PlayerDeath.h"
#include "framework/player/RotationController.h"
#include "framework/ui/core/ScreenFader.h"
#include "framework/ui/core/UIManager.h"
#include "framework/ui/hud/Captions.h"
#include "platform/animation/Animator.h"
#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <glm/gtx/norm.hpp>

#include <map>

namespace Ordvane {

using Platform::Log;

namespace {
// Function-local static, so a handler registered from another file's static initialiser finds the
// map already built. std::less<> lets Dispatch look up a plain character string without first
// making a std::string.
std::map<std::string, GameManager::InteractionHandler, std::less<>>& Handlers()
{
    static std::map<std::string, GameManager::InteractionHandler, std::less<>> handlers;
    return handlers;
}

// The default target of an interaction name: a method registered on a component type.
struct MethodTarget {
    const char* type;
    const char* method;
    // True makes CallOnType climb from the item to its ancestors; the drawers need it because the
    // component may sit on a parent of the drawer that was hit.
    bool searchParents;
};
// Used by Dispatch when no handler is registered for the name. The type and method strings must
// match the registered names letter for letter, unusual spellings included, since they are
// resolved at run time and the compiler cannot check them.
const std::map<std::string, MethodTarget, std::less<>>& DefaultTargets()
{
    static const std::map<std::string, MethodTarget, std::less<>> targets{
        {"Drawer1", {"ChestOfDrwers", "ToggleDrawer1", true}},
        {"Drawer2", {"ChestOfDrwers", "ToggleDrawer2", true}},
        {"Drawer3", {"ChestOfDrwers", "ToggleDrawer3", true}},
        {"Door_Slider", {"DoorSlider", "OpenDoor", false}},
        {"DoorNormal", {"DoorNormal", "OpenDoor", false}},
        {"Chest_Main", {"ChestBox", "OpenChest", false}},
        {"Chest_Gold", {"ChestBoxNormal", "OpenChest", false}},
        {"chestBoxNumber", {"ChestBox", "CollectNumber", false}},
        {"MainDoor", {"MainDoor", "OpenDoor", false}},
    };
    return targets;
}

// Walks from the component's own registered type up through its bases, so a component derived from
// the named type matches too. Comparing names spares this file the headers of the door and chest
// classes.
bool IsOfType(const Platform::Component* c, std::string_view typeName)
{
    for (const Platform::TypeInfo* t = c->type(); t; t = t->base())
        if (t->name == typeName)
            return true;
    return false;
}

// The nearest object with a matching component decides: its CallMethod result is returned as it
// is, and a false there does not send the search on to further components or parents.
bool CallOnType(Platform::GameObject* item, const MethodTarget& target)
{
    // Without searchParents the step expression yields null, so the loop body runs once, for the
    // item itself. A null item skips the loop and gives false.
    for (Platform::GameObject* go = item; go; go = target.searchParents ? go->ParentObject() : nullptr)
        for (const auto& c : go->components())
            if (!c->IsDestroyRequested() && IsOfType(c.get(), target.type))
                return c->CallMethod(target.method);
    return false;
}
} // namespace

HH_REGISTER_COMPONENT(GameManager, Platform::Behaviour)
void GameManager::RegisterType(Platform::TypeBuilder<GameManager>& t)
{
    t.Field("screenFader", &GameManager::screenFader);
    t.Field("hudCanvas", &GameManager::hudCanvas);
    t.Field("joySktickCanvas", &GameManager::joySktickCanvas);
    t.Field("hudMain", &GameManager::hudMain);
    t.Field("mainCamera", &GameManager::mainCamera);
    t.Field("scene1", &GameManager::scene1);
    t.Field("scene2", &GameManager::scene2);
    t.Field("Scene1Text", &GameManager::Scene1Text);
    t.Field("Scene2Text", &GameManager::Scene2Text);
    t.Field("gameOverScene", &GameManager::gameOverScene);
    t.Field("gameWinScene", &GameManager::gameWinScene);
    t.Field("mapObject", &GameManager::mapObject);
    t.Field("mapCloseBtn", &GameManager::mapCloseBtn);
    t.Method("ShowGameWin", &GameManager::ShowGameWin);
    t.Method("SkipIntro", &GameManager::SkipIntro);
    // A lambda, because StartGame is overloaded and a plain member pointer would not say which one
    // is meant; this picks the version without arguments, the one that does the work.
    t.Method("StartGame", [](GameManager& g) { g.StartGame(); });
    // ShowCurrentDay passes this same name to Invoke and CancelInvoke, so a rename has to be made
    // in both places.
    t.Method("HideDay", &GameManager::HideDay);
    t.Method("WatchVideoSuccess", &GameManager::WatchVideoSuccess);
    t.Method("CloseWatchVideo", &GameManager::CloseWatchVideo);
    t.Method("CheckInteraction", &GameManager::CheckInteraction);
    t.Method("CollectNumber", &GameManager::CollectNumber);
    t.Method("Ineteract", &GameManager::Ineteract);
    t.Method("ResetAllValues", &GameManager::ResetAllValues);
    t.Method("Quit", &GameManager::Quit);
}

GameManager::GameManager()
{
    // The lambda captures nothing and asks Instance() on each call, so it stays valid after this
    // object is gone, and constructing another manager installs an equivalent lookup.
    GameFlow::SetFinder([]() -> GameFlow* { return GameManager::Instance(); });
}

GameManager* GameManager::Instance()
{
    if (_instance)
        return _instance.get();
    return Singleton<GameManager>::Instance();
}

void GameManager::RegisterInteraction(const std::string& name, InteractionHandler handler)
{
    // A second registration under the same name replaces the first. Registering an empty function
    // leaves the name to its default target, because Dispatch tests the handler before calling it.
    Handlers()[name] = std::move(handler);
}

void GameManager::UnregisterInteraction(const std::string& name)
{
    // An unknown name is ignored. Once the handler is gone, the name falls back to its entry in
    // DefaultTargets, if it has one.
    if (auto it = Handlers().find(name); it != Handlers().end())
        Handlers().erase(it);
}

// Lifecycle ---------------------------------------------------------------------------------

void GameManager::Awake()
{
    // A second manager asks for its whole object to be destroyed. The flag makes OnEnable and
    // Start return early should they still run on it, so the duplicate neither listens for scenes
    // nor starts a second story.
    if (_instance && _instance.get() != this) {
        m_Duplicate = true;
        Platform::Destroy(gameObject());
        return;
    }
    _instance = this;
    RegisterReportFields();
}

void GameManager::OnEnable()
{
    if (m_Duplicate)
        return;
    // Registered under this as the key, which is what lets OnDestroy remove the listener without
    // keeping a handle. The lambda captures this, so that removal must happen before the object
    // goes away.
    Platform::SceneManager::AddSceneLoadedListener(this, [this](Platform::Scene&) { OnSceneLoaded(); });
}

void GameManager::OnDestroy()
{
    Platform::SceneManager::RemoveSceneLoadedListeners(this);
    // The listener sits on the player stored in m_DeathListened, which need not be the current
    // one. The reference gives null if that player was destroyed first, and then there is nothing
    // to detach.
    if (Ordvane::Player* p = m_DeathListened.get())
        p->Death.RemoveListener<&GameManager::On_PlayerDeath>(this);
    m_DeathListened = nullptr;
}

void GameManager::OnSceneLoaded()
{
    CurrentPlayer = Platform::FindObjectOfType<Ordvane::Player>();
    CurrentInterface = Platform::FindObjectOfType<UIManager>(true);
    if (CurrentInterface)
        CurrentInterface->AttachToPlayer(CurrentPlayer.get());
    // Subscribes only when the player has changed. This function can run twice for one scene, from
    // the notification and from Start, and a second subscription would count each death twice and
    // caption it twice.
    if (m_DeathListened.get() != CurrentPlayer.get()) {
        if (Ordvane::Player* old = m_DeathListened.get())
            old->Death.RemoveListener<&GameManager::On_PlayerDeath>(this);
        if (Ordvane::Player* p = CurrentPlayer.get())
            p->Death.AddListener<&GameManager::On_PlayerDeath>(this);
        m_DeathListened = CurrentPlayer;
    }
}

void GameManager::On_PlayerDeath()
{
    // Counts story deaths as well, though those cost no day, so the number of deaths can differ
    // from the number of days used up.
    ++m_Deaths;
    // Up for the respawn delay, so it is read before the next day's banner.
    Captions::Say(m_DeathCause.empty() ? std::string("You died") : m_DeathCause, 4.5f, Captions::Kind::Notice);
    // Emptied after use so that a cause explains one death: a later blow that sets none is
    // captioned "You died" and not with the previous reason.
    m_DeathCause.clear();
}

void GameManager::SetPlayerFrozen(bool frozen)
{
    if (Ordvane::Player* p = CurrentPlayer.get()) {
        // The view lock follows the flag both ways, while the move input is zeroed on freezing
        // alone, so that a direction held at that moment does not keep the player walking.
        p->ViewLocked.Set(frozen);
        if (frozen)
            p->MoveInput.Set(Platform::Vector2(0.f));
    }
}

void GameManager::Start()
{
    if (m_Duplicate)
        return;
    // A scene built in code (tests) sends no scene-loaded notification: attach here instead.
    if (!CurrentPlayer || !CurrentInterface)
        OnSceneLoaded();
    sliderDoorAccessCardCount = doorKeyCount = specialKeyCount = 0;
    interactionItemName.clear();
    _instance = this;
    uiManager = CurrentInterface ? CurrentInterface.get() : Platform::FindObjectOfType<UIManager>(true);
    // Has to come before SetHudVisible below, which switches this camera off for the story and can
    // do so only once the reference is filled.
    if (!mainCamera && CurrentPlayer)
        mainCamera = CurrentPlayer->GetComponentInChildren<Platform::Camera>(true);

    SetHudVisible(false);
    // Set before the coroutine starts and before SkipIntro can run, since both SkipIntro and
    // StartGame refuse to act in any other state.
    m_State = FlowState::Story;
    SetPlayerFrozen(true);
    // The name is the handle by which SkipIntro and StartGame stop the coroutine, so the three
    // strings must agree.
    StartCoroutine("StartStory", StartStory());
    SetActive(Scene1Text.get(), false);
    SetActive(Scene2Text.get(), false);
    SetActive(scene1.get(), true);
    SetActive(scene2.get(), false);
    // Kept last: skipping runs StartGame at once, which hides the story scenes and shows the HUD,
    // and the setup lines above would undo that if they came after it.
    if (GameOptions::Current().skipIntro)
        SkipIntro();
}

// Helpers -------------------------------------------------------------------------------------

void GameManager::SetActive(Platform::GameObject* go, bool active)
{
    if (go)
        go->SetActive(active);
}

// Switches the Canvas component and leaves the object itself active, unlike SetActive. A null
// object or one without a Canvas is passed over.
void GameManager::SetCanvasEnabled(Platform::GameObject* canvasObject, bool enabled)
{
    if (!canvasObject)
        return;
    if (auto* canvas = canvasObject->GetComponent<Platform::Canvas>())
        canvas->setEnabled(enabled);
}

void GameManager::SetHudVisible(bool visible)
{
    SetCanvasEnabled(hudCanvas.get(), visible);
    SetCanvasEnabled(joySktickCanvas.get(), visible);
    SetActive(hudMain.get(), visible);
    if (mainCamera)
        mainCamera->setEnabled(visible);
    // The first-person view (hands and the held item) is drawn by its own camera over whatever
    // the world camera shows: the story and end screens must not show the hands.
    for (EquipmentManager* equipment : Platform::FindObjectsOfType<EquipmentManager>(true))
        if (Platform::Camera* view = equipment->ViewCamera())
            view->setEnabled(visible);
}

// True clears the view and false covers it. Without a fader the call does nothing, and the flow
// goes on because no caller waits for the fade.
void GameManager::FadeScreen(bool in)
{
    if (!screenFader)
        return;
    if (auto* fader = screenFader->GetComponentInChildren<ScreenFader>(true)) {
        if (in)
            fader->FadeInScreen();
        else
            fader->FadeOutScreen();
    }
}

// Story and days ------------------------------------------------------------------------------

Platform::Routine GameManager::StartStory()
{
    // Timeline in seconds from the start: first text at 2, cover at 5, scenes swapped and
    // uncovered at 7, second text at 8, cover at 10, text hidden at 11, uncovered and game started
    // at 12.
    co_await Platform::WaitForSeconds(2.f);
    SetActive(Scene1Text.get(), true);
    co_await Platform::WaitForSeconds(3.f);
    FadeScreen(false);
    SetActive(Scene1Text.get(), false);
    // Gives the cover two seconds to close before the scenes are swapped, so the change happens
    // behind it.
    co_await Platform::WaitForSeconds(2.f);
    SetActive(scene1.get(), false);
    SetActive(scene2.get(), true);
    FadeScreen(true);
    co_await Platform::WaitForSeconds(1.f);
    SetActive(Scene2Text.get(), true);
    co_await Platform::WaitForSeconds(2.f);
    FadeScreen(false);
    co_await Platform::WaitForSeconds(1.f);
    SetActive(Scene2Text.get(), false);
    co_await Platform::WaitForSeconds(1.f);
    FadeScreen(true);
    // Stays the last statement, because StartGame stops the coroutine it is being called from.
    StartGame();
}

void GameManager::SkipIntro()
{
    if (m_State != FlowState::Story)
        return;
    // The skip may arrive while the story has the screen covered, for instance between seconds 5
    // and 7. The coroutine that would have uncovered it is about to stop, so it is done here.
    FadeScreen(true);
    StopCoroutine("StartStory");
    StartGame();
}

void GameManager::StartGame()
{
    // Only the story (or its skip) starts the game; a second call would add a second day 1.
    if (m_State != FlowState::Story)
        return;
    // Changed before anything else, so a further call made while the steps below run is turned
    // away by the check above.
    m_State = FlowState::Playing;
    SetPlayerFrozen(false);
    // Needed when StartGame is called directly through its registered name: a coroutine left
    // running would go on switching the story scenes and fades during play.
    StopCoroutine("StartStory");
    if (uiManager)
        uiManager->HideSkipIntro();
    SetHudVisible(true);
    SetActive(Scene1Text.get(), false);
    SetActive(Scene2Text.get(), false);
    SetActive(scene1.get(), false);
    SetActive(scene2.get(), false);
    // Takes dayCount from 0 to 1, so the first banner reads "Day 1".
    ShowCurrentDay();
}

void GameManager::ShowCurrentDay()
{
    if (IsGameFinished())
        return;
    // Showing a day is also what begins it: each call moves the count on, so this must not be used
    // just to repaint the banner. The last-day line appears from 3 upwards, hence also on a bought
    // day 4.
    ++dayCount;
    if (UIManager* ui = uiManager.get())
        ui->ShowDayBanner("Day " + std::to_string(dayCount) + (dayCount >= 3 ? "\nLAST DAY" : ""));
    AdController::LogAnalyticsEvent("Day_" + std::to_string(dayCount) + "_Logged");
    // Drops the hide still pending from an earlier banner. If one came up at second 0 and the next
    // at second 2, the old timer would take the new one down at second 3 instead of 5.
    CancelInvoke("HideDay");
    Invoke("HideDay", 3.f);
}

void GameManager::HideDay()
{
    if (UIManager* ui = uiManager.get())
        ui->HideDayBanner();
}

// Spawn and the end of a day ------------------------------------------------------------------

bool GameManager::SetPlayerPosition()
{
    // While the offer is open a repeated call neither moves the player nor raises the offer again;
    // false tells the caller to leave the player dead.
    if (IsGameFinished() || m_State == FlowState::ExtraDayOffer)
        return false;
    // The move comes before the day is decided, so it also covers a death that leads to the offer.
    // The player then already waits at the spawn point, and WatchVideoSuccess can revive without
    // moving anything.
    if (CurrentPlayer) {
        Platform::Transform* t = CurrentPlayer->transform();
        t->setPosition(GetSpawnPoint());
        t->setRotation(GetSpawnRotation());
        // The touch look writes its yaw over the body's rotation every frame: restart it from the
        // spawn heading so the spawn rotation holds.
        for (RotationController* look : CurrentPlayer->GetComponentsInChildren<RotationController>(true)) {
            // Without an ObjectToRotate the look component turns the object it sits on, so that
            // object's rotation is the one to restart from.
            Platform::GameObject* target = look->ObjectToRotate ? look->ObjectToRotate.get() : look->gameObject();
            look->originalRotation = target->transform()->localRotation();
            if (target == CurrentPlayer->gameObject())
                look->originalRotation = t->localRotation();
            // Clears the yaw gathered so far. Left in place, it would be added to the new starting
            // rotation and turn the player away from the spawn heading.
            look->rotationX = look->rotationXtemp = 0.f;
        }
    }
    // A death before play began (nothing should hurt the player then) costs no day: day 1 is
    // still to come from the story.
    if (m_State == FlowState::Story)
        return true;
    // A death on day 2 begins day 3 and returns true. With dayCount at 3 or more the offer follows
    // instead, which includes a death on a bought day.
    if (dayCount < 3) {
        ShowCurrentDay();
        return true;
    }
    Log::Message("Gameover, now show end screen");
    // This state is what lets WatchVideoSuccess act, and it blocks further spawns until the offer
    // is answered.
    m_State = FlowState::ExtraDayOffer;
    if (uiManager)
        uiManager->ShowExtraDayOffer(true);
    return false;
}

Platform::Vector3 GameManager::GetSpawnPoint()
{
    const Platform::Vector3 current = CurrentPlayer ? CurrentPlayer->transform()->position() : Platform::Vector3(0.f);
    auto* points = Platform::FindObjectOfType<PlayerSpawnPoints>();
    if (!points)
        return current;
    const Platform::Vector3 p = points->GetRandomSpawnPoint();
    // A point within 0.00001 of the origin is read as "no spawn point" and the player stays put.
    // (0, 0, 0) is rejected, while (0.001, 0, 0) has a squared length of 0.000001 and is used. A
    // real spawn point therefore cannot lie exactly on the origin.
    return glm::length2(p) < 1e-10f ? current : p;
}

Platform::Quaternion GameManager::GetSpawnRotation()
{
    if (auto* points = Platform::FindObjectOfType<PlayerSpawnPoints>())
        return points->GetRandomRotation();
    // Without spawn points the player keeps its heading; without a player as well, the result is
    // the identity rotation, written w first.
    return CurrentPlayer ? CurrentPlayer->transform()->rotation() : Platform::Quaternion(1.f, 0.f, 0.f, 0.f);
}

void GameManager::WatchVideoSuccess()
{
    // A reward reported twice, or after the offer was declined, must not add a day.
    if (m_State != FlowState::ExtraDayOffer)
        return;
    // Has to leave the offer state before play resumes, or SetPlayerPosition would refuse the next
    // death and the player would stay dead.
    m_State = FlowState::Playing;
    if (uiManager)
        uiManager->ShowExtraDayOffer(false);
    ShowCurrentDay();
    if (CurrentPlayer)
        if (auto* death = CurrentPlayer->GetComponentInChildren<PlayerDeath>(true))
            death->Revive();
}

void GameManager::CloseWatchVideo()
{
    // Any unfinished state is accepted, not just the offer, so a call during play ends the game
    // too.
    if (IsGameFinished())
        return;
    m_State = FlowState::GameOver;
    UIManager* ui = uiManager.get();
    if (ui)
        ui->ShowGameOver();
    if (AdController* ads = AdController::instance())
        ads->CheckRateGame();
    if (ui)
        ui->ShowExtraDayOffer(false);
    // Turns off the main camera and the first-person view along with the HUD, so neither draws
    // over the game-over scene enabled next.
    SetHudVisible(false);
    SetActive(gameOverScene.get(), true);
    // The dead player's fader still covers the view: clear it onto the game-over backdrop.
    FadeScreen(true);
}

void GameManager::ShowGameWin()
{
    // Logged for every entry into the exit (the motor's tests count entries by it); the win
    // itself, its screen and its analytics event happen once.
    Log::Message("Game won");
    if (IsGameFinished())
        return;
    // Set first, so that entering the exit again stops at the check above, and so that a death
    // after the win starts no new day.
    m_State = FlowState::Won;
    if (uiManager)
        uiManager->ShowGameWin();
    AdController::LogAnalyticsEvent("GameWin_Logged");
    SetHudVisible(false);
    SetActive(scene1.get(), true);
}

// Interaction ---------------------------------------------------------------------------------

void GameManager::Dispatch(const char* name)
{
    // Compares with the name as it stands now, not as it was when the button was pressed, so a
    // handler that has renamed the item changes which of the later calls match.
    if (interactionItemName != name)
        return;
    if (auto it = Handlers().find(name); it != Handlers().end() && it->second) {
        // The handler may receive a null item and has to check for it. It replaces the default
        // target completely; the two do not both run.
        it->second(*this, currentItem.get());
        return;
    }
    auto target = DefaultTargets().find(name);
    if (target == DefaultTargets().end())
        return;
    // The warning covers three cases: no item, no component of that type on the objects searched,
    // and a CallMethod that returned false.
    if (!currentItem || !CallOnType(currentItem.get(), target->second))
        Log::Warningf("GameManager: nothing handles '{}' (no {}.{} on the object)", name, target->second.type,
            target->second.method);
}

void GameManager::CheckInteraction()
{
    // uiManager is filled in Start; the fallback serves a call made before that, or after the
    // stored interface was destroyed.
    UIManager* ui = uiManager ? uiManager.get() : UIManager::instance();
    for (const char* drawer : {"Drawer1", "Drawer2", "Drawer3"})
        if (interactionItemName == drawer) {
            Dispatch(drawer);
            // Read after Dispatch on purpose, so the prompt shows the name the drawer left behind
            // and not the one that was pressed.
            if (ui)
                ui->SetInteractionText(interactionItemName);
        }
    if (interactionItemName == "Door_Slider") {
        Dispatch("Door_Slider");
        if (ui)
            ui->SetInteractionText(interactionItemName);
    }
    Dispatch("DoorNormal");
    if (interactionItemName == "AccessCard") {
        ++sliderDoorAccessCardCount;
        // The card is hidden, not destroyed, and a missing item still counts. The two key branches
        // below treat their items the same way.
        if (currentItem)
            currentItem->SetActive(false);
    }
    Log::Message("name " + interactionItemName);
    Dispatch("Chest_Main");
    Dispatch("Chest_Gold");
    Dispatch("chestBoxNumber");
    Dispatch("MainDoor");
    if (interactionItemName == "SpecialKey") {
        ++specialKeyCount;
        if (currentItem)
            currentItem->SetActive(false);
        if (ui)
            ui->SetKey(specialKeyCount - 1);
    }
    if (interactionItemName == "DoorKey") {
        AddDoorKeys(1);
        if (ui)
            ui->ShowDoorKeyCount(doorKeyCount);
        if (currentItem)
            currentItem->SetActive(false);
    }
}

void GameManager::CollectNumber()
{
    // Writes just the digit the count points at: with a count of 2 it shows secondNumber in place
    // 2 and leaves place 1 untouched. The count and the number must be set before the call; a
    // count of 0 or above 3 writes nothing.
    UIManager* ui = uiManager ? uiManager.get() : UIManager::instance();
    if (!ui)
        return;
    if (collectedNumberCount == 1)
        ui->ShowDigit(1, firstNumber);
    else if (collectedNumberCount == 2)
        ui->ShowDigit(2, secondNumber);
    else if (collectedNumberCount == 3)
        ui->ShowDigit(3, thirdNumber);
}

void GameManager::Ineteract()
{
    // Passes on the released state as well as the pressed one, so a call after the button goes up
    // ends the request.
    if (CurrentPlayer)
        CurrentPlayer->WantsToInteract.Set(Platform::Input::GetButton("Interact"));
}

void GameManager::ResetAllValues()
{
    // Clears the card and key counters and the pending interaction; the day, the deaths and the
    // collected digits keep their values.
    sliderDoorAccessCardCount = doorKeyCount = specialKeyCount = 0;
    interactionItemName.clear();
}

void GameManager::Quit() { Platform::Engine::Quit(); }

void GameManager::ToggleMap()
{
    if (!mapObject)
        return;
    // Taken from the map object's own flag, so the map, its button and the canvases follow one
    // source. The main camera and hudMain are left alone, unlike in SetHudVisible.
    const bool show = !mapObject->activeSelf();
    mapObject->SetActive(show);
    if (mapCloseBtn)
        mapCloseBtn->SetActive(show);
    SetCanvasEnabled(hudCanvas.get(), !show);
    SetCanvasEnabled(joySktickCanvas.get(), !show);
}

// Run report ----------------------------------------------------------------------------------

void GameManager::RegisterReportFields()
{
    using nlohmann::json;
    using Platform::RunReport;
    // Wraps a reader so that the manager is looked up when the report is read. The fields
    // therefore follow a scene reload to the new manager, and give a null value while there is
    // none.
    auto flow = [](auto read) {
        return [read]() -> json {
            GameManager* gm = GameManager::_instance.get();
            return gm ? json(read(*gm)) : json();
        };
    };
    // The same for the player, with a search of the scene when there is no manager or it has not
    // found a player yet.
    auto player = [](auto read) {
        return [read]() -> json {
            GameManager* gm = GameManager::_instance.get();
            Ordvane::Player* p = gm && gm->CurrentPlayer ? gm->CurrentPlayer.get() : Platform::FindObjectOfType<Ordvane::Player>();
            return p ? json(read(*p)) : json();
        };
    };
    RunReport::SetGameField("day", flow([](GameManager& g) { return g.dayCount; }));
    RunReport::SetGameField("deaths", flow([](GameManager& g) { return g.m_Deaths; }));
    RunReport::SetGameField("flow", flow([](GameManager& g) {
        // Indexed by the numeric value of FlowState, so the order must match the enum; a new state
        // needs its name at the same position, or the lookup runs past the end.
        static constexpr const char* names[] = {"story", "playing", "extra_day_offer", "game_over", "won"};
        return std::string(names[static_cast<int>(g.m_State)]);
    }));
    RunReport::SetGameField("won", flow([](GameManager& g) { return g.m_State == FlowState::Won; }));
    RunReport::SetGameField("game_over", flow([](GameManager& g) { return g.m_State == FlowState::GameOver; }));
    RunReport::SetGameField("door_keys", flow([](GameManager& g) { return g.doorKeyCount; }));
    RunReport::SetGameField("access_cards", flow([](GameManager& g) { return g.sliderDoorAccessCardCount; }));
    RunReport::SetGameField("special_keys", flow([](GameManager& g) { return g.specialKeyCount; }));
    RunReport::SetGameField("digits_collected", flow([](GameManager& g) { return g.collectedNumberCount; }));
    RunReport::SetGameField("health", player([](Ordvane::Player& p) { return p.Health.Get(); }));
    RunReport::SetGameField("stamina", player([](Ordvane::Player& p) { return p.Stamina.Get(); }));
    RunReport::SetGameField("paused", player([](Ordvane::Player& p) { return p.Pause.Active(); }));
    // What the player carries, by container: [{"item": name, "count": n}, ...].
    RunReport::SetGameField("inventory", player([](Ordvane::Player& p) {
        json out = json::object();
        if (Ordvane::Inventory* inv = p.Inventory())
            for (const auto& container : inv->Containers()) {
                // An empty container is still reported, as an empty list, so a reader can tell it
                // from one that does not exist.
                json items = json::array();
                for (int i = 0; i < container->Count(); ++i)
                    if (const ItemSlot* slot = container->Slot(i); slot && slot->HasItem())
                        items.push_back({{"item", slot->Item()->Name()}, {"count", slot->Item()->CurrentStackSize()}});
                out[container->Name()] = std::move(items);
            }
        return out;
    }));
    RunReport::SetGameField("equipped", player([](Ordvane::Player& p) {
        return p.EquippedItem.Get() ? json(p.EquippedItem.Get()->Name()) : json();
    }));
    // Rounds in the held weapon's magazine (its "Ammo" property); left out without one.
    RunReport::SetGameField("equipped_ammo", player([](Ordvane::Player& p) {
        const auto& item = p.EquippedItem.Get();
        const ItemProperty::Value* ammo = item ? item->GetProperty("Ammo") : nullptr;
        return ammo ? json(static_cast<int>(ammo->Val().Current())) : json();
    }));
    // Units of healing the player carries (medkits and bandages); left out without a heals manager.
    RunReport::SetGameField("heals_left", player([](Ordvane::Player& p) {
        auto* heals = p.GetComponentInChildren<Ordvane::HealsManager>(true);
        return heals ? json(heals->HealsLeft()) : json();
    }));
    // Whether the held flashlight's beam shines; left out when no flashlight is held.
    RunReport::SetGameField("flashlight_on", player([](Ordvane::Player& p) {
        // The cast gives null both for empty hands and for any other kind of equipment, so one
        // test covers the two.
        auto* flashlight = dynamic_cast<Ordvane::Flashlight*>(p.ActiveEquipmentItem.Get().get());
        return flashlight ? json(flashlight->IsLit()) : json();
    }));
    // Items lying in the world, by name: active pickups within 60 m of the origin and above
    // y = -2 (the house and its grounds); anything else counts as lost.
    RunReport::SetGameField("world_items", [] {
        json out = json::object();
        for (ItemPickup* pickup : Platform::FindObjectsOfType<ItemPickup>()) {
            const Platform::Vector3 at = pickup->transform()->position();
            // The radius is measured on the ground plane with squared lengths. A pickup at x 30, z
            // 40 gives 2500, under 3600, and is home; one at x 60, z 0 gives exactly 3600 and is
            // lost, as is one at a height of exactly -2.
            const bool home = at.y > -2.f && glm::length2(Platform::Vector2(at.x, at.z)) < 60.f * 60.f;
            const std::string name = pickup->ItemInstance() ? pickup->ItemInstance()->Name() : std::string("?");
            const std::string key = home ? name : "lost";
            // A name not seen before starts from 0, so its first pickup gives 1. Strays share the
            // one "lost" key, and their own names are dropped.
            out[key] = out.value(key, 0) + 1;
        }
        return out;
    });
    RunReport::SetGameField("position", player([](Ordvane::Player& p) {
        const Platform::Vector3 v = p.transform()->position();
        return std::vector<float>{v.x, v.y, v.z};
    }));
}

} // namespace Ordvane
