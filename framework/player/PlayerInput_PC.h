#pragma once
// Turns the on-screen joystick and the named buttons into the player's MoveInput and
// WantsToInteract and into tries of the player's activities and attempts, once per frame in
// Update. The HUD's on-screen buttons set the public flags and call the public methods, so touch
// and desktop controls reach the same tries. The interact key also stands in for a tap on the
// interact button (the interface's Ineteract), once per press.
//
// The click buffer: a single use that fails on a loaded weapon that buffers clicks is retried
// every frame for 0.1 s after the press, and stops as soon as one succeeds.
#include "framework/core/LivingEntityComponent.h"

#include <functional>
#include <memory>

namespace Ordvane {

class SaveableItem;

class PlayerInput_PC : public PlayerComponent {
    HH_COMPONENT(PlayerInput_PC)
public:
    // Set by the HUD (fire tap for 0.01 s, fire held, aim toggle, sprint held).
    bool canShoot = false;
    bool canShootContinue = false;
    bool CanZoom = false;
    bool canSprint = false;
    Platform::Vector2 moveInput{0.f}; // last joystick reading, each axis -1..1

    // Debug keys (K kills the player, J hurts it by 80); off unless the app runs with --debug.
    static inline bool s_DebugKeys = false;

    // Whether the held equipment would buffer a click: it exists, has at least one round in its
    // magazine and buffers clicks. Installed by the equipment layer; answers false until then.
    using ClickBufferQuery = std::function<bool(Ordvane::Player&)>;
    static void SetClickBufferQuery(ClickBufferQuery query) { s_ClickBufferQuery = std::move(query); }
    // Drops one of `item` from the player's inventory into the world. Installed by the inventory.
    using DropHandler = std::function<bool(Ordvane::Player&, const std::shared_ptr<SaveableItem>& item)>;
    static void SetDropHandler(DropHandler handler) { s_DropHandler = std::move(handler); }

    // A single use, or a continuous one, as the on-screen fire button would (bindable).
    void Fire();
    // Drops the held item unless a reload or a heal is running.
    void DropItem();
    // Toggles crouching: tries to stop it when active, to start it otherwise.
    void Crouch();
    // Starts aiming when CanZoom is set and not aiming; stops when aiming and CanZoom is clear.
    void CheckZoom();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    bool clickBufferArmed() const { return m_EquipmentCanBeUsed; }
    float clickBufferExpiry() const { return m_NextTimeUseAutomatically; }

private:
    // Tries a single use; on failure arms the buffer when the item buffers clicks, and when
    // `pressed` (a new press, not a retry) restarts its 0.1 s window. Logs `armLog` on arming.
    void TryUseOnceBuffered(bool pressed, const char* armLog);
    void UpdateRunning();
    void UpdateDesktopExtras();

    bool m_EquipmentCanBeUsed = false;     // click buffer armed
    float m_NextTimeUseAutomatically = 0.f; // game time the click buffer expires
    bool m_ScrollFromWheel = false;         // this component set ScrollValue from the wheel last frame

    static inline ClickBufferQuery s_ClickBufferQuery;
    static inline DropHandler s_DropHandler;
};

} // namespace Ordvane
