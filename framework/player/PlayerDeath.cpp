/*
 * Runs the player's death and return as a cycle started by the health value. A change to 0
 * switches the body off, frees the head and starts a timed coroutine, which either reloads the
 * scene or asks the game flow for a spawn and then revives. Revive() undoes the death using the
 * poses recorded in Awake, and m_IsDead keeps both halves from running twice.
 */
#include "framework/player/PlayerDeath.h"

#include "framework/core/AdController.h"
#include "framework/core/GameFlow.h"
#include "framework/core/Player.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace Ordvane {

using Platform::Log;

HH_REGISTER_COMPONENT(PlayerDeath, PlayerComponent)
void PlayerDeath::RegisterType(Platform::TypeBuilder<PlayerDeath>& t)
{
    t.Field("m_Camera", &PlayerDeath::m_Camera);
    t.Field("m_AudioSource", &PlayerDeath::m_AudioSource);
    t.Field("m_DeathAudio", &PlayerDeath::m_DeathAudio);
    t.Field("m_ObjectsToDisable", &PlayerDeath::m_ObjectsToDisable);
    t.Field("m_BehavioursToDisable", &PlayerDeath::m_BehavioursToDisable);
    t.Field("m_CollidersToDisable", &PlayerDeath::m_CollidersToDisable);
    t.Field("m_HeadCollider", &PlayerDeath::m_HeadCollider);
    t.Field("m_HeadRigidbody", &PlayerDeath::m_HeadRigidbody);
    t.Field("m_RespawnDuration", &PlayerDeath::m_RespawnDuration).Range(0, 600).Unit("s");
    t.Field("m_RestartSceneOnRespawn", &PlayerDeath::m_RestartSceneOnRespawn);
}

// The camera and head poses are taken here, while both are still in their living places, because a
// death reparents the one and sets the other rolling.
void PlayerDeath::Awake()
{
    if (Ordvane::Player* p = Player()) {
        p->Health.AddChangeListener<&PlayerDeath::OnChanged_Health>(this);
        m_Listening = true;
    }
    if (m_Camera) {
        Platform::Transform* cam = m_Camera->transform();
        m_CameraStartRotation = cam->localRotation();
        m_CameraStartPosition = cam->localPosition();
        m_CameraStartParent = cam->parent();
    }
    if (m_HeadCollider) {
        m_HeadHitboxStartPosition = m_HeadCollider->transform()->localPosition();
        m_HeadHitboxStartRotation = m_HeadCollider->transform()->localRotation();
    }
}

void PlayerDeath::OnDestroy()
{
    if (m_Listening)
        if (Ordvane::Player* p = m_Player.get())
            p->Health.RemoveChangeListener<&PlayerDeath::OnChanged_Health>(this);
    m_Listening = false;
}

// Only a value of exactly 0 counts as a death. Further zeros do nothing until Revive() clears
// m_IsDead.
void PlayerDeath::OnChanged_Health(const float& health)
{
    if (health != 0.f || m_IsDead)
        return;
    if (GameFlow* flow = GameFlow::Current(); flow && flow->IsGameFinished())
        return; // the run is over: the end screen stays
    // Runs before the camera is attached, because it snaps the head to its start pose and would
    // drag an attached camera along.
    On_Death();
    // The view follows the falling head.
    if (m_Camera && m_HeadCollider)
        m_Camera->transform()->SetParent(m_HeadCollider->transform(), true);
}

// Switches collider and body together: solid and moved by physics when dead, trigger and kinematic
// when alive.
void PlayerDeath::SetHeadPhysical(bool physical)
{
    if (m_HeadCollider)
        m_HeadCollider->setIsTrigger(!physical);
    if (m_HeadRigidbody)
        m_HeadRigidbody->setIsKinematic(!physical);
}

