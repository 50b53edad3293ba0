#pragma once
// The player's vitals: health as for any entity (without the reset to m_MaxHealth: the player
// starts at the hub's 100), plus stamina (drained by running and jumping, refilled after a
// pause), heavy breathing when exhausted, jump and crouch sounds, and the ear ringing after an
// explosion (a dip of the global listener volume that recovers every frame).
//
// Set-up order: the Run start tryer (stamina above 0) is installed in Awake. The motor installs
// its own Run tryer in its Start, which runs after every Awake, so the motor's rule (which also
// asks for 15 stamina) is the one in force; this one only stands on a player without a motor.
// The other listeners are added in Start and removed in OnDestroy.
#include "framework/camera/ShakeEventData.h"
#include "framework/damage/EntityVitals.h"

#include <functional>
#include <limits>

namespace Ordvane {

class Player;

class PlayerVitals : public EntityVitals {
    HH_COMPONENT(PlayerVitals)
public:
    // Forwards to the generic health rule.
    bool Try_ChangeHealth(const HealthEventData& healthEventData) override;
    // Stamina := old value + delta, clamped to 0..100.
    void ModifyStamina(float delta);
    // The Run start tryer: pauses stamina regeneration, then approves while stamina is above 0.
    bool TryRun();

    // Stamina the held equipment spends per use (its StaminaTakePerUse, 0 for none). Installed
    // by the equipment layer; answers 0 until then.
    using StaminaPerUseQuery = std::function<float(Ordvane::Player&)>;
    static void SetStaminaPerUseQuery(StaminaPerUseQuery query) { s_StaminaPerUseQuery = std::move(query); }

    const StatRegenData& StaminaRegeneration() const { return m_StaminaRegeneration; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Ordvane::Player* GetPlayer();
    void UpdateStamina(Ordvane::Player& player, float dt);
    void OnJumpStart();
    void OnCrouchStart();
    void OnCrouchStop();
    void OnShake(const ShakeEventData& shake);

    static inline StaminaPerUseQuery s_StaminaPerUseQuery;

    float m_StaminaDepletionRate = 30.f; // per second while running
    StatRegenData m_StaminaRegeneration;
    SoundPlayer m_BreathingHeavyAudio;
    float m_BreathingHeavyDuration = 11.f; // seconds between two heavy breaths
    float m_JumpStaminaTake = 15.f;
    SoundPlayer m_JumpAudio;
    SoundPlayer m_CrouchAudio;
    SoundPlayer m_StandUpAudio;
    SoundPlayer m_EarRingingAudio;
    float m_EarRingingAudioVolumeDecrease = 0.5f; // listener volume dip at an explosion's centre, 0..1
    float m_EarRingVolumeGainSpeed = 0.15f;       // listener volume regained per second
    Platform::Ref<Ordvane::Player> m_CachedPlayer;
    // Game-clock seconds of the last heavy breath; the first exhaustion may always breathe.
    float m_LastHeavyBreathTime = -std::numeric_limits<float>::infinity();
    bool m_ListensToShakes = false;
};

} // namespace Ordvane
