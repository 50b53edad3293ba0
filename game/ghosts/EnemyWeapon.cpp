/*
 * Writes one log message for each collision the engine reports to this component, naming the
 * object that was hit, and changes no game state.
 */
#include "game/ghosts/EnemyWeapon.h"

#include "framework/core/Player.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace HollowHouse {

HH_REGISTER_COMPONENT(HollowHouse::EnemyWeapon, Platform::Behaviour)
void EnemyWeapon::RegisterType(Platform::TypeBuilder<EnemyWeapon>& t) { t.Field("Player", &EnemyWeapon::Player); }

void EnemyWeapon::OnCollisionEnter(const Platform::Collision& collision)
{
    const Platform::Collider* other = collision.collider;
    // A collision without a collider is still logged, as "(none)".
    Platform::Log::Message("collision Object" + (other ? other->gameObject()->name() : std::string("(none)")));
}

} // namespace HollowHouse
