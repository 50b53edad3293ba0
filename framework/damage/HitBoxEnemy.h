#pragma once
// A damage receiver on a ghost's body part. Every hit costs the ghost one m_DamageMultiplier of
// its hits left, whatever the damage, and kills it at zero; a living entity at or above the part
// (none on the ghosts of this game) is also hurt as through a Hitbox. Set-up, hit events and the
// impact sound: BodyPart; on creation it also finds the hit counter at or above itself.
#include "framework/damage/BodyPart.h"

namespace Ordvane {

// What a ghost hitbox reports to: the owner's count of hits left and its death. Implemented by
// the game's ghost (kept here so the framework never names a game class).
class IEnemyHealth {
public:
    virtual ~IEnemyHealth() = default;
    virtual float HitsLeft() const = 0;
    virtual void LowerHitsLeft(float amount) = 0;
    // Idempotent: a dead owner stays as it is.
    virtual void Death() = 0;
};

class HitBoxEnemy : public BodyPart {
    HH_COMPONENT(HitBoxEnemy)
public:
    // BodyPart's set-up, then the hit counter at or above the part.
    void Awake() override;
    // Ignored while disabled. Hits on a dead ghost still count down and push the part.
    void TakeDamage(HealthEventData damageData) override;

    IEnemyHealth* Owner() const { return ghostController.get(); }

private:
    Platform::Ref<IEnemyHealth> ghostController; // nearest at or above, found on creation
    float health = 5.f;                          // kept from scene data; decides nothing
};

} // namespace Ordvane