void PlayerDeath::On_Death()
{
    // Set before anything else so that a health change caused by the steps below cannot start a
    // second death.
    m_IsDead = true;
    Ordvane::Player* p = Player();
    m_DeathAudio.Play(ItemSelection::Method::Random, m_AudioSource.get(), 1.f);

    // A missing reference is logged and skipped, so the remaining entries are still switched off.
    for (const auto& go : m_ObjectsToDisable) {
        if (!go) {
            Log::Warning("Check out PlayerDeath for missing references, an object reference was found null!");
            continue;
        }
        go->SetActive(false);
    }
    for (const auto& b : m_BehavioursToDisable) {
        if (!b) {
            Log::Warning("Check out PlayerDeath for missing references, a behaviour reference was found null!");
            continue;
        }
        b->setEnabled(false);
    }
    for (const auto& c : m_CollidersToDisable) {
        if (!c) {
            Log::Warning("Check out PlayerDeath for missing references, a collider reference was found null!");
            continue;
        }
        c->setEnabled(false);
    }

    if (m_HeadCollider) {
        m_HeadCollider->transform()->setLocalPosition(m_HeadHitboxStartPosition);
        m_HeadCollider->transform()->setLocalRotation(m_HeadHitboxStartRotation);
    }
    SetHeadPhysical(true);
    if (m_HeadRigidbody) {
        const Platform::Vector3 velocity = p ? p->Velocity.Get() : Platform::Vector3(0.f);
        m_HeadRigidbody->AddForce(velocity * 0.5f, Platform::ForceMode::Force);
        // Random torque around zero: a value of 0.5 gives 0, 0.9 gives 14.
        auto spin = [] { return (Platform::Random::value() - 0.5f) * 35.f; };
        const float x = spin(), y = spin(), z = spin();
        m_HeadRigidbody->AddRelativeTorque({x, y, z}, Platform::ForceMode::Force);
    }

    // Sent once the body is off and the head is loose, but before the camera is attached to the
    // head.
    if (p)
        p->Death.Send();
    // Stopping first leaves one respawn timer at most.
    StopCoroutine("C_Respawn");
    StartCoroutine("C_Respawn", C_Respawn());
}

// Waits, asks for the ad without waiting for it to finish, then takes one of three ways: reload
// the scene, stay dead because the flow refused a position, or revive. Without a game flow the
// player revives where it is.
Platform::Routine PlayerDeath::C_Respawn()
{
    co_await Platform::WaitForSeconds(m_RespawnDuration);
    if (AdController* ads = AdController::instance())
        ads->ShowInterstitialAd();

    if (m_RestartSceneOnRespawn) {
        // A fresh run: the gameplay scene loads again at the end of this frame.
        if (Platform::Scene* scene = Platform::SceneManager::GetActiveScene())
            Platform::SceneManager::LoadScene(scene->name());
        co_return;
    }
    GameFlow* flow = GameFlow::Current();
    if (flow && !flow->SetPlayerPosition())
        co_return; // the extra-day offer (revived by the flow) or the end of the run
    Revive();
}

// Called by the coroutine or from outside; a second call finds m_IsDead false and returns.
void PlayerDeath::Revive()
{
    if (!m_IsDead)
        return;
    m_IsDead = false;
    // A call from outside may come while the timer is pending, which would otherwise still move
    // the player later.
    StopCoroutine("C_Respawn");

    if (m_Camera) {
        Platform::Transform* cam = m_Camera->transform();
        // Parent first: the recorded rotation and position are local to it.
        cam->SetParent(m_CameraStartParent.get(), false);
        cam->setLocalRotation(m_CameraStartRotation);
        cam->setLocalPosition(m_CameraStartPosition);
    }
    // Clears the motion of the fall while the body is still dynamic, so none is left for the next
    // death.
    if (m_HeadRigidbody) {
        m_HeadRigidbody->setVelocity(Platform::Vector3(0.f));
        m_HeadRigidbody->setAngularVelocity(Platform::Vector3(0.f));
    }
    SetHeadPhysical(false);
    // The head rolled away as a body: put the hitbox back on the shoulders.
    if (m_HeadCollider) {
        m_HeadCollider->transform()->setLocalPosition(m_HeadHitboxStartPosition);
        m_HeadCollider->transform()->setLocalRotation(m_HeadHitboxStartRotation);
    }
    // Entries are switched on whatever their state was before the death, so list only what should
    // be on while alive.
    for (const auto& go : m_ObjectsToDisable)
        if (go)
            go->SetActive(true);
    for (const auto& b : m_BehavioursToDisable)
        if (b)
            b->setEnabled(true);
    for (const auto& c : m_CollidersToDisable)
        if (c)
            c->setEnabled(true);

    // Values are restored before Respawn is sent, so its listeners see full health and stamina.
    // Setting health calls OnChanged_Health, which ignores 100.
    if (Ordvane::Player* p = Player()) {
        p->MoveInput.Set(Platform::Vector2(0.f));
        p->Health.Set(100.f);
        p->Stamina.Set(100.f);
        p->Respawn.Send();
    }
}

} // namespace Ordvane
