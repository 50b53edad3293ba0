/*
 * Runs a one-shot fuse from launch to blast. Launch either starts Countdown at once or stores the
 * launcher until OnCollisionEnter starts it. Countdown waits, frees the explosion and the fire
 * from this object, sets them off and then destroys the object. Three flags keep repeated launches
 * and contacts from starting a second blast.
 */
#include "framework/interactables/Explosive.h"

#include "framework/core/LivingEntity.h"
#include "framework/destructibles/Explosion.h"
#include "framework/destructibles/LingeringFire.h"
#include "platform/core/Log.h"
#include "platform/scene/Lifecycle.h"

namespace Ordvane {

using namespace Platform;

HH_REGISTER_COMPONENT(Explosive, Ordvane::Projectile)
void Explosive::RegisterType(TypeBuilder<Explosive>& t)
{
    t.Field("m_DetonateOnImpact", &Explosive::m_DetonateOnImpact);
    t.Field("m_DetonationDelay", &Explosive::m_DetonationDelay).Range(0, 600).Unit("s");
    t.Field("m_ObjectToDisable", &Explosive::m_ObjectToDisable);
    t.Field("m_Explosion", &Explosive::m_Explosion);
    t.Field("m_LingeringFire", &Explosive::m_LingeringFire);
    t.Field("m_OnExplosiveLaunched", &Explosive::m_OnExplosiveLaunched);
}

void Explosive::Launch(LivingEntity* launcher)
{
    // The flag is set at launch and not at the blast, so IsDetonating is already true while an
    // impact-fused explosive is still flying.
    if (m_IsDetonating)
        return;
    m_IsDetonating = true;
    m_Launched = true;
    for (const std::string& method : m_OnExplosiveLaunched)
        for (Component* c : GetComponents<Component>())
            c->CallMethod(method);
    if (!m_DetonateOnImpact)
        StartCoroutine(Countdown(Ref<LivingEntity>(launcher)));
    else
        m_Detonator = launcher;
}

void Explosive::OnCollisionEnter(const Collision& /*collision*/)
{
    // Contacts before Launch, such as touching whatever holds it, do not light the fuse.
    if (m_DetonateOnImpact && m_Launched)
        StartCoroutine(Countdown(m_Detonator));
}

Routine Explosive::Countdown(Ref<LivingEntity> detonator)
{
    if (m_CountdownStarted)
        co_return;
    m_CountdownStarted = true;
    m_DetonateOnImpact = false; // only the first contact counts
    // This should not be the explosive itself or a parent of it, as a routine stops when its
    // object is deactivated.
    if (GameObject* hidden = m_ObjectToDisable.get())
        hidden->SetActive(false);
    co_await WaitForSeconds(m_DetonationDelay);

    if (Explosion* explosion = m_Explosion.get()) {
        // Detaching has to come before the Destroy at the end, which would otherwise take the
        // child down with this object.
        explosion->transform()->SetParent(nullptr, true);
        explosion->gameObject()->SetActive(true);
        explosion->Explode(detonator.get());
        Destroy(explosion->gameObject(), kExplosionLifetime); // it holds nothing once it has gone off
    } else {
        Log::Warningf("[Explosive] - '{}' has no explosion assigned: it goes off without a blast.", name());
    }
    if (LingeringFire* fire = m_LingeringFire.get()) {
        fire->transform()->SetParent(nullptr, true);
        fire->transform()->setRotation(Quaternion(1.f, 0.f, 0.f, 0.f));
        fire->gameObject()->SetActive(true);
        fire->StartFire();
    }
    Log::Message("Blast");
    Destroy(gameObject());
}

} // namespace Ordvane
