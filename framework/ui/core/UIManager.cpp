/*
 * Passes requests between the screen, the player and the game flow. AttachToPlayer supplies the
 * player and runs the attachment passes; until then Update does nothing and the handlers that need
 * a player skip that work. Button handlers set flags on the input component, try activities on the
 * player or call the current GameFlow, while the display operations write to scene elements and
 * skip those that are not assigned. The help page also holds TimeFreeze, and a rewarded video is
 * tracked through rewardType from WatchVideoSuccess to CallBackVideo.
 */
#include "framework/ui/core/UIManager.h"

#include "framework/core/AdController.h"
#include "framework/core/GameFlow.h"
#include "framework/core/Player.h"
#include "framework/player/PlayerInput_PC.h"
#include "framework/ui/core/TimeFreeze.h"
#include "framework/ui/core/UserInterfaceBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Find.h"
#include "platform/scene/Scene.h"
#include "platform/tweening/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Ordvane {

using Platform::Log;

HH_REGISTER_COMPONENT(UIManager, Platform::Behaviour)
void UIManager::RegisterType(Platform::TypeBuilder<UIManager>& t)
{
    t.Field("m_Canvas", &UIManager::m_Canvas);
    t.Field("m_ItemWheelKey", &UIManager::m_ItemWheelKey);
    t.Field("interactionText", &UIManager::interactionText);
    t.Field("firstNumberTxt", &UIManager::firstNumberTxt);
    t.Field("secondNumberTxt", &UIManager::secondNumberTxt);
    t.Field("thirdNumberTxt", &UIManager::thirdNumberTxt);
    t.Field("skipIntrobtn", &UIManager::skipIntrobtn);
    t.Field("keys", &UIManager::keys);
    t.Field("keysTweenPose", &UIManager::keysTweenPose);
    t.Field("doorKeyCountTxt", &UIManager::doorKeyCountTxt);
    t.Field("dayPanel", &UIManager::dayPanel);
    t.Field("currentDayTxt", &UIManager::currentDayTxt);
    t.Field("addDayPanel", &UIManager::addDayPanel);
    t.Field("gameoverPanel", &UIManager::gameoverPanel);
    t.Field("gameWinPanel", &UIManager::gameWinPanel);
    t.Field("helpPage", &UIManager::helpPage);

    // Scene data binds buttons to these strings, so the spelling has to stay as it is, even where
    // it looks odd; a renamed entry would leave its button without a handler.
    t.Method("Ineteract", &UIManager::Ineteract);
    t.Method("StartFire", &UIManager::StartFire);
    t.Method("DisableClick", &UIManager::DisableClick);
    t.Method("StartFireContinues", &UIManager::StartFireContinues);
    t.Method("StopFire", &UIManager::StopFire);
    t.Method("ShootAxis", &UIManager::ShootAxis);
    t.Method("Jump", &UIManager::Jump);
    t.Method("Drop", &UIManager::Drop);
    t.Method("CanSprint", &UIManager::CanSprint);
    t.Method("StopCanSprint", &UIManager::StopCanSprint);
    t.Method("Crouch", &UIManager::Crouch);
    t.Method("ChangeFirMode", &UIManager::ChangeFirMode);
    t.Method("Reload", &UIManager::Reload);
    t.Method("CheckZoom", &UIManager::CheckZoom);
    t.Method("CheckHeal", &UIManager::CheckHeal);
    t.Method("ChangeArm", &UIManager::ChangeArm);
    // Buttons take no argument: one handler per scroll direction.
    t.Method("ChangeWeaponNext", [](UIManager& m) { m.ChangeWeapon(1.f); });
    t.Method("ChangeWeaponPrevious", [](UIManager& m) { m.ChangeWeapon(-1.f); });
    t.Method("ShowInventoryWheel", &UIManager::ShowInventoryWheel);
    t.Method("ToggleItemWheel", &UIManager::ToggleItemWheel);
    t.Method("SendCurrentWeaponToChoose", &UIManager::SendCurrentWeaponToChoose);
    t.Method("ShowMap", &UIManager::ShowMap);
    t.Method("ShowHelp", &UIManager::ShowHelp);
    t.Method("HideHelp", &UIManager::HideHelp);
    t.Method("SkipIntro", &UIManager::SkipIntro);
    t.Method("WatchVideoSuccess", &UIManager::WatchVideoSuccess);
    t.Method("CloseWatchVideoPanel", &UIManager::CloseWatchVideoPanel);
    t.Method("ResetGame", &UIManager::ResetGame);
    t.Method("Home", &UIManager::Home);
    t.Method("CallBackVideo", &UIManager::CallBackVideo);
}

