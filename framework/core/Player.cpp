/*
 * Registers the player as a LivingEntity with one more wired reference, its camera.
 */
#include "framework/core/Player.h"

#include "framework/camera/FirstPersonCamera.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(Player, LivingEntity)
void Player::RegisterType(Platform::TypeBuilder<Player>& t) { t.Field("m_Camera", &Player::m_Camera); }

} // namespace Ordvane
