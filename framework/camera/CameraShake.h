#pragma once
// A running shake: from its construction until now + Duration it pushes an oscillating, fading
// force into a position spring and a rotation spring on every physics step. Its owner (the
// camera, which also owns both springs and outlives the shake) calls FixedUpdate every physics
// step and drops the shake once IsDone. Many shakes may share the same two springs.
#include "framework/camera/CameraShakeSettings.h"

namespace Ordvane {

class Spring;

class CameraShake {
public:
    // Copies the settings; `scale` multiplies every force (1 = as set). The random signs pick
    // the swing direction per axis. Either spring may be null.
    CameraShake(const CameraShakeSettings& settings, Spring* positionSpring, Spring* rotationSpring, float scale);

    // Adds this step's force to both springs while the game clock has not passed the end time.
    void FixedUpdate();
    // Past the end time, or a duration that is not positive (such a shake never pushes).
    bool IsDone() const;
    float EndTime() const { return m_EndTime; }

private:
    void AddForce(Spring* spring, const Platform::Vector3& amplitude, float angle, float decay) const;

    CameraShakeSettings m_Settings;
    Spring* m_PositionSpring;
    Spring* m_RotationSpring;
    float m_Speed;
    float m_Scale;
    float xSign, ySign, zSign; // -1 or +1
    float m_EndTime;           // game-clock seconds
};

} // namespace Ordvane