void UIManager::Awake() { s_Instance = this; }

void UIManager::Start()
{
    s_Instance = this;
    // A reference from AttachToPlayer is kept if it came first; otherwise the whole scene is
    // searched. AttachToPlayer in turn searches below the player if this finds nothing.
    if (!m_PlayerInput)
        m_PlayerInput = Platform::FindObjectOfType<PlayerInput_PC>();
    press = Platform::Input::GetButton("UseEquipment");
}

// The map and help keys: on the desktop the pointer is locked while playing, so their buttons
// cannot be clicked; the same key closes what it opened. Opening needs the HUD up (not during the
// story, an end screen or the pause menu).
void UIManager::Update()
{
    if (!m_Player)
        return;
    // An active pause counts as HUD down even though the canvas may still be enabled, so the keys
    // open nothing over the pause menu.
    const bool hudUp = m_Canvas && m_Canvas->isActiveAndEnabled() && !m_Player->Pause.Active();
    if (Platform::Input::GetButtonDown("Map")) {
        GameFlow* flow = GameFlow::Current();
        const bool mapShown = flow && flow->IsMapShown();
        // A map that is already shown can be closed whatever the HUD state; only opening depends
        // on hudUp.
        if (mapShown || hudUp)
            ShowMap();
    }
    if (Platform::Input::GetButtonDown("ItemWheel") && (hudUp || ItemWheel.Active()))
        ToggleItemWheel();
    if (Platform::Input::GetButtonDown("Help")) {
        if (helpPage && helpPage->activeSelf())
            HideHelp();
        else if (hudUp)
            ShowHelp();
    }
}

void UIManager::OnDestroy()
{
    // A destroyed holder is pruned from the list, but the time scale is written only by Hold and
    // Release. Without this call, leaving the scene with help open would keep the clock at 0 until
    // the next of those calls.
    TimeFreeze::Release(this);
}

void UIManager::AttachToPlayer(Ordvane::Player* player)
{
    // Switched on before the passes, so components under the HUD canvas are not attached while
    // that canvas is off.
    if (m_Canvas && !m_Canvas->isActiveAndEnabled())
        m_Canvas->gameObject()->SetActive(true);
    if (!m_Collected) {
        m_Collected = true;
        for (UserInterfaceBehaviour* b : GetComponentsInChildren<UserInterfaceBehaviour>(true))
            m_UIBehaviours.emplace_back(b);
    }
    m_Player = player;
    if (!m_PlayerInput && player)
        m_PlayerInput = player->GetComponentInChildren<PlayerInput_PC>(true);
    // Two passes over a snapshot: a component destroyed in between is skipped, not dereferenced.
    const auto behaviours = m_UIBehaviours;
    // The first pass finishes for all components before the second starts, so OnPostAttachment may
    // rely on what another component set up in OnAttachment.
    for (const auto& b : behaviours)
        if (b)
            b->OnAttachment();
    for (const auto& b : behaviours)
        if (b)
            b->OnPostAttachment();
}

// Display operations ------------------------------------------------------------------------

void UIManager::SetInteractionText(const std::string& text)
{
    if (interactionText)
        interactionText->setText(text);
}

void UIManager::UpdateDoorKeyCount(int num)
{
    // The flow owns the count and returns the new total; the text shows that total and not the
    // change.
    if (GameFlow* flow = GameFlow::Current())
        ShowDoorKeyCount(flow->AddDoorKeys(num));
}

void UIManager::ShowDoorKeyCount(int count)
{
    if (doorKeyCountTxt)
        doorKeyCountTxt->setText(std::to_string(count));
}

void UIManager::UpdateSpecialKeyCount()
{
    // The count includes the newest key and icons are indexed from 0: with three keys the icon is
    // keys[2]. A count of 0 gives -1, which SetKey answers with its warning.
    if (GameFlow* flow = GameFlow::Current())
        SetKey(flow->SpecialKeyCount() - 1);
}

