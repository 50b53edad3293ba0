#pragma once
// Cuts a hole in the navigation mesh while enabled with m_Carve set (a closed door); the hole
// closes again when it is disabled or destroyed. Box: `m_Size` full extents in the object's axes
// (a turned box carves its world-aligned bounds). Cylinder: diameter `m_Size.x`, height `m_Size.y`. Moving the
// object re-carves at its new place at the next update. Without m_Carve it does nothing (agents
// here avoid each other, not uncarved obstacles).
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <cstdint>

namespace Platform {

enum class NavMeshObstacleShape { Cylinder = 0, Box = 1 };

class NavMeshObstacle final : public Behaviour {
    HH_COMPONENT(NavMeshObstacle)
public:
    NavMeshObstacleShape shape() const { return m_Shape; }
    void setShape(NavMeshObstacleShape s) { m_Shape = s; m_Changed = true; }
    Vector3 size() const { return m_Size; }
    void setSize(const Vector3& s) { m_Size = s; m_Changed = true; }
    Vector3 center() const { return m_Center; }
    void setCenter(const Vector3& c) { m_Center = c; m_Changed = true; }
    bool carving() const { return m_Carve; }
    void setCarving(bool carve) { m_Carve = carve; m_Changed = true; }

    // Engine side: the tile-cache obstacle while carving (0 when none).
    uint32_t obstacleRef = 0;
    Vector3 carvedPosition{0.f};
    Quaternion carvedRotation{1.f, 0.f, 0.f, 0.f};
    bool changed() const { return m_Changed; }
    void clearChanged() { m_Changed = false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    NavMeshObstacleShape m_Shape = NavMeshObstacleShape::Box;
    Vector3 m_Size{1.f};
    Vector3 m_Center{0.f};
    bool m_Carve = true;
    bool m_Changed = true;
};

} // namespace Platform

namespace Platform {
HH_ENUM_NAMES(Platform::NavMeshObstacleShape, "Cylinder", "Box");
}
