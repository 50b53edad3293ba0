#pragma once
// A walker steered over the navigation mesh by the crowd simulation. While enabled (and a mesh
// exists) it holds a crowd slot; each frame, after every Update, the crowd moves it and the agent
// writes its object's position and turns the object toward its travel direction at angularSpeed.
// Disabled agents leave the crowd and keep their place.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

class NavMeshWorld;

class NavMeshAgent final : public Behaviour {
    HH_COMPONENT(NavMeshAgent)
public:
    // Asks for a path to the mesh point nearest `target`; false when the agent is off the mesh
    // (disabled, no mesh) or no mesh point lies near the target. isStopped is left as it is.
    // Called every frame for a moving target, it searches a new path only when the target has
    // moved more than repathDistance from where the last search aimed, repathInterval has passed
    // since it, or the agent has no corner left to steer to; in between the path's end slides
    // along the mesh to the target (cheap), so the agent still heads for where the target is.
    // Both 0 (the default): every call searches anew.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return m_Destination; }
    // Stopped agents brake to a halt and keep their destination; clearing resumes toward it.
    bool isStopped() const { return m_IsStopped; }
    void setIsStopped(bool stopped);
    void ResetPath();
    // Moves the agent to the mesh point nearest `position` at once (drops the path); false when
    // none lies within 2 m.
    bool Warp(const Vector3& position);

    float speed() const { return m_Speed; }                 // m/s
    void setSpeed(float v) { m_Speed = v < 0.f ? 0.f : v; m_ParamsChanged = true; }
    float acceleration() const { return m_Acceleration; }   // m/s²
    void setAcceleration(float a) { m_Acceleration = a < 0.f ? 0.f : a; m_ParamsChanged = true; }
    float angularSpeed() const { return m_AngularSpeed; }   // degrees/s
    void setAngularSpeed(float d) { m_AngularSpeed = d < 0.f ? 0.f : d; }
    float stoppingDistance() const { return m_StoppingDistance; } // metres short of the target
    void setStoppingDistance(float d) { m_StoppingDistance = d < 0.f ? 0.f : d; }
    float repathDistance() const { return m_RepathDistance; } // metres
    void setRepathDistance(float d) { m_RepathDistance = d < 0.f ? 0.f : d; }
    float repathInterval() const { return m_RepathInterval; } // seconds of game time
    void setRepathInterval(float s) { m_RepathInterval = s < 0.f ? 0.f : s; }
    float radius() const { return m_Radius; }
    float height() const { return m_Height; }

    // Along the path to the destination (straight distance past the known corners).
    float remainingDistance() const { return m_RemainingDistance; }
    bool hasPath() const { return m_HasPath; }
    bool pathPending() const { return m_PathPending; }
    Vector3 velocity() const { return m_Velocity; }
    bool isOnNavMesh() const { return m_CrowdIndex >= 0; }

    void Start() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;
    // Marks the colliders of this object and its children as a moving agent's body.
    void MarkBodyColliders();
    float m_Speed = 3.5f;
    float m_Acceleration = 8.f;
    float m_AngularSpeed = 120.f;
    float m_StoppingDistance = 0.f;
    float m_Radius = 0.5f;
    float m_Height = 2.f;
    float m_RepathDistance = 0.f; // metres the target may move from the last search's aim, >= 0
    float m_RepathInterval = 0.f; // seconds between searches for a moving target, >= 0 (0: every call)

    int m_CrowdIndex = -1;
    bool m_IsStopped = false;
    bool m_HasDestination = false;
    bool m_Arrived = false;
    bool m_ParamsChanged = false;
    bool m_HasPath = false;
    bool m_PathPending = false;
    float m_RemainingDistance = 0.f;
    Vector3 m_Destination{0.f};
    bool m_Searched = false;       // a path search was asked for (until reset, stop or warp)
    Vector3 m_SearchedTarget{0.f}; // the target it aimed at, and when (game clock, seconds)
    float m_SearchTime = 0.f;
    uint64_t m_TargetPoly = 0;     // mesh polygon of the last target found (a cache for the next)
    Vector3 m_Velocity{0.f};
    Vector3 m_WrittenPosition{0.f}; // position written last frame; a different one is a teleport
    bool m_Written = false;
};

} // namespace Platform
