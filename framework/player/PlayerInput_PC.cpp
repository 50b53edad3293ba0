#include "framework/player/PlayerInput_PC.h"

#include "framework/core/Player.h"
#include "framework/ui/core/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualJoystick.h"

namespace Ordvane {

using Platform::Input;

namespace {
constexpr float kClickBufferSeconds = 0.1f; // how long a buffered click keeps retrying
constexpr const char* kJoystick = "UJC_1";
} // namespace

HH_REGISTER_COMPONENT(PlayerInput_PC, Ordvane::PlayerComponent)
void PlayerInput_PC::RegisterType(Platform::TypeBuilder<PlayerInput_PC>& t)
{
    t.Method("Fire", &PlayerInput_PC::Fire);
    t.Method("DropItem", &PlayerInput_PC::DropItem);
    t.Method("Crouch", &PlayerInput_PC::Crouch);
    t.Method("CheckZoom", &PlayerInput_PC::CheckZoom);
}

void PlayerInput_PC::Awake() { Input::Install(); }

void PlayerInput_PC::OnDisable() { Input::SetPointerLockWanted(false); }

void PlayerInput_PC::Update()
{
    Ordvane::Player* p = Player();
    if (!p)
        return;
    const bool halted = p->Pause.Active() || p->ViewLocked.Get();
    // The pointer is free in the pause menu and on frozen screens (help page), locked in play.
    Input::SetPointerLockWanted(!halted && Platform::Time::timeScale() > 0.f);
    if (halted) {
        p->MoveInput.Set(Platform::Vector2(0.f));
        return;
    }

    moveInput = {Platform::VirtualJoystick::GetAxis(kJoystick, "Horizontal"), Platform::VirtualJoystick::GetAxis(kJoystick, "Vertical")};
    p->MoveInput.Set(moveInput);
    p->WantsToInteract.Set(Input::GetButton("Interact"));
    // The interact key (E, the gamepad's X) does what a tap on the on-screen interact button
    // does, so doors, chests and keys answer the keyboard too; once per press.
    if (Input::GetButtonDown("Interact"))
        if (UIManager* ui = UIManager::instance())
            ui->Ineteract();

    if (Input::GetButtonDown("Jump"))
        p->Jump.TryStart();
    if (Input::GetButtonDown("Drop"))
        DropItem();
    UpdateRunning();
    if (Input::GetButtonDown("Crouch"))
        Crouch();

    if (m_NextTimeUseAutomatically < Platform::Time::time())
        m_EquipmentCanBeUsed = false;
    if (Input::GetButtonDown("ChangeFireMode"))
        p->ChangeFireMode.Try();

    const bool pressed = Input::GetButtonDown("UseEquipment");
    if (pressed || m_EquipmentCanBeUsed)
        TryUseOnceBuffered(pressed, "try Once");
    else if (Input::GetButton("UseEquipment"))
        p->UseContinuously.Try();

    if (canShoot || m_EquipmentCanBeUsed)
        TryUseOnceBuffered(canShoot, "once");
    else if (canShootContinue)
        p->UseContinuously.Try();

    if (Input::GetButtonDown("ReloadEquipment"))
        p->Reload.TryStart();
    if (!Input::GetButton("Aim") && Input::GetButton("Heal"))
        p->Healing.TryStart();
    if (Input::GetButtonDown("ChangeArms"))
        p->ChangeArms.Try();
    UpdateDesktopExtras();

    if (s_DebugKeys && Input::GetKeyDown(Platform::KeyCode::K))
        p->ChangeHealth.Try(HealthEventData(-1000.f));
    if (s_DebugKeys && Input::GetKeyDown(Platform::KeyCode::J))
        p->ChangeHealth.Try(HealthEventData(-80.f));
}

void PlayerInput_PC::UpdateRunning()
{
    Ordvane::Player* p = Player();
    // Wanted while the run key or the on-screen sprint button is held; started on ground when
    // moving forward, stopped when neither is held any more.
    const bool wanted = Input::GetButton("Run") || canSprint;
    const bool ok = p->IsGrounded.Get() && p->MoveInput.Get().y > 0.f;
    if (!p->Run.Active() && wanted && ok)
        p->Run.TryStart();
    else if (p->Run.Active() && !wanted)
        p->Run.ForceStop();
}

void PlayerInput_PC::UpdateDesktopExtras()
{
    Ordvane::Player* p = Player();
    // Hold-to-aim on the aim button; the HUD's aim toggle goes through the same CheckZoom.
    if (Input::GetButtonDown("Aim")) {
        CanZoom = true;
        CheckZoom();
    } else if (Input::GetButtonUp("Aim")) {
        CanZoom = false;
        CheckZoom();
    }
    // Wheel notches and the shoulder buttons step the held weapon, as the HUD's weapon button does.
    float scroll = Input::mouseScrollDelta().y;
    if (Input::GetButtonDown("NextWeapon"))
        scroll += 1.f;
    if (Input::GetButtonDown("PreviousWeapon"))
        scroll -= 1.f;
    if (scroll != 0.f) {
        p->ScrollValue.Set(scroll);
        m_ScrollFromWheel = true;
    } else if (m_ScrollFromWheel) {
        p->ScrollValue.Set(0.f);
        m_ScrollFromWheel = false;
    }
}

void PlayerInput_PC::TryUseOnceBuffered(bool pressed, const char* armLog)
{
    Ordvane::Player* p = Player();
    if (p->UseOnce.Try()) {
        m_EquipmentCanBeUsed = false; // used: a later retry would be a second shot from one click
        return;
    }
    if (!s_ClickBufferQuery || !s_ClickBufferQuery(*p))
        return;
    const bool wasArmed = m_EquipmentCanBeUsed;
    m_EquipmentCanBeUsed = true;
    if (pressed)
        m_NextTimeUseAutomatically = Platform::Time::time() + kClickBufferSeconds;
    if (!wasArmed)
        Platform::Log::Message(armLog);
}

void PlayerInput_PC::Fire()
{
    Ordvane::Player* p = Player();
    if (!p)
        return;
    if (m_EquipmentCanBeUsed) {
        if (p->UseOnce.Try()) {
            m_EquipmentCanBeUsed = false;
        } else if (s_ClickBufferQuery && s_ClickBufferQuery(*p)) {
            if (canShoot)
                m_NextTimeUseAutomatically = Platform::Time::time() + kClickBufferSeconds;
            Platform::Log::Message("Try once");
        }
    } else if (canShoot) {
        p->UseContinuously.Try();
        Platform::Log::Message("Try continues");
    }
}

void PlayerInput_PC::DropItem()
{
    Ordvane::Player* p = Player();
    if (!p || !p->EquippedItem.Get() || p->Reload.Active() || p->Healing.Active())
        return;
    if (s_DropHandler)
        s_DropHandler(*p, p->EquippedItem.Get());
}

void PlayerInput_PC::Crouch()
{
    Ordvane::Player* p = Player();
    if (!p)
        return;
    if (p->Crouch.Active())
        p->Crouch.TryStop();
    else
        p->Crouch.TryStart();
}

void PlayerInput_PC::CheckZoom()
{
    Ordvane::Player* p = Player();
    if (!p)
        return;
    if (!p->Aim.Active() && CanZoom) {
        p->Aim.TryStart();
        Platform::Log::Message("Zoomin");
    } else if (p->Aim.Active() && !CanZoom) {
        p->Aim.ForceStop();
        Platform::Log::Message("ZoomOut");
    }
}

} // namespace Ordvane
