#pragma once
// A short-lived shot effect (muzzle flash, tracer): from each activation it flies along its
// forward axis at m_Speed metres per second and hides its renderers after m_Lifetime seconds,
// so a pooled copy shows only for its moment although the pool keeps it out longer. Per frame,
// on the game clock.
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace Ordvane {

class EffectStreak : public Platform::Behaviour {
    HH_COMPONENT(EffectStreak)
public:
    bool Visible() const { return m_Visible; }

    void OnEnable() override;
    void Update() override;

private:
    void Show(bool visible);

    float m_Speed = 0.f;     // m/s along +z
    float m_Lifetime = 0.05f; // seconds shown
    float m_StartTime = 0.f;
    bool m_Visible = false;
};

} // namespace Ordvane
