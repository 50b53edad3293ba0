#include "framework/player/RotationController.h"

#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/settings/SettingsStore.h"

#include <cmath>

namespace Ordvane {

using Platform::Math::Clamp;
using Platform::SettingsStore;

HH_REGISTER_COMPONENT(RotationController, Platform::Behaviour)
void RotationController::RegisterType(Platform::TypeBuilder<RotationController>& t)
{
    t.Field("ObjectToRotate", &RotationController::ObjectToRotate);
    t.Field("sensitivityXMult", &RotationController::sensitivityXMult).Range(0, 100).Unit("factor");
    t.Field("sensitivityYMult", &RotationController::sensitivityYMult).Range(0, 100).Unit("factor");
    t.Field("sensitivityX", &RotationController::sensitivityX).Range(0, 1000).Unit("degrees per look unit");
    t.Field("sensitivityY", &RotationController::sensitivityY).Range(0, 1000).Unit("degrees per look unit");
    t.Field("minimumX", &RotationController::minimumX).Range(-360, 360).Unit("degrees");
    t.Field("maximumX", &RotationController::maximumX).Range(-360, 360).Unit("degrees");
    t.Field("minimumY", &RotationController::minimumY).Range(-180, 180).Unit("degrees");
    t.Field("maximumY", &RotationController::maximumY).Range(-180, 180).Unit("degrees");
    t.Field("delayMouse", &RotationController::delayMouse).Range(1, 1000).Unit("frames");
    t.Field("noiseX", &RotationController::noiseX).Range(0, 100).Unit("degrees");
    t.Field("noiseY", &RotationController::noiseY).Range(0, 100).Unit("degrees");
    t.Field("Noise", &RotationController::Noise);
    t.Field("clamXMin", &RotationController::clamXMin).Range(-360, 360).Unit("degrees");
    t.Field("clamXMax", &RotationController::clamXMax).Range(-360, 360).Unit("degrees");
    t.Field("clamYMin", &RotationController::clamYMin).Range(-360, 360).Unit("degrees");
    t.Field("clamYMax", &RotationController::clamYMax).Range(-360, 360).Unit("degrees");
}

float RotationController::SaneSetting(float value, float lo, float hi, float fallback)
{
    return std::isfinite(value) ? Clamp(value, lo, hi) : fallback;
}

void RotationController::Start()
{
    ReadSettings();
    Platform::GameObject* target = ObjectToRotate ? ObjectToRotate.get() : gameObject();
    originalRotation = target->transform()->localRotation();
}

void RotationController::ReadSettings()
{
    if (!SettingsStore::HasKey("senX")) {
        SettingsStore::SetFloat("senX", DefaultSensitivity);
        SettingsStore::SetFloat("senY", DefaultSensitivity);
    }
    // The menu's one sensitivity slider writes "senX" only, so it sets both axes.
    const float sens = SaneSetting(SettingsStore::GetFloat("senX", DefaultSensitivity), MinSensitivity, MaxSensitivity, DefaultSensitivity);
    sensitivityX = sensitivityY = sens;
    // "invertLook" 1 turns the pitch the other way (the settings page's switch).
    if (SettingsStore::GetInt("invertLook", 0) == 1)
        sensitivityY = -sensitivityY;
    if (!SettingsStore::HasKey("aimS"))
        SettingsStore::SetFloat("aimS", DefaultDelay);
    delayMouse = SaneSetting(SettingsStore::GetFloat("aimS", DefaultDelay), MinDelay, MaxDelay, DefaultDelay);
}

void RotationController::Update()
{
    const float timeScale = Platform::Time::timeScale();
    stunY -= stunY / 20.f;

    if (Noise) {
        const float time = Platform::Time::time();
        const float r1 = static_cast<float>(Platform::Random::Range(-10, 10));
        const float r2 = static_cast<float>(Platform::Random::Range(-10, 10));
        noisedeltaX += timeScale * (noiseX * std::cos(time) * r1 / 5.f - noisedeltaX) / 100.f;
        noisedeltaY += timeScale * (noiseY * std::sin(time) * r2 / 5.f - noisedeltaY) / 100.f;
    } else {
        noisedeltaX = noisedeltaY = 0.f;
    }

    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;

    const float delay = SaneSetting(delayMouse, MinDelay, MaxDelay, DefaultDelay);
    rotationX += (rotationXtemp - rotationX) / delay * timeScale;
    rotationY += (rotationYtemp - rotationY) / delay * timeScale;

    // A full turn is taken off both angles together, so the view keeps its heading and the
    // smoothing keeps its gap.
    if (rotationX >= 360.f) {
        rotationX -= 360.f;
        rotationXtemp -= 360.f;
    } else if (rotationX <= -360.f) {
        rotationX += 360.f;
        rotationXtemp += 360.f;
    }
    rotationX = Clamp(Clamp(rotationX, clamXMin, clamXMax), minimumX, maximumX);

    auto pitch = [this](float v) {
        if (v < clamYMin)
            v = -360.f;
        else if (v > clamYMax)
            v = 360.f;
        return Clamp(v, minimumY, maximumY);
    };
    rotationY = pitch(rotationY);
    rotationYtemp = pitch(rotationYtemp);

    const Platform::Quaternion yaw = Platform::Math::AngleAxis(rotationX, Platform::Math::Up());
    const Platform::Quaternion pitchRot = Platform::Math::AngleAxis(rotationY + stunY, -Platform::Math::Right());
    Platform::GameObject* target = ObjectToRotate ? ObjectToRotate.get() : gameObject();
    target->transform()->setLocalRotation(originalRotation * yaw * pitchRot);

    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10.f;
}

void RotationController::FixedUpdate()
{
    const float t = Platform::Math::Clamp01(3.f * Platform::Time::deltaTime());
    localCameraRotationOffset += (Platform::Vector3(0.f) - localCameraRotationOffset) * t;
}

} // namespace Ordvane
