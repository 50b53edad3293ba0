#pragma once
// Keeps the framework's look angles (x pitch, y yaw, degrees), which weapon recoil adjusts and
// reads. It turns nothing: the view is turned by the input's RotationController (the touch
// look). Sits on the camera root; m_LookRoot is that root, m_PlayerRoot the body that yaws.
#include "framework/core/LivingEntityComponent.h"
#include "platform/core/Math.h"

namespace Ordvane {

class MouseLook : public PlayerComponent {
    HH_COMPONENT(MouseLook)
public:
    float SensitivityFactor = 1.f;

    // Pitch (x) and yaw (y), degrees.
    Platform::Vector2 LookAngles() const { return m_LookAngles; }
    void SetLookAngles(const Platform::Vector2& angles) { m_LookAngles = angles; }
    // The player's own look movement of the last frame (pitch, yaw degrees), taken from the
    // touch look's input; weapon recoil reads it as counter-movement.
    Platform::Vector2 LastMovement() const { return m_LastMovement; }
    // Adds degrees to the look angles and turns the view by as much (the touch look's pitch on
    // the look root and yaw on the player root): weapon recoil's kick and return.
    void Kick(const Platform::Vector2& degrees);

    // Adds to the look angles (degrees).
    void MoveCamera(float verticalMove, float horizontalMove);
    // The angles were restored from elsewhere: the start keeps them.
    void OnLoad() { m_Loaded = true; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    Platform::Ref<Platform::Transform> m_LookRoot;
    Platform::Ref<Platform::Transform> m_PlayerRoot;
    Platform::Vector2 m_LookAngles{0.f};
    Platform::Vector2 m_LastMovement{0.f};
    bool m_Loaded = false;
};

} // namespace Ordvane
