#include "framework/core/Player.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(Player, LivingEntity)
void Player::RegisterType(Platform::TypeBuilder<Player>&) {}

} // namespace Ordvane
