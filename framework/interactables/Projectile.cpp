/*
 * Registers the abstract launchable base, which has no fields to expose.
 */
#include "framework/interactables/Projectile.h"

namespace Ordvane {

HH_REGISTER_ABSTRACT(Projectile, Platform::Behaviour)
void Projectile::RegisterType(Platform::TypeBuilder<Projectile>&) {}

} // namespace Ordvane
