/*
 * Heals the player as soon as the item is wielded, with no separate use. Wield starts the
 * animation and the Heal coroutine, which plays the effects, waits, changes the player's health
 * and then stops the Healing activity. m_IsHealing spans that run and keeps a second wield from
 * starting another.
 */
#include "framework/equipment/types/HealingItem.h"

#include "framework/core/Player.h"
#include "framework/damage/HealthEventData.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"

#include <algorithm>

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::HealingItem::HealingSettings, RegisterHealingSettingsFields)
{
    using S = HealingItem::HealingSettings;
    r.Field("HealTime", &S::HealTime).Range(0, 60).Unit("s");
    r.Field("UseAnimSpeed", &S::UseAnimSpeed).Range(0, 100).Unit("factor");
    r.Field("GiveHealthDelay", &S::GiveHealthDelay).Range(0, 60).Unit("s");
    r.Field("MinHealingAmount", &S::MinHealingAmount).Range(0, 100000).Unit("hit points");
    r.Field("MaxHealingAmount", &S::MaxHealingAmount).Range(0, 100000).Unit("hit points");
}

HH_REGISTER_COMPONENT(HealingItem, EquipmentItem)
void HealingItem::RegisterType(Platform::TypeBuilder<HealingItem>& t)
{
    t.Field("m_HealingSettings", &HealingItem::m_HealingSettings);
    t.Field("m_HealingCameraForces", &HealingItem::m_HealingCameraForces);
    t.Field("m_HealingAudio", &HealingItem::m_HealingAudio);
}

void HealingItem::Awake()
{
    EquipmentItem::Awake();
    if (m_HealingSettings.UseAnimSpeed <= 0.f)
        Platform::Log::Warningf("'{}': UseAnimSpeed {} would never finish the heal; 1 is used.", gameObject()->name(),
                                m_HealingSettings.UseAnimSpeed);
    // Random::Range is given the smaller amount first: authored values of 40 and 20 become 20 and
    // 40.
    if (m_HealingSettings.MaxHealingAmount < m_HealingSettings.MinHealingAmount)
        std::swap(m_HealingSettings.MinHealingAmount, m_HealingSettings.MaxHealingAmount);
}

// Replaces the base wield without calling it, so the base's ammunition lookup and equip sounds and
// forces do not run here.
void HealingItem::Wield(const std::shared_ptr<SaveableItem>&)
{
    if (m_IsHealing)
        return;
    m_IsHealing = true;
    if (Platform::Animator* animator = HandlerAnimator()) {
        animator->SetFloat("Use Speed", Speed());
        animator->SetTrigger("Use");
    }
    StartCoroutine(Heal());
}

Platform::Routine HealingItem::Heal()
{
    const float delay = m_HealingSettings.GiveHealthDelay;
    // Speed() must be above zero. A delay of 2 s at speed 2 gives health after 1 s and finishes at
    // 2 s; at speed 0.5 both happen at 4 s, as no remainder is left to wait.
    const float t = delay / Speed();
    if (EquipmentHandler* handler = Handler()) {
        handler->PlayCameraForces(m_HealingCameraForces);
        handler->PlaySounds(m_HealingAudio, this);
    }
    if (Platform::Animator* animator = HandlerAnimator())
        animator->SetTrigger("Use");
    co_await Platform::WaitForSeconds(t);

    // Fetched after the wait, and again before the stop, because the player may be gone by then.
    // The result of Try is not read, so a refused change still ends the heal.
    Ordvane::Player* player = Player();
    if (player)
        player->ChangeHealth.Try(HealthEventData(
            Platform::Random::Range(m_HealingSettings.MinHealingAmount, m_HealingSettings.MaxHealingAmount)));

    if (delay - t > 0.f)
        co_await Platform::WaitForSeconds(delay - t);
    // Cleared before ForceStop, so a wield of this object that the stop leads to is not turned
    // away.
    m_IsHealing = false;
    // Ending Healing uses this item up and takes out the previous one (the heals manager).
    if ((player = Player()))
        player->Healing.ForceStop();
}

} // namespace Ordvane
