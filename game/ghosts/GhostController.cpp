/*
 * Runs a ghost as a small state machine over idle, chase and attack, driven by its distance to the
 * target. Update first asks MayHunt whether the hunt is allowed, then picks a mode; Enter plays
 * the sounds of a mode change, while Want and InOrEntering keep the animator in step. KillPlayer
 * deals the blow and schedules ChangeDestination, which puts the ghost back at the post that Start
 * marked. Death sets deathState, which the other steps test before they act, so it ends the cycle.
 */
#include "game/ghosts/GhostController.h"

#include "framework/core/GameOptions.h"
#include "framework/core/Player.h"
#include "framework/flow/GameManager.h"
#include "framework/ui/hud/Captions.h"
#include "game/ghosts/RandomObjectInstantiate.h"
#include "platform/animation/Animator.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Find.h"
#include "platform/scene/Transform.h"

namespace HollowHouse {

using namespace Platform;

HH_REGISTER_COMPONENT(HollowHouse::GhostController, Platform::Behaviour)
void GhostController::RegisterType(TypeBuilder<GhostController>& t)
{
    t.Field("agent", &GhostController::agent);
    t.Field("target", &GhostController::target);
    t.Field("health", &GhostController::health).Range(0, 1000).Unit("hits");
    t.Field("Player", &GhostController::Player);
    t.Field("distanceToChase", &GhostController::distanceToChase).Range(0, 1000).Unit("m");
    t.Field("distanceToAttack", &GhostController::distanceToAttack).Range(0, 1000).Unit("m");
    t.Field("respawnGrace", &GhostController::respawnGrace).Range(0, 600).Unit("s");
    t.Field("animator", &GhostController::animator);
    t.Field("audioSource", &GhostController::audioSource);
    t.Field("chaseSound", &GhostController::chaseSound);
    t.Field("attackSound", &GhostController::attackSound);
    t.Field("deathSound", &GhostController::deathSound);
    t.Method("KillPlayer", &GhostController::KillPlayer);
    // KillPlayer and Death pass this same string to Invoke and CancelInvoke, so the name has to
    // change in all of these places together.
    t.Method("ChangeDestination", &GhostController::ChangeDestination);
    t.Method("Death", &GhostController::Death);
    t.Method("GrenadeDeath", &GhostController::GrenadeDeath);
}

void GhostController::Start()
{
    // The run report counts the ghosts still hunting.
    Platform::RunReport::SetGameField("ghosts_alive", [] {
        // The callback captures nothing and searches afresh whenever it is called, so it does not
        // depend on the ghost that set it.
        int alive = 0;
        for (GhostController* g : Platform::FindObjectsOfType<GhostController>(true))
            if (!g->deathState)
                ++alive;
        return nlohmann::json(alive);
    });
    // Hits each ghost has taken (the multipliers summed: a head hit counts two), by name.
    m_StartHealth = health;
    Platform::RunReport::SetGameField("ghost_hits", [] {
        nlohmann::json hits = nlohmann::json::object();
        for (GhostController* g : Platform::FindObjectsOfType<GhostController>(true))
            hits[g->name()] = g->m_StartHealth - g->health;
        return hits;
    });
    // Leaving here skips the post and the respawn listener; m_ListeningToPlayer stays false, so
    // OnDestroy has nothing to undo.
    if (Ordvane::GameOptions::Current().noGhosts) {
        Log::Messagef("GhostController: '{}' is off (--no-ghosts)", name());
        gameObject()->SetActive(false);
        return;
    }
    if (!agent)
        agent = GetComponent<NavMeshAgent>();
    if (!animator)
        animator = GetComponentInChildren<Animator>(true);
    if (!audioSource)
        audioSource = GetComponent<AudioSource>();
    if (!agent)
        Log::Errorf("GhostController: '{}' has no NavMeshAgent; it stands still", name());

    // The post is an object of its own, so it keeps the starting pose while the ghost moves about.
    GameObject* post = GameObject::Create(name() + " Position", gameObject()->scene());
    post->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    initialPosition = post;

    if (!Player)
        Player = FindObjectOfType<Ordvane::Player>();
    if (!target)
        if (GameObject* p = GameObject::FindWithTag("Player"))
            target = p->transform();
    if (!target)
        Log::Warningf("GhostController: '{}' found no object tagged \"Player\"; it stays idle", name());
    if (Ordvane::Player* p = Player.get()) {
        p->Respawn.AddListener<&GhostController::On_Respawn>(this);
        // Records that the listener was really added, since Player can be null here.
        m_ListeningToPlayer = true;
    }
}

void GhostController::OnDestroy()
{
    if (m_ListeningToPlayer)
        if (Ordvane::Player* p = Player.get())
            p->Respawn.RemoveListener<&GhostController::On_Respawn>(this);
    m_ListeningToPlayer = false;
}

// With the default grace of 5 s, a respawn at 100 s blocks new chases until 105 s.
void GhostController::On_Respawn() { m_GraceUntil = Platform::Time::time() + respawnGrace; }

// The result leaves out the grace, which Update tests itself against m_GraceUntil. A missing
// GameManager counts as in play and a missing player as alive.
bool GhostController::MayHunt()
{
    const Ordvane::Player* p = Player.get();
    const Ordvane::GameManager* flow = Ordvane::GameManager::Instance();
    const bool playing = !flow || flow->State() == Ordvane::GameManager::FlowState::Playing;
    // Play just began (day 1 after the story, a day bought with a video): the grace starts now.
    if (flow && playing && !m_WasPlaying)
        m_GraceUntil = std::max(m_GraceUntil, Platform::Time::time() + respawnGrace);
    // Stored after the comparison above, so the change into play is noticed once and does not
    // renew the grace every frame.
    m_WasPlaying = playing;
    return playing && (!p || p->Health.Get() > 0.f);
}

void GhostController::GoHome()
{
    NavMeshAgent* a = agent.get();
    // The destination is set only on the call that ends a hunt, because Enter below makes the mode
    // Idle. Entering Idle first would skip the walk home.
    if (m_Mode != Mode::Idle && a && initialPosition) {
        a->SetDestination(initialPosition->transform()->position());
        a->setIsStopped(false);
    }
    Enter(Mode::Idle);
    // A ghost already in "run" is left there, as it may still be on its way to the post.
    if (Animator* anim = animator.get(); anim && !InOrEntering("idle") && !InOrEntering("run")) {
        anim->ResetTrigger("attack");
        anim->SetTrigger("idle");
    }
}

void GhostController::Update()
{
    if (deathState || !target)
        return;
    // Measured before the MayHunt test, so dist stays current while the ghost is going home too.
    dist = Math::Magnitude(target->position() - transform()->position());
    if (!MayHunt()) {
        GoHome();
        return;
    }
    // In the grace after a respawn no chase starts; one already running goes on.
    const bool graced = Platform::Time::time() < m_GraceUntil && m_Mode == Mode::Idle;
    NavMeshAgent* a = agent.get();
    // Tested ahead of the distances, so an idle ghost 1.5 m away neither chases nor attacks until
    // the grace runs out.
    if (graced) {
        if (a)
            a->setIsStopped(false);
    } else if (dist <= distanceToAttack) {
        if (a)
            a->setIsStopped(true);
        // Attack is tested before chase because a close target satisfies both. With the default
        // limits, 1.5 m attacks, 6 m chases and 12 m idles.
        Enter(Mode::Attack);
        Want("attack", "run");
    } else if (dist <= distanceToChase) {
        if (a) {
            a->SetDestination(target->position());
            a->setIsStopped(false);
        }
        Enter(Mode::Chase);
        Want("run", "attack");
    }
    // No destination is set here, so an agent that was chasing keeps the last one it was given.
    if (graced || dist > distanceToChase) {
        if (a)
            a->setIsStopped(false);
        Enter(Mode::Idle);
        if (Animator* anim = animator.get(); anim && !InOrEntering("idle")) {
            // Left over from a cross-fade they could pull the machine out of idle again.
            anim->ResetTrigger("run");
            anim->ResetTrigger("attack");
            anim->SetTrigger("idle");
        }
    }
}

void GhostController::Enter(Mode mode)
{
    // Update calls this every frame; without this return the sounds would start again each time.
    if (mode == m_Mode)
        return;
    // Falling back from attack to chase is silent, since the player has already been warned.
    if (mode == Mode::Chase && m_Mode == Mode::Idle) {
        chaseSound.Play(audioSource.get());
        // The cue a player who cannot hear would miss, and where it comes from.
        const bool behind = target && Math::Dot(target->forward(), transform()->position() - target->position()) < 0.f;
        // A negative dot product puts the ghost in the half-space behind the target: facing (0, 0,
        // 1) with the ghost at offset (0, 0, -4) gives -4. Exactly sideways gives 0 and counts as
        // not behind.
        Ordvane::Captions::Say(behind ? "A ghost breathes behind you" : "A ghost is coming for you", 2.5f);
    } else if (mode == Mode::Attack) {
        attackSound.Play(audioSource.get());
    }
    // Written last, as the tests above need the mode being left.
    m_Mode = mode;
}

bool GhostController::InOrEntering(std::string_view state) const
{
    const Animator* anim = animator.get();
    if (!anim)
        return true; // nothing to drive
    // During a fade the state being entered decides, so a trigger already being acted on is not
    // fired a second time.
    if (anim->IsInTransition(0))
        return anim->GetNextAnimatorStateInfo(0).IsName(state);
    return anim->GetCurrentAnimatorStateInfo(0).IsName(state);
}

void GhostController::Want(const char* desired, const char* other)
{
    // This also covers a missing animator, for which InOrEntering returns true, so the pointer
    // below is not null.
    if (InOrEntering(desired))
        return;
    Animator* anim = animator.get();
    // An unused trigger stays set, and could later pull the machine back into the other state.
    anim->ResetTrigger(other);
    anim->SetTrigger(desired);
}

void GhostController::KillPlayer()
{
    if (deathState)
        return;
    if (agent && initialPosition)
        agent->SetDestination(initialPosition->transform()->position());
    // Scheduled whether or not a player is found, so the ghost returns to its post in both cases.
    Invoke("ChangeDestination", kReturnDelay);
    if (Ordvane::Player* p = Player.get()) {
        Ordvane::GameManager* flow = Ordvane::GameManager::Instance();
        // The cause is in place before the health change, so whatever reacts to the death can
        // already read it.
        if (flow)
            flow->SetDeathCause("The ghost caught you");
        // Refused (already dead, or the story still plays): the cause explains nothing.
        if (!p->ChangeHealth.Try(Ordvane::HealthEventData(kKillDelta)) && flow)
            flow->SetDeathCause({});
    } else {
        Log::Warningf("GhostController: '{}' struck but there is no Player", name());
    }

    GameObject* weapons = GameObject::Find("Weapons");
    RandomObjectInstantiate* placer = weapons ? weapons->GetComponent<RandomObjectInstantiate>() : nullptr;
    if (placer)
        placer->SetWeaponsToPosition();
    else
        Log::Error("GhostController: no object \"Weapons\" with a RandomObjectInstantiate; the weapons are not put back");
}

void GhostController::ChangeDestination()
{
    if (deathState)
        return;
    if (Animator* anim = animator.get()) {
        anim->ResetTrigger("attack");
        anim->SetTrigger("run");
    }
    if (!initialPosition)
        return;
    // Without an agent, or when Warp returns false, the transform is moved directly, so the ghost
    // reaches its post either way.
    const Vector3 post = initialPosition->transform()->position();
    // Warp drops the path, so the destination is set after it.
    if (NavMeshAgent* a = agent.get(); a && a->Warp(post))
        a->SetDestination(post);
    else
        transform()->setPosition(post);
}

void GhostController::Death()
{
    if (deathState)
        return;
    // Set before anything else, so a repeated call returns at the top and Update stops steering
    // the ghost.
    deathState = true;
    if (Animator* anim = animator.get()) {
        // A trigger fired earlier this frame would otherwise pull the body out of "death".
        anim->ResetTrigger("idle");
        anim->ResetTrigger("run");
        anim->ResetTrigger("attack");
        anim->SetTrigger("death");
    }
    // Update no longer touches the agent after death, so it would otherwise carry the body along
    // its path.
    if (agent)
        agent->setIsStopped(true);
    CancelInvoke("ChangeDestination");
    if (AudioSource* s = audioSource.get()) {
        // Ends the looping moan first; stopping the source after Play could cut off the death
        // sound.
        s->Stop();
        deathSound.Play(s);
    }
}

// SetDistanceFromGrenade has to be called first, as the field starts at 0, which counts as within
// reach. The value is squared: 3.5 m arrives as 12.25, inside the limit of 15, and 4 m as 16,
// outside it.
void GhostController::GrenadeDeath()
{
    Log::Messagef("Distancefrom grenade{}", distanceFromGrenade);
    if (!deathState && WithinGrenadeReach(distanceFromGrenade))
        Death();
}

} // namespace HollowHouse
