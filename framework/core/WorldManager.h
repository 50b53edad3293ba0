#pragma once
// Scene-wide facts about the world: where north lies, for the compass.
#include "framework/core/Singleton.h"
#include "platform/core/Math.h"

namespace Ordvane {

class WorldManager : public Singleton<WorldManager> {
    HH_COMPONENT(WorldManager)
public:
    // World forward turned about world up by m_NorthAngleDirection degrees.
    Platform::Vector3 NorthDirection() const;

private:
    float m_NorthAngleDirection = 0.f; // degrees
};

} // namespace Ordvane
