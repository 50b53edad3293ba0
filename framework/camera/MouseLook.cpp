#include "framework/camera/MouseLook.h"

#include "platform/core/Log.h"
#include "platform/scene/Transform.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(MouseLook, PlayerComponent)
void MouseLook::RegisterType(Platform::TypeBuilder<MouseLook>& t)
{
    t.Field("m_LookRoot", &MouseLook::m_LookRoot);
    t.Field("m_PlayerRoot", &MouseLook::m_PlayerRoot);
}

namespace {
// Euler readings come back in 0..360; look angles are kept signed (looking down is negative).
float Signed(float degrees) { return Platform::Math::DeltaAngle(0.f, degrees); }
} // namespace

void MouseLook::Awake() { SensitivityFactor = 1.f; }

void MouseLook::Start()
{
    if (!m_LookRoot) {
        Platform::Log::Error("Assign the look root in the inspector!");
        setEnabled(false);
        return;
    }
    if (!m_Loaded) {
        const float pitch = Signed(transform()->localEulerAngles().x);
        const float yaw = m_PlayerRoot ? Signed(m_PlayerRoot->localEulerAngles().y) : 0.f;
        m_LookAngles = {pitch, yaw};
    }
}

void MouseLook::MoveCamera(float verticalMove, float horizontalMove)
{
    m_LookAngles.x += verticalMove;
    m_LookAngles.y += horizontalMove;
}

void MouseLook::LateUpdate()
{
    // Nothing is turned here, so the movement of this call is zero.
    m_LastMovement = Platform::Vector2(0.f);
}

} // namespace Ordvane
