/*
 * Listens to the entity's health and runs the death sequence once. Awake subscribes and OnDestroy
 * unsubscribes; in between, Die goes from sound and animation through the scene's lists to the
 * delayed destruction and the Death message.
 */
#include "framework/damage/EntityDeathHandler.h"

#include "framework/core/LivingEntity.h"
#include "platform/scene/Lifecycle.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(EntityDeathHandler, LivingEntityComponent)
void EntityDeathHandler::RegisterType(Platform::TypeBuilder<EntityDeathHandler>& t)
{
    t.Field("m_AudioSource", &EntityDeathHandler::m_AudioSource);
    t.Field("m_DeathAudio", &EntityDeathHandler::m_DeathAudio);
    t.Field("m_ObjectsToDisable", &EntityDeathHandler::m_ObjectsToDisable);
    t.Field("m_BehavioursToDisable", &EntityDeathHandler::m_BehavioursToDisable);
    t.Field("m_CollidersToDisable", &EntityDeathHandler::m_CollidersToDisable);
    t.Field("m_EnableDeathAnim", &EntityDeathHandler::m_EnableDeathAnim);
    t.Field("m_Animator", &EntityDeathHandler::m_Animator);
    t.Field("m_DestroyTimer", &EntityDeathHandler::m_DestroyTimer).Range(0, 3600).Unit("s");
}

void EntityDeathHandler::Awake()
{
    if (LivingEntity* e = Entity())
        e->Health.AddChangeListener(this, &EntityDeathHandler::OnChanged_Health);
}

void EntityDeathHandler::OnDestroy()
{
    // Uses the cached reference, not Entity(), which could start a new parent search during
    // teardown.
    if (LivingEntity* e = m_Entity.get())
        e->Health.RemoveChangeListener(this, &EntityDeathHandler::OnChanged_Health);
}

void EntityDeathHandler::OnChanged_Health(const float& health)
{
    // The exact test relies on writers of Health stopping at 0; -5 would not count as death.
    // m_Dead covers health that rises and falls to 0 again before the object is gone.
    if (health == 0.f && !m_Dead)
        Die();
}

void EntityDeathHandler::Die()
{
    // Set first, so a health change raised during the sequence cannot start it again.
    m_Dead = true;
    m_DeathAudio.Play(ItemSelection::Method::Random, m_AudioSource.get(), 1.f);
    // Before the behaviours below are switched off: the animator may be among them.
    if (m_EnableDeathAnim)
        if (Platform::Animator* animator = m_Animator.get())
            animator->SetTrigger("Die");
    // Null entries (objects destroyed or never wired) are skipped.
    for (auto& o : m_ObjectsToDisable)
        if (o)
            o->SetActive(false);
    for (auto& b : m_BehavioursToDisable) {
        if (!b)
            continue;
        // Matches the registered type name exactly, so a component registered under another name
        // is disabled instead.
        if (b->type() && b->type()->name == "Animator")
            Platform::Destroy(b.get());
        else
            b->setEnabled(false);
    }
    for (auto& c : m_CollidersToDisable)
        if (c)
            c->setEnabled(false);
    // With the default 5 s the object still exists while Death goes out below.
    Platform::Destroy(gameObject(), m_DestroyTimer);
    // Sent last, so listeners find the listed objects already switched off.
    if (LivingEntity* e = Entity())
        e->Death.Send();
}

} // namespace Ordvane
