#pragma once
// Where a shot was fired and by whom; what listeners of AudioUtils::LastGunshot read. Immutable.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace Ordvane {

class LivingEntity;

class Gunshot {
public:
    Gunshot(const Platform::Vector3& position, LivingEntity* entityThatShot);

    const Platform::Vector3& Position() const { return m_Position; }
    // Null once the shooter is gone.
    LivingEntity* EntityThatShot() const { return m_EntityThatShot.get(); }

private:
    Platform::Vector3 m_Position;
    Platform::Ref<LivingEntity> m_EntityThatShot;
};

} // namespace Ordvane
