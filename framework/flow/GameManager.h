#pragma once
// The game flow of the gameplay scene: the opening story, the days (one life each; day 3 is the
// last unless a rewarded video buys one more), the spawn after each death, the extra-day offer,
// game over and the win, and the game's interaction state (key, card and digit counters and
// the object in front of the player).
//
// During the story the player is frozen and cannot be hurt (PlayerVitals asks State()); a death
// that still happens then begins no day. Each death is told on the captions line with its cause.
//
// Flow: Story -> Playing (day N) -> death -> respawn delay (PlayerDeath) -> SetPlayerPosition:
// day N+1 while N < 3, else the offer (the player stays dead behind it) -> WatchVideoSuccess
// (one more day, the player revives) or CloseWatchVideo (game over). Game over and the win are
// final: later deaths, spawns, day banners, offers and wins are ignored until the scene reloads.
//
// Interactions: CheckInteraction dispatches on interactionItemName in this order (every test is
// made, so a handler that renames the item affects the tests after it):
//   "Drawer1" "Drawer2" "Drawer3" "Door_Slider" "DoorNormal" "AccessCard" "Chest_Main"
//   "Chest_Gold" "chestBoxNumber" "MainDoor" "SpecialKey" "DoorKey".
// The counters ("AccessCard", "SpecialKey", "DoorKey") are handled here. For the others, a
// handler registered with RegisterInteraction(name, fn) runs if there is one; otherwise the
// registered method of a component on currentItem is called by name (CallMethod):
//   "DrawerN"        -> ChestOfDrwers.ToggleDrawerN, on currentItem or its parents
//   "Door_Slider"    -> DoorSlider.OpenDoor        "DoorNormal" -> DoorNormal.OpenDoor
//   "Chest_Main"     -> ChestBox.OpenChest         "Chest_Gold" -> ChestBoxNormal.OpenChest
//   "chestBoxNumber" -> ChestBox.CollectNumber     "MainDoor"   -> MainDoor.OpenDoor
// so door and chest scripts plug in by registering those methods (t.Method("OpenDoor", ...)),
// or by registering a handler when they need more. After a drawer or the sliding door the
// prompt shows interactionItemName (a door that opened clears it).
#include "framework/core/GameFlow.h"
#include "framework/core/Singleton.h"

#include <functional>
#include <string>

namespace Platform {
class Camera;
}

namespace Ordvane {

class Player;
class UIManager;

class GameManager : public Singleton<GameManager>, public GameFlow {
    HH_COMPONENT(GameManager)
public:
    enum class FlowState { Story, Playing, ExtraDayOffer, GameOver, Won };

    // Installs the lookup behind GameFlow::Current() (before any Awake, as Instance() finds a
    // manager by type before it has woken).
    GameManager();

    // Set in Awake; null once its scene is gone. Instance() prefers it, else finds one by type.
    static inline Platform::Ref<GameManager> _instance;
    static GameManager* Instance();

    // What the interact button does for one interaction name; `item` is currentItem (may be
    // null). Registration outlives scenes; register once (static initialiser or Awake).
    using InteractionHandler = std::function<void(GameManager& flow, Platform::GameObject* item)>;
    static void RegisterInteraction(const std::string& name, InteractionHandler handler);
    static void UnregisterInteraction(const std::string& name);

    // Story and days ---------------------------------------------------------------------------
    Platform::Routine StartStory();
    // During the story only: fade in, stop the story, StartGame().
    void SkipIntro() override;
    // Once, from the story: turns the HUD and the main camera on and shows day 1.
    void StartGame();
    // Bound to an interface control; does nothing.
    void StartGame(int index) override { (void)index; }
    void ShowCurrentDay();
    void HideDay();

    // After a death and the respawn delay: moves the player to a spawn point, then begins the
    // next day (true: revive now) or shows the extra-day offer (false: stay dead until
    // WatchVideoSuccess). False without effect once the game has ended.
    bool SetPlayerPosition() override;
    Platform::Vector3 GetSpawnPoint();
    Platform::Quaternion GetSpawnRotation();
    // The rewarded video was watched: hides the offer, shows the next day, revives the player.
    void WatchVideoSuccess() override;
    // The offer was declined: game over.
    void CloseWatchVideo() override;
    // The player entered "gameWinTrigger": the win screen, once.
    void ShowGameWin() override;

    // Interaction ------------------------------------------------------------------------------
    void CheckInteraction() override;
    // Writes the digits collected so far into the interface's digit texts.
    void CollectNumber();
    // WantsToInteract from the input button "Interact".
    void Ineteract();
    void ResetAllValues();
    void Quit() override;
    // The map and its close button on or off, the HUD and joystick canvases the other way.
    void ToggleMap() override;
    bool IsMapShown() const override { return mapObject && mapObject->activeSelf(); }
    int AddDoorKeys(int num) override { return doorKeyCount += num; }
    int SpecialKeyCount() const override { return specialKeyCount; }

    // What ended the coming death, told to the player when it happens ("The ghost caught you").
    // Set by whatever deals the blow just before it; cleared by the death it explains.
    void SetDeathCause(std::string cause) { m_DeathCause = std::move(cause); }
    // Deaths this run (each ended a day or the run).
    int Deaths() const { return m_Deaths; }

    FlowState State() const { return m_State; }
    bool IsGameFinished() const override { return m_State == FlowState::GameOver || m_State == FlowState::Won; }
    bool InStory() const override { return m_State == FlowState::Story; }
    bool IsWaitingForExtraDay() const { return m_State == FlowState::ExtraDayOffer; }

    // Scene references and state (the game's own camel-case names).
    Platform::Ref<Ordvane::Player> CurrentPlayer;   // found on every scene load
    Platform::Ref<UIManager> CurrentInterface;     // found on every scene load
    Platform::Ref<UIManager> uiManager;            // found before the first frame
    int dayCount = 0;                              // 0 before day 1 is shown
    Platform::Ref<Platform::GameObject> screenFader;
    Platform::Ref<Platform::GameObject> hudCanvas, joySktickCanvas, hudMain;
    Platform::Ref<Platform::Camera> mainCamera;    // null: the camera under the player
    Platform::Ref<Platform::GameObject> scene1, scene2, Scene1Text, Scene2Text;
    Platform::Ref<Platform::GameObject> gameOverScene, gameWinScene; // the win reuses scene1
    Platform::Ref<Platform::GameObject> mapObject, mapCloseBtn;
    int sliderDoorAccessCardCount = 0, doorKeyCount = 0, specialKeyCount = 0, collectedNumberCount = 0;
    int firstNumber = 0, secondNumber = 0, thirdNumber = 0;
    std::string interactionItemName;
    Platform::Ref<Platform::GameObject> currentItem;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    // The scene-loaded hook: finds the player and the interface and attaches them.
    void OnSceneLoaded();

private:
    void SetCanvasEnabled(Platform::GameObject* canvasObject, bool enabled);
    void SetActive(Platform::GameObject* go, bool active);
    // The player stands still (no move, jump or use) while the opening story plays.
    void SetPlayerFrozen(bool frozen);
    void On_PlayerDeath();
    void SetHudVisible(bool visible);
    void FadeScreen(bool in);
    void Dispatch(const char* name);
    static void RegisterReportFields();

    FlowState m_State = FlowState::Story;
    bool m_Duplicate = false;
    std::string m_DeathCause;
    int m_Deaths = 0;
    Platform::Ref<Ordvane::Player> m_DeathListened; // the player whose Death we listen to
};

} // namespace Ordvane
