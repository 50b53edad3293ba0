#include "framework/camera/CameraShake.h"

#include "framework/camera/Spring.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"

#include <cmath>

namespace Ordvane {

namespace {

// -1 slightly more often than +1 (51 of 100), as the swing directions were tuned with.
float RandomSign() { return Platform::Random::Range(0, 100) <= 50 ? -1.f : 1.f; }

} // namespace

CameraShake::CameraShake(const CameraShakeSettings& settings, Spring* positionSpring, Spring* rotationSpring, float scale)
    : m_Settings(settings), m_PositionSpring(positionSpring), m_RotationSpring(rotationSpring), m_Speed(settings.Speed),
      m_Scale(scale), xSign(RandomSign()), ySign(RandomSign()), zSign(RandomSign()),
      m_EndTime(Platform::Time::time() + settings.Duration)
{
}

bool CameraShake::IsDone() const
{
    // A zero duration would divide by zero in the fade below; such a shake is over at once.
    return !(m_Settings.Duration > 0.f) || Platform::Time::time() > m_EndTime;
}

void CameraShake::FixedUpdate()
{
    if (IsDone())
        return;
    const float remaining = m_EndTime - Platform::Time::time();
    const float angle = remaining * m_Speed;
    const float decay = m_Settings.Decay.Evaluate(1.f - remaining / m_Settings.Duration);
    AddForce(m_PositionSpring, m_Settings.PositionAmplitude, angle, decay);
    AddForce(m_RotationSpring, m_Settings.RotationAmplitude, angle, decay);
}

void CameraShake::AddForce(Spring* spring, const Platform::Vector3& amplitude, float angle, float decay) const
{
    if (!spring)
        return;
    const Platform::Vector3 force(amplitude.x * xSign * std::sin(angle), amplitude.y * ySign * std::cos(angle),
                                  amplitude.z * zSign * std::sin(angle));
    spring->AddForce(force * m_Scale * decay);
}

} // namespace Ordvane
