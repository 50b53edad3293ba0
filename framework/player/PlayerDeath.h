#pragma once
// The player's reaction to reaching 0 health: the body switches off, the camera falls with the
// loose head (a physics body while dead), Death is sent, and after m_RespawnDuration seconds
// of game time an interstitial is asked for and the game flow moves the player to a spawn
// point. When the flow begins the next day the player revives at once (camera back at its
// recorded pose, body on, MoveInput zero, Health and Stamina 100, Respawn sent); when it offers
// the extra day instead, the player stays dead until the flow calls Revive(). With
// m_RestartSceneOnRespawn the gameplay scene reloads instead (a fresh run). After game over or
// the win a death is ignored.
#include "framework/audio/SoundPlayer.h"
#include "framework/core/LivingEntityComponent.h"
#include "platform/core/Math.h"

#include <vector>

namespace Platform {
class AudioSource;
class Collider;
class Rigidbody;
} // namespace Platform

namespace Ordvane {

class PlayerDeath : public PlayerComponent {
    HH_COMPONENT(PlayerDeath)
public:
    bool IsDead() const { return m_IsDead; }
    // Restores the body and sends Respawn (respawn steps after the spawn move). Nothing unless
    // dead.
    void Revive();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnChanged_Health(const float& health);
    void On_Death();
    Platform::Routine C_Respawn();
    void SetHeadPhysical(bool physical);

    Platform::Ref<Platform::GameObject> m_Camera;
    Platform::Ref<Platform::AudioSource> m_AudioSource;
    SoundPlayer m_DeathAudio;
    std::vector<Platform::Ref<Platform::GameObject>> m_ObjectsToDisable;
    std::vector<Platform::Ref<Platform::Behaviour>> m_BehavioursToDisable;
    std::vector<Platform::Ref<Platform::Collider>> m_CollidersToDisable;
    Platform::Ref<Platform::Collider> m_HeadCollider;   // a trigger while alive
    Platform::Ref<Platform::Rigidbody> m_HeadRigidbody; // kinematic while alive
    float m_RespawnDuration = 5.f;                      // seconds of game time
    bool m_RestartSceneOnRespawn = false;

    // Recorded on creation.
    Platform::Ref<Platform::Transform> m_CameraStartParent;
    Platform::Quaternion m_CameraStartRotation{1.f, 0.f, 0.f, 0.f};
    Platform::Vector3 m_CameraStartPosition{0.f};
    Platform::Vector3 m_HeadHitboxStartPosition{0.f};
    Platform::Quaternion m_HeadHitboxStartRotation{1.f, 0.f, 0.f, 0.f};

    bool m_IsDead = false;
    bool m_Listening = false;
};

} // namespace Ordvane
