#pragma once
// The touch look: integrates this frame's look delta (mouseDirection, x yaw, y pitch, in look
// units) into target yaw and pitch with the stored sensitivities, eases the current angles
// toward them, and sets the local rotation of ObjectToRotate (or of its own object) directly.
// Sensitivity ("senX", both axes), "invertLook" and smoothing ("aimS") come from the settings
// store at start, and again whenever the settings page changes them (ReadSettings).
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

namespace Ordvane {

class RotationController : public Platform::Behaviour {
    HH_COMPONENT(RotationController)
public:
    // Stored look settings and their safe ranges: a zero or huge divisor would freeze or fling
    // the view, so values read from the store are clamped into these.
    static constexpr float DefaultSensitivity = 3.f, MinSensitivity = 0.05f, MaxSensitivity = 50.f;
    static constexpr float DefaultDelay = 1.f, MinDelay = 1.f, MaxDelay = 50.f;

    Platform::Vector2 mouseDirection{0.f}; // look delta this frame, look units (x yaw, y pitch up)
    Platform::Ref<Platform::GameObject> ObjectToRotate; // null: this object
    float sensitivityXMult = 1.f, sensitivityYMult = 1.f;
    float sensitivityX = 15.f, sensitivityY = 15.f; // degrees per look unit (from "senX" at start)
    float minimumX = -360.f, maximumX = 360.f;     // yaw limits, degrees
    float minimumY = -60.f, maximumY = 60.f;       // pitch limits, degrees
    float delayMouse = 3.f;                        // each frame the angles close 1/delayMouse of the gap
    float noiseX = 0.1f, noiseY = 0.1f;            // hand sway amplitude
    bool Noise = false;
    float rotationX = 0.f, rotationY = 0.f;         // current yaw and pitch, degrees
    float rotationXtemp = 0.f, rotationYtemp = 0.f; // target yaw and pitch, degrees
    Platform::Quaternion originalRotation{1.f, 0.f, 0.f, 0.f};
    float noisedeltaX = 0.f, noisedeltaY = 0.f;
    float stunY = 0.f;                              // pitch kick, decays by 1/20 per frame
    float breathHolderValtarget = 1.f, breathHolderVal = 1.f;
    Platform::Vector3 localCameraRotationOffset{0.f}; // decays per physics step; nothing reads it
    float clamXMin = 0.f, clamXMax = 0.f;           // outer yaw clamp, degrees (scene)
    float clamYMin = 0.f, clamYMax = 0.f;           // pitch thresholds, degrees (scene)

    void Aim(Platform::Vector2 direction) { mouseDirection = direction; }
    void Holdbreath(float value) { breathHolderValtarget = value; }
    void Stun(float value) { stunY = value; }
    void CameraForceRotation(Platform::Vector3 axis) { localCameraRotationOffset = axis; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // Reads the look settings again; the angles the player looks at stay as they are.
    void ReadSettings();

    // Clamps a stored value into lo..hi; a non-finite one becomes `fallback`.
    static float SaneSetting(float value, float lo, float hi, float fallback);
};

} // namespace Ordvane
