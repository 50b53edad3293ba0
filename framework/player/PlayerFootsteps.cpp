/*
 * Turns two player events, the end of a step cycle and a fall impact, into surface effects. Each
 * handler first applies a speed threshold, then casts a ray down to find the ground and passes the
 * hit to the surface manager, which spawns the effect. With no ground in reach nothing is played.
 */
#include "framework/player/PlayerFootsteps.h"

#include "framework/core/Player.h"
#include "framework/surfaces/SurfaceManager.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

HH_REGISTER_COMPONENT(PlayerFootsteps, PlayerComponent)
void PlayerFootsteps::RegisterType(Platform::TypeBuilder<PlayerFootsteps>& t)
{
    t.Field("m_GroundMask", &PlayerFootsteps::m_GroundMask).Unbounded("a layer mask: any bits");
    t.Field("m_RaycastDistance", &PlayerFootsteps::m_RaycastDistance).Range(0, 1).Unit("m");
    t.Field("m_FallImpactThreeshold", &PlayerFootsteps::m_FallImpactThreeshold).Range(0, 10).Unit("m/s");
    t.Field("m_WalkVolume", &PlayerFootsteps::m_WalkVolume).Range(0, 1).Unit("fraction");
    t.Field("m_CrouchVolume", &PlayerFootsteps::m_CrouchVolume).Range(0, 1).Unit("fraction");
    t.Field("m_RunVolume", &PlayerFootsteps::m_RunVolume).Range(0, 1).Unit("fraction");
}

void PlayerFootsteps::Start()
{
    Ordvane::Player* player = Player();
    if (!player)
        return;
    player->MoveCycleEnded.AddListener<&PlayerFootsteps::OnStep>(this);
    player->FallImpact.AddListener<&PlayerFootsteps::OnFallImpact>(this);
    // Remembered so that OnDestroy removes the listeners from the same player they were added to;
    // it stays empty when there was none.
    m_ListenedPlayer = player;
}

void PlayerFootsteps::OnDestroy()
{
    if (Ordvane::Player* player = m_ListenedPlayer.get()) {
        player->MoveCycleEnded.RemoveListener<&PlayerFootsteps::OnStep>(this);
        player->FallImpact.RemoveListener<&PlayerFootsteps::OnFallImpact>(this);
    }
}

bool PlayerFootsteps::CheckGround(Platform::RayHit& hit) const
{
    // Starting 0.1 m up keeps the ray from beginning inside the floor. That lift uses up part of
    // the distance: 0.3 m reaches 0.2 m below the position.
    const Platform::Vector3 origin = transform()->position() + Platform::Math::Up() * 0.1f;
    return Platform::Physics::Raycast(origin, -Platform::Math::Up(), hit, m_RaycastDistance, m_GroundMask,
                                      Platform::QueryTriggerInteraction::Ignore);
}

void PlayerFootsteps::PlayEffect(const Platform::RayHit& hit, SurfaceEffects effect, float volume)
{
    SurfaceManager::SpawnEffect(hit, effect, volume);
}

void PlayerFootsteps::OnStep()
{
    Ordvane::Player* player = Player();
    // The limit is a squared speed, so steps at about 0.32 m/s or slower are silent.
    if (!player || Platform::Math::SqrMagnitude(player->Velocity.Get()) <= 0.1f)
        return;
    const bool running = player->Run.Active();
    const SurfaceEffects effect = running ? SurfaceEffects::HardFootstep : SurfaceEffects::SoftFootstep;
    // Crouching wins over running for the volume, while the effect above depends on running alone.
    const float volume = player->Crouch.Active() ? m_CrouchVolume : running ? m_RunVolume : m_WalkVolume;
    Platform::RayHit hit;
    if (CheckGround(hit))
        PlayEffect(hit, effect, volume);
}

void PlayerFootsteps::OnFallImpact(const float& impactSpeed)
{
    Platform::RayHit hit;
    // The sign of the speed does not matter, and a speed equal to the threshold counts. Testing it
    // first spares soft landings the ray cast.
    if (std::fabs(impactSpeed) >= m_FallImpactThreeshold && CheckGround(hit))
        PlayEffect(hit, SurfaceEffects::FallImpact, 1.f);
}

} // namespace Ordvane