void UIManager::ShowDayBanner(const std::string& text)
{
    if (dayPanel) {
        dayPanel->SetActive(true);
        if (auto* animator = dayPanel->GetComponent<Platform::Animator>())
            animator->SetTrigger("fadeIn");
    }
    if (currentDayTxt)
        currentDayTxt->setText(text);
}

void UIManager::HideDayBanner()
{
    if (!dayPanel)
        return;
    if (auto* animator = dayPanel->GetComponent<Platform::Animator>()) {
        // A fadeIn trigger that the animator has not used yet stays set and could bring the banner
        // back after the fade-out, so it is cleared first.
        animator->ResetTrigger("fadeIn");
        animator->SetTrigger("fadeOut");
    }
}

void UIManager::ShowExtraDayOffer(bool shown)
{
    if (addDayPanel)
        addDayPanel->SetActive(shown);
}

void UIManager::ShowGameOver()
{
    if (gameoverPanel)
        gameoverPanel->SetActive(true);
}

void UIManager::ShowGameWin()
{
    if (gameWinPanel)
        gameWinPanel->SetActive(true);
}

void UIManager::HideSkipIntro()
{
    if (skipIntrobtn)
        skipIntrobtn->SetActive(false);
}

void UIManager::ShowDigit(int index, int value)
{
    Platform::Text* text = index == 1 ? firstNumberTxt.get() : index == 2 ? secondNumberTxt.get() : index == 3 ? thirdNumberTxt.get() : nullptr;
    if (text)
        text->setText(std::to_string(value));
}

void UIManager::SetKey(int keyNum)
{
    // The index is tested before keys is read, and an empty slot is treated like an index out of
    // range. The size is cast to int to keep the comparison signed.
    if (keyNum < 0 || keyNum >= static_cast<int>(keys.size()) || !keys[keyNum]) {
        Log::Warningf("UIManager: no key icon {} (have {})", keyNum, keys.size());
        return;
    }
    Platform::GameObject* key = keys[keyNum].get();
    key->SetActive(true);
    using Platform::Tween;
    using Platform::Ease;
    // The two scale tweens run one after the other: up to 3 during the first second, then back to
    // 1 during the next, as the delay of the second equals the duration of the first.
    Tween::Scale(key, {3.f, 3.f, 1.f}, 1.f).setEase(Ease::OutExpo);
    Tween::Scale(key, {1.f, 1.f, 1.f}, 1.f).setDelay(1.f).setEase(Ease::OutExpo);
    if (keysTweenPose) {
        // The icon's own place is the end of the flight, and the start takes only x and y from
        // keysTweenPose, keeping the icon's depth. The flight runs from 1.0 s to 1.5 s, while the
        // icon is shrinking back.
        const Platform::Vector3 to = key->transform()->position();
        const Platform::Vector3 from = keysTweenPose->transform()->position();
        Tween::Move(key, to, 0.5f).setFrom({from.x, from.y, to.z}).setDelay(1.f).setEase(Ease::OutExpo);
    }
}

void UIManager::CallBackVideo()
{
    if (rewardType != "Continue")
        return;
    // Cleared before the flow is called, so a repeated callback for the same video fails the test
    // above and grants nothing more.
    rewardType.clear();
    if (GameFlow* flow = GameFlow::Current())
        flow->WatchVideoSuccess();
}

// Button handlers -----------------------------------------------------------------------------

void UIManager::Ineteract()
{
    // The press goes two ways: the player gets a wish to interact, and the flow runs its own
    // interaction check. Either one works without the other.
    if (m_Player)
        m_Player->WantsToInteract.Set(true);
    Log::Message("Interact");
    if (GameFlow* flow = GameFlow::Current())
        flow->CheckInteraction();
}

void UIManager::StartFire()
{
    if (m_PlayerInput)
        m_PlayerInput->canShoot = true;
    // A tap raises canShoot only briefly: DisableClick lowers it again after 0.01 s. Invoke takes
    // the method by its name, so this string has to follow any renaming.
    Invoke("DisableClick", 0.01f);
}

void UIManager::DisableClick()
{
    if (m_PlayerInput)
        m_PlayerInput->canShoot = false;
}

void UIManager::StartFireContinues()
{
    // Stays set until StopFire, unlike the short pulse of StartFire.
    if (m_PlayerInput)
        m_PlayerInput->canShootContinue = true;
}

