/*
 * Integrates velocity into position in physics steps and eases a separate output toward that
 * position in frames. Forces go into m_Velocity, either at once or through a queue of parts that
 * FixedUpdate takes from the front, and UpdatePosition then moves the state. Update reads
 * m_Position but does not alter it, so frame time shapes the smoothing and not the spring's own
 * motion. Adjust has to supply a stiffness before anything pulls toward rest.
 */
#include "framework/camera/Spring.h"

#include "framework/camera/SpringSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::Spring::Data, RegisterSpringDataFields)
{
    r.Field("Stiffness", &Spring::Data::Stiffness).Range(0, 1).Unit("fraction per step");
    r.Field("Damping", &Spring::Data::Damping).Range(0, 1).Unit("fraction per step");
}

HH_REGISTER_RECORD(Ordvane::SpringSettings, RegisterSpringSettingsFields)
{
    r.Field("Position", &SpringSettings::Position);
    r.Field("Rotation", &SpringSettings::Rotation);
}

HH_REGISTER_RECORD(Ordvane::SpringForce, RegisterSpringForceFields)
{
    r.Field("Force", &SpringForce::Force).Range(-1000, 1000).Unit("per step, in the spring's unit");
    r.Field("Distribution", &SpringForce::Distribution).Range(1, 100).Unit("steps");
}

namespace {

// Below this squared length a queued part counts as nothing (matches the idle test).
constexpr float kNegligibleSqr = 1e-10f;

float FiniteOrZero(float v) { return std::isfinite(v) ? v : 0.f; }

} // namespace

Spring::Spring(Type type, Platform::Transform* transform, const Platform::Vector3& restVector)
    : m_Type(type), m_Transform(transform), m_RestPosition(restVector)
{
}

void Spring::Reset()
{
    m_Position = Platform::Vector3(0.f);
    m_Velocity = Platform::Vector3(0.f);
    m_DistributedForce.fill(Platform::Vector3(0.f));
    m_PendingSlots = 0;
}

void Spring::Adjust(const Platform::Vector3& stiffness, const Platform::Vector3& damping)
{
    m_Stiffness = stiffness;
    m_Damping = damping;
}

Platform::Vector3 Spring::Finite(const Platform::Vector3& force)
{
    if (std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z))
        return force;
    if (!m_WarnedNonFinite) {
        m_WarnedNonFinite = true;
        Platform::Log::Warning("[Spring] - A force that is not a finite number was ignored.");
    }
    // Only the bad components are dropped: (NaN, 2, 0) becomes (0, 2, 0).
    return {FiniteOrZero(force.x), FiniteOrZero(force.y), FiniteOrZero(force.z)};
}

void Spring::UpdatePosition()
{
    // Velocity is kept finite too: a non-finite velocity would zero the state on every step
    // from then on and freeze the spring.
    m_Velocity = {FiniteOrZero(m_Velocity.x), FiniteOrZero(m_Velocity.y), FiniteOrZero(m_Velocity.z)};
    // Scale acts on the whole sum each time, so it compounds: at 0.5 a position of 1 with no
    // velocity goes to 0.5, then 0.25.
    const Platform::Vector3 p = (m_Position + m_Velocity) * m_Scale;
    m_Position = {FiniteOrZero(p.x), FiniteOrZero(p.y), FiniteOrZero(p.z)};
}

void Spring::AddForce(const Platform::Vector3& force)
{
    // The integration that follows moves the state by the whole velocity, not just the new force,
    // so a call between physics steps also advances motion already under way.
    m_Velocity += Finite(force);
    UpdatePosition();
}

void Spring::AddForce(const Platform::Vector3& force, int distribution)
{
    if (distribution > 1)
        AddDistributedForce(force, distribution);
    else
        AddForce(force);
}

void Spring::AddDistributedForce(const Platform::Vector3& force, int distribution)
{
    const int n = std::clamp(distribution, 1, kMaxDistribution);
    // A force of 6 over 3 steps adds 2 now and 2 to each of slots 0 and 1.
    const Platform::Vector3 part = Finite(force) / static_cast<float>(n);
    m_Velocity += part;
    UpdatePosition();
    for (int i = 0; i < n - 1; ++i)
        m_DistributedForce[static_cast<size_t>(i)] += part;
    // Taking the larger count keeps a short spread from cutting off a longer one still queued.
    m_PendingSlots = std::max(m_PendingSlots, n - 1);
}

void Spring::FixedUpdate()
{
    if (m_PendingSlots > 0) {
        // The pending count, not the first empty slot, bounds the shift: overlapping forces
        // that cancel in one slot must not strand the slots behind it.
        const Platform::Vector3 due = m_DistributedForce[0];
        if (Platform::Math::SqrMagnitude(due) >= kNegligibleSqr) {
            m_Velocity += due;
            UpdatePosition();
        }
        for (int i = 0; i + 1 < m_PendingSlots; ++i)
            m_DistributedForce[static_cast<size_t>(i)] = m_DistributedForce[static_cast<size_t>(i + 1)];
        // The shift copies, so the last slot must be emptied or a later spread would add to a
        // stale part.
        m_DistributedForce[static_cast<size_t>(m_PendingSlots - 1)] = Platform::Vector3(0.f);
        --m_PendingSlots;
    }

    // With stiffness 0.1, damping 0.25, rest 0 and a motionless state at 1, velocity becomes -0.1,
    // then -0.075, and position 0.925.
    m_Velocity += (m_RestPosition - m_Position) * m_Stiffness;
    m_Velocity *= Platform::Vector3(1.f) - m_Damping;
    UpdatePosition();
}

void Spring::Update() { Update(Platform::Time::deltaTime()); }

void Spring::Update(float deltaTime)
{
    // At speed 25 a 0.02 s frame covers half the gap; from 0.04 s on, the clamp lands on the state
    // instead of passing it.
    if (m_LerpSpeed > 0.f)
        m_LerpedPosition = Platform::Math::Lerp(m_LerpedPosition, m_Position, Platform::Math::Clamp01(deltaTime * m_LerpSpeed));
    else
        m_LerpedPosition = m_Position;

    Platform::Transform* t = m_Transform.get();
    if (!t)
        return;
    switch (m_Type) {
    case Type::OverrideLocalPosition: t->setLocalPosition(m_LerpedPosition); break;
    // Builds on the transform's present value, so an earlier write must set it afresh each frame
    // or the offsets pile up.
    case Type::AddToLocalPosition: t->setLocalPosition(t->localPosition() + m_LerpedPosition); break;
    case Type::OverrideLocalRotation: t->setLocalEulerAngles(m_LerpedPosition); break;
    case Type::AddToLocalRotation: t->setLocalEulerAngles(t->localEulerAngles() + m_LerpedPosition); break;
    case Type::DontUpdate: break;
    }
}

} // namespace Ordvane
