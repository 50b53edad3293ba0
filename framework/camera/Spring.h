#pragma once
// A damped spring over a 3-vector (a local position in metres or local Euler angles in degrees)
// that turns forces into procedural view and weapon motion. Its owner steps it with FixedUpdate
// every physics step (0.02 s) and writes its smoothed output to the transform with Update every
// frame, in a fixed order among the springs that share a transform (overriding ones first).
// Not a component: it lives inside its owner and has no engine call-backs of its own.
#include "framework/camera/SpringForce.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

#include <array>

namespace Platform {
class Transform;
}

namespace Ordvane {

class Spring {
public:
    // How the output is written to the transform each frame.
    enum class Type {
        DontUpdate = 0,
        OverrideLocalPosition = 1,
        AddToLocalPosition = 2,
        OverrideLocalRotation = 3,
        AddToLocalRotation = 4,
    };

    // Spring constants, per physics step and dimensionless: stiffness is the fraction of the
    // distance to rest added to the velocity per step, damping the fraction of the velocity
    // removed per step (0..1 keeps the spring stable). Member defaults equal Default().
    struct Data {
        HH_RECORD_TYPE(Data);
        Platform::Vector3 Stiffness{0.1f, 0.1f, 0.1f};
        Platform::Vector3 Damping{0.25f, 0.25f, 0.25f};
        static Data Default() { return {}; }
    };

    // Longest spread of one force, in physics steps (slots of the pending-force queue).
    static constexpr int kMaxDistribution = 100;

    // `transform` may be null (DontUpdate) and may die before the spring: writing then stops.
    // The constants start at zero until Adjust is called; Scale starts at 1.
    Spring(Type type, Platform::Transform* transform, const Platform::Vector3& restVector = Platform::Vector3(0.f));

    // Zeroes the state, the velocity and every pending distributed force. The smoothed output
    // and the rest value stay, so the output glides back on the next frames.
    void Reset();
    void Adjust(const Platform::Vector3& stiffness, const Platform::Vector3& damping);
    void Adjust(const Data& data) { Adjust(data.Stiffness, data.Damping); }

    // Immediate impulse: velocity += force, then one integration. Components that are not
    // finite are ignored (logged once per spring), so one bad force cannot freeze the spring.
    void AddForce(const Platform::Vector3& force);
    // Spread over `distribution` physics steps when above 1, otherwise immediate.
    void AddForce(const Platform::Vector3& force, int distribution);
    void AddForce(const SpringForce& force) { AddForce(force.Force, force.Distribution); }
    // Splits `force` evenly over `distribution` steps (capped at kMaxDistribution; below 2 is 1):
    // the first part at once, the rest on the next physics steps; overlapping spreads add up.
    void AddDistributedForce(const Platform::Vector3& force, int distribution);

    // Physics step: the pending part of distributed forces, the spring's pull, one integration.
    void FixedUpdate();
    // Frame: smooths the output toward the state by LerpSpeed and writes it by type.
    void Update(float deltaTime);
    void Update();

    // The smoothed output (what is written to the transform).
    Platform::Vector3 Position() const { return m_LerpedPosition; }
    // The unsmoothed state and its change per physics step.
    Platform::Vector3 State() const { return m_Position; }
    Platform::Vector3 Velocity() const { return m_Velocity; }
    Platform::Vector3 RestPosition() const { return m_RestPosition; }
    Platform::Vector3 Stiffness() const { return m_Stiffness; }
    Platform::Vector3 Damping() const { return m_Damping; }
    Type type() const { return m_Type; }
    // Number of physics steps that still hold a part of a distributed force.
    int PendingSteps() const { return m_PendingSlots; }

    // Multiplier of the state at every integration; 1 unless changed.
    float Scale() const { return m_Scale; }
    void setScale(float scale) { m_Scale = scale; }
    // Output smoothing rate per second; 0 writes the state unsmoothed.
    float LerpSpeed() const { return m_LerpSpeed; }
    void setLerpSpeed(float speed) { m_LerpSpeed = speed; }

private:
    void UpdatePosition(); // position := (position + velocity) × Scale, kept finite
    Platform::Vector3 Finite(const Platform::Vector3& force);

    float m_Scale = 1.f;
    float m_LerpSpeed = 0.f;
    Platform::Vector3 m_Stiffness{0.f};
    Platform::Vector3 m_Damping{0.f};
    Type m_Type;
    Platform::Ref<Platform::Transform> m_Transform;
    Platform::Vector3 m_Position{0.f};
    Platform::Vector3 m_LerpedPosition{0.f};
    Platform::Vector3 m_RestPosition;
    Platform::Vector3 m_Velocity{0.f};
    // Parts of distributed forces still to come, slot 0 on the next physics step. Only slots
    // below m_PendingSlots may be non-zero; an idle spring checks one integer per step.
    std::array<Platform::Vector3, kMaxDistribution> m_DistributedForce{};
    int m_PendingSlots = 0;
    bool m_WarnedNonFinite = false;
};

HH_ENUM_NAMES(Spring::Type, "DontUpdate", "OverrideLocalPosition", "AddToLocalPosition", "OverrideLocalRotation",
              "AddToLocalRotation");

} // namespace Ordvane
