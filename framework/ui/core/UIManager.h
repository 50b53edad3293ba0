#pragma once
// The interface manager of the gameplay scene. It binds the HUD to the player (AttachToPlayer:
// every UserInterfaceBehaviour below it gets OnAttachment, then every one OnPostAttachment), holds
// the game's own screen elements (day banner, extra-day offer, end screens, key icons, code
// digits, interaction line, help page) for the game flow and the door and chest scripts, and is
// the target of the on-screen buttons (the handlers below, bound by name in scene data).
//
// The game flow sits above this manager: it shows and hides those elements through the display
// operations below, and the manager reaches the flow only through GameFlow::Current() (the
// interact, skip, extra-day, map and key requests), never through the flow's fields.
//
// Lay-out: the manager sits on a plain root object; the HUD canvas (m_Canvas), the joystick
// canvas, the fader, the banners, the end screens and the pause menu are separate canvases
// below it, so the game flow can switch the HUD and joystick canvases off while the others show.
#include "framework/events/Activity.h"
#include "framework/events/Message.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform {
class Canvas;
class Text;
} // namespace Platform

namespace Ordvane {

class GameFlow;
class Player;
class PlayerInput_PC;
class UserInterfaceBehaviour;

class UIManager : public Platform::Behaviour {
    HH_COMPONENT(UIManager)
public:
    // Set before this manager's first frame; a later scene's manager replaces it. Null once the
    // manager's scene is gone.
    static UIManager* instance() { return s_Instance.get(); }

    Activity ItemWheel;     // open state of the item wheel
    Message<> PointerDown;  // sent by SendCurrentWeaponToChoose

    Platform::Canvas* Canvas() const { return m_Canvas.get(); }
    Ordvane::Player* Player() const { return m_Player.get(); }
    PlayerInput_PC* PlayerInput() const { return m_PlayerInput.get(); }
    const std::vector<Platform::Ref<UserInterfaceBehaviour>>& UIBehaviours() const { return m_UIBehaviours; }

    // Attachment: activates the HUD canvas, collects the HUD components on the first call
    // (inactive ones included; later calls reuse that array), sets Player, then runs both passes.
    void AttachToPlayer(Ordvane::Player* player);

    // Display operations ---------------------------------------------------------------------
    void SetInteractionText(const std::string& text);
    // Asks the game flow to add `num` (may be negative) door keys and shows the new count.
    void UpdateDoorKeyCount(int num);
    void ShowDoorKeyCount(int count);
    // Shows the icon of the newest special key (SetKey of the flow's special key count - 1).
    void UpdateSpecialKeyCount();
    // The day banner: shown with `text` (the fadeIn trigger), or faded out.
    void ShowDayBanner(const std::string& text);
    void HideDayBanner();
    void ShowExtraDayOffer(bool shown);
    void ShowGameOver();
    void ShowGameWin();
    void HideSkipIntro();
    // Writes a collected code digit into its text; `index` 1..3, others ignored.
    void ShowDigit(int index, int value);
    // Shows keys[keyNum], scaling up and back and flying in from keysTweenPose. Out of range:
    // a warning, nothing shown.
    void SetKey(int keyNum);
    // The rewarded video was watched: with rewardType "Continue" the game flow gets its extra
    // day (once) and rewardType is cleared; otherwise nothing.
    void CallBackVideo();

    // Button handlers ------------------------------------------------------------------------
    void Ineteract();
    void StartFire();
    void DisableClick();
    void StartFireContinues();
    void StopFire();
    void ShootAxis();
    void Jump();
    void Drop();
    void CanSprint();
    void StopCanSprint();
    void Crouch();
    void ChangeFirMode();
    void Reload();
    void CheckZoom();
    void CheckHeal();
    void ChangeArm();
    void ChangeWeapon(float weaponValue);
    void ShowInventoryWheel();
    // Opens the item wheel, or closes it (equipping what it picked): tries the ItemWheel activity.
    void ToggleItemWheel();
    void SendCurrentWeaponToChoose();
    void ShowMap();
    // Help freezes the game while open (together with the pause menu: see TimeFreeze).
    void ShowHelp();
    void HideHelp();
    void SkipIntro();
    void WatchVideoSuccess();
    void CloseWatchVideoPanel();
    void ResetGame();
    void Home();

    // How Home reaches the menu; the game installs "through the loading screen". Without one,
    // Home loads "MainMenu" directly.
    static void SetHomeHandler(std::function<void()> handler) { s_HomeHandler = std::move(handler); }

    // Elements placed by the scene data; the game's scripts and tests read them.
    Platform::Ref<Platform::Text> interactionText;
    Platform::Ref<Platform::Text> firstNumberTxt, secondNumberTxt, thirdNumberTxt;
    Platform::Ref<Platform::GameObject> skipIntrobtn;
    std::vector<Platform::Ref<Platform::GameObject>> keys;
    Platform::Ref<Platform::GameObject> keysTweenPose;
    Platform::Ref<Platform::Text> doorKeyCountTxt;
    Platform::Ref<Platform::GameObject> dayPanel; // animator triggers "fadeIn", "fadeOut"
    Platform::Ref<Platform::Text> currentDayTxt;
    Platform::Ref<Platform::GameObject> addDayPanel;
    Platform::Ref<Platform::GameObject> gameoverPanel, gameWinPanel;
    Platform::Ref<Platform::GameObject> helpPage;
    std::string rewardType; // "Continue" while a rewarded video for the extra day runs, else ""
    bool ShowWheel = false;
    bool press = false;     // "UseEquipment" held when the manager started

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:

    Platform::Ref<Platform::Canvas> m_Canvas;
    Platform::KeyCode m_ItemWheelKey = Platform::KeyCode::Q; // no operation reads it
    std::vector<Platform::Ref<UserInterfaceBehaviour>> m_UIBehaviours;
    bool m_Collected = false;
    Platform::Ref<Ordvane::Player> m_Player;
    Platform::Ref<PlayerInput_PC> m_PlayerInput;

    static inline Platform::Ref<UIManager> s_Instance;
    static inline std::function<void()> s_HomeHandler;
};

} // namespace Ordvane
