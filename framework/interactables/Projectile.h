#pragma once
// Something sent into the world by a throw or a launcher: a bolt (ShaftedProjectile) or a
// grenade (Explosive). The thrower sets the body's velocity first, then calls Launch.
#include "platform/scene/GameObject.h"

namespace Ordvane {

class LivingEntity;

class Projectile : public Platform::Behaviour {
    HH_COMPONENT(Projectile)
public:
    // `launcher`: who threw or shot it (damage source); may be null.
    virtual void Launch(LivingEntity* launcher) = 0;
};

} // namespace Ordvane
