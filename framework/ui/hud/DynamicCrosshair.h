#pragma once
// A cross of four bars whose distance from the centre (the spread) the crosshair manager drives.
// The bars are images anchored at the crosshair's centre; distance is in canvas units.
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

namespace Platform {
class UIImage;
}

namespace Ordvane {

class DynamicCrosshair : public Platform::Behaviour {
    HH_COMPONENT(DynamicCrosshair)
public:
    float Distance() const { return m_Distance; }
    // Enables or disables the four bars.
    void SetActive(bool active);
    // Places the bars at (-d, 0), (d, 0), (0, -d), (0, d) and stores d.
    void SetDistance(float distance);
    void SetColor(const Platform::Color& color);

    void Awake() override { SetDistance(m_Distance); }

private:
    float m_Distance = 32.f; // 0..256 canvas units
    Platform::Ref<Platform::UIImage> m_Left, m_Right, m_Down, m_Up;
};

} // namespace Ordvane
