#pragma once
// A ghost that hunts the player over the navigation mesh. Each frame, by straight-line distance
// to the player: farther than distanceToChase it idles, within it it runs after the player,
// within distanceToAttack it stops and attacks. Animator triggers ("idle", "run", "attack") fire
// only when the machine is not already in (or fading into) the matching state. The attack clip's
// event "KillPlayer" is the blow: always lethal; the ghost heads home, is warped to its post 3 s
// later, and the house's weapons ("Weapons") are put back. Its hitboxes (HitBoxEnemy) count its
// hits down; at zero, or in a grenade's reach, it dies for good ("death" trigger; it stays put).
//
// Fair play: while the player is dead, or the flow is not in play (the opening story, the
// extra-day offer, the end), a ghost gives up the hunt and walks home; for respawnGrace seconds
// after the player respawns (and after play begins) it may not start a chase. The straight-line
// distance rule stays as it is otherwise (a ghost may hear the player through a wall).
//
// With --no-ghosts (GameOptions::noGhosts) every ghost deactivates itself before its first
// frame, so the house plays empty.
#include "framework/audio/SoundPlayer.h"
#include "framework/damage/HitBoxEnemy.h"
#include "framework/destructibles/IGrenadeTarget.h"
#include "platform/scene/GameObject.h"

#include <string_view>

namespace Platform {
class Animator;
class AudioSource;
class NavMeshAgent;
} // namespace Platform

namespace Ordvane {
class Player;
}

namespace HollowHouse {

class GhostController : public Platform::Behaviour, public Ordvane::IEnemyHealth, public Ordvane::IGrenadeTarget {
    HH_COMPONENT(GhostController)
public:
    // Squared distance from a grenade blast within which the ghost dies (a reach of ~3.87 m).
    static constexpr float kGrenadeReachSqr = Ordvane::IGrenadeTarget::kGrenadeReachSqr;
    // Seconds from a kill to the warp back to the post.
    static constexpr float kReturnDelay = 3.f;
    // Health change of the blow: far beyond any health, so always lethal.
    static constexpr float kKillDelta = -1000.f;

    // Finds the agent, animator, source and the player; marks the post (" Position" object).
    void Start() override;
    void OnDestroy() override;
    // The distance rule; nothing once dead.
    void Update() override;

    // Fires "death", stops the agent, cancels the pending return. Once; later calls do nothing.
    void Death() override;
    // Dies when distanceFromGrenade (written by the explosion, squared metres) is at most 15.
    void GrenadeDeath() override;
    Platform::Vector3 GrenadeTargetPosition() const override { return transform()->position(); }
    void SetDistanceFromGrenade(float distanceSqr) override { distanceFromGrenade = distanceSqr; }
    // Animation event of the attack clip. A dead ghost's blow (an attack clip still fading out)
    // does nothing.
    void KillPlayer();
    // Timed: kReturnDelay after a kill, warps the ghost to its post (not once dead).
    void ChangeDestination();

    float HitsLeft() const override { return health; }
    void LowerHitsLeft(float amount) override { health -= amount; }

    // The game's own fields (scene data uses these names) -----------------------------------
    Platform::Ref<Platform::NavMeshAgent> agent;     // null: the one on this object
    Platform::Ref<Platform::Transform> target;       // null: the object tagged "Player", at start
    float health = 100.f;                            // hits left; each hitbox hit costs its multiplier
    Platform::Ref<Ordvane::Player> Player;           // null: the first Player, at start
    bool deathState = false;
    Platform::Ref<Platform::GameObject> initialPosition; // the post, created at start
    float dist = 0.f;                                // metres to target, last frame
    float distanceToChase = 10.f;                    // metres; chase at this distance or closer
    float distanceToAttack = 2.f;                    // metres; attack at this distance or closer
    float distanceFromGrenade = 0.f;                 // squared metres from the last explosion
    float respawnGrace = 5.f;                        // seconds after a respawn without a new chase
    Platform::Ref<Platform::Animator> animator;      // null: the one on this object or below
    // The idle moan is the source's own looping clip; these play once over it.
    Platform::Ref<Platform::AudioSource> audioSource; // null: the one on this object
    Ordvane::SoundPlayer chaseSound;  // on starting a chase from idle
    Ordvane::SoundPlayer attackSound; // on starting an attack
    Ordvane::SoundPlayer deathSound;  // on dying (the moan stops)

private:
    enum class Mode { Idle, Chase, Attack };
    void Enter(Mode mode);
    // True when layer 0 plays `state` and fades nowhere, or fades into it.
    bool InOrEntering(std::string_view state) const;
    // Resets `other` and fires `desired` unless already in or entering state `desired`.
    void Want(const char* desired, const char* other);

    // True while the player may be hunted: alive, the flow in play, the grace over.
    bool MayHunt();
    // Gives up the hunt: heads for the post and idles.
    void GoHome();
    void On_Respawn();

    Mode m_Mode = Mode::Idle;
    float m_GraceUntil = 0.f;      // game-clock seconds
    bool m_WasPlaying = false;     // the flow was in play last frame (the grace starts when it begins)
    bool m_ListeningToPlayer = false;
};

} // namespace HollowHouse