void UIManager::StopFire()
{
    if (m_PlayerInput) {
        // Clears both flags, so one release handler ends a tap as well as continuous fire.
        m_PlayerInput->canShoot = false;
        m_PlayerInput->canShootContinue = false;
    }
}

void UIManager::ShootAxis() { Log::Message(std::string("press") + (press ? "True" : "False")); }

void UIManager::Jump()
{
    if (m_Player)
        m_Player->Jump.TryStart();
}

void UIManager::Drop()
{
    if (m_PlayerInput)
        m_PlayerInput->DropItem();
}

void UIManager::CanSprint()
{
    if (m_PlayerInput)
        m_PlayerInput->canSprint = true;
}

void UIManager::StopCanSprint()
{
    if (m_PlayerInput)
        m_PlayerInput->canSprint = false;
}

void UIManager::Crouch()
{
    if (m_PlayerInput)
        m_PlayerInput->Crouch();
}

void UIManager::ChangeFirMode()
{
    if (m_Player)
        m_Player->ChangeFireMode.Try();
}

void UIManager::Reload()
{
    if (m_Player)
        m_Player->Reload.TryStart();
}

void UIManager::CheckZoom()
{
    if (!m_PlayerInput)
        return;
    // Flipped first, so CheckZoom on the input component runs with the new value.
    m_PlayerInput->CanZoom = !m_PlayerInput->CanZoom;
    m_PlayerInput->CheckZoom();
}

void UIManager::CheckHeal()
{
    // Healing is not tried while CanZoom is set, and without an input component it is not tried at
    // all.
    if (m_PlayerInput && !m_PlayerInput->CanZoom && m_Player)
        m_Player->Healing.TryStart();
}

void UIManager::ChangeArm()
{
    if (m_Player)
        m_Player->ChangeArms.Try();
}

void UIManager::ChangeWeapon(float weaponValue)
{
    // The bound buttons pass 1 for the next weapon and -1 for the previous one, standing in for a
    // scroll step.
    if (m_Player)
        m_Player->ScrollValue.Set(weaponValue);
}

// Flips only the ShowWheel flag; the ItemWheel activity is separate and is driven by
// ToggleItemWheel.
void UIManager::ShowInventoryWheel() { ShowWheel = !ShowWheel; }

void UIManager::SendCurrentWeaponToChoose()
{
    // The flag is lowered before the message, so PointerDown listeners already see the wheel as
    // closed.
    ShowWheel = false;
    PointerDown.Send();
    Log::Message("semd");
}

void UIManager::ToggleItemWheel()
{
    if (ItemWheel.Active())
        ItemWheel.TryStop();
    else
        ItemWheel.TryStart();
}

void UIManager::ShowMap()
{
    if (GameFlow* flow = GameFlow::Current())
        flow->ToggleMap();
}

void UIManager::ShowHelp()
{
    if (helpPage)
        helpPage->SetActive(true);
    TimeFreeze::Hold(this);
}

void UIManager::HideHelp()
{
    if (helpPage)
        helpPage->SetActive(false);
    // Gives up only this manager's hold; the clock stays at 0 if another object still has one.
    TimeFreeze::Release(this);
}

void UIManager::SkipIntro()
{
    if (GameFlow* flow = GameFlow::Current())
        flow->SkipIntro();
}

void UIManager::WatchVideoSuccess()
{
    // Set before the ad is requested, because CallBackVideo ignores a finished video unless this
    // value is already in place.
    rewardType = "Continue";
    if (AdController* ads = AdController::instance())
        ads->LoadAndShowRewardAd(ads->extraDayRewardKind);
}

void UIManager::CloseWatchVideoPanel()
{
    if (GameFlow* flow = GameFlow::Current())
        flow->CloseWatchVideo();
}

void UIManager::ResetGame()
{
    // Loads the active scene again by its name; with no active scene nothing happens.
    if (Platform::Scene* scene = Platform::SceneManager::GetActiveScene())
        Platform::SceneManager::LoadScene(scene->name());
}

void UIManager::Home()
{
    // The handler is static, so it outlives this manager and serves those of later scenes as well.
    if (s_HomeHandler)
        s_HomeHandler();
    else
        Platform::SceneManager::LoadScene("MainMenu");
}

} // namespace Ordvane
