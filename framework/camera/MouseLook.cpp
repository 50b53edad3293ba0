/*
 * Keeps a record of pitch and yaw beside the touch look and reports the player's own look input
 * each frame. Start seeds the angles from the two transforms unless they were restored, and
 * MoveCamera and Kick add to them. LateUpdate leaves them alone: it works out the frame's movement
 * from the two RotationControllers, stores it and hands it to the player, so that movement does
 * not enter m_LookAngles here.
 */
#include "framework/camera/MouseLook.h"

#include "framework/core/Player.h"
#include "framework/player/RotationController.h"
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
    // Without a look root the component switches itself off before any angles are seeded.
    if (!m_LookRoot) {
        Platform::Log::Error("Assign the look root in the inspector!");
        setEnabled(false);
        return;
    }
    if (!m_Loaded) {
        // A pitch reading of 350 degrees is stored as -10; a missing player root gives yaw 0.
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

void MouseLook::Kick(const Platform::Vector2& degrees)
{
    m_LookAngles += degrees;
    if (Platform::Transform* root = m_LookRoot.get())
        if (auto* pitch = root->gameObject()->GetComponent<RotationController>()) {
            // Both fields take the same step, so a kick leaves the difference between them
            // unchanged.
            pitch->rotationY += degrees.x;
            pitch->rotationYtemp += degrees.x;
        }
    if (Platform::Transform* body = m_PlayerRoot.get())
        if (auto* yaw = body->gameObject()->GetComponent<RotationController>()) {
            yaw->rotationX += degrees.y;
            yaw->rotationXtemp += degrees.y;
        }
}

void MouseLook::LateUpdate()
{
    // The degrees the player's input asked of the touch look this frame.
    Platform::Vector2 movement(0.f);
    // An axis whose root or RotationController is absent stays at zero, so last frame's movement
    // is not repeated.
    if (Platform::Transform* root = m_LookRoot.get())
        if (auto* pitch = root->gameObject()->GetComponent<RotationController>())
            movement.x = pitch->mouseDirection.y * pitch->sensitivityY * pitch->sensitivityYMult;
    if (Platform::Transform* body = m_PlayerRoot.get())
        if (auto* yaw = body->gameObject()->GetComponent<RotationController>())
            movement.y = yaw->mouseDirection.x * yaw->sensitivityX * yaw->sensitivityXMult;
    m_LastMovement = movement;
    // The same movement as the hub's look input (x horizontal, y vertical), for weapon sway.
    if (Ordvane::Player* player = Player())
        player->LookInput.Set(Platform::Vector2(movement.y, movement.x));
}

} // namespace Ordvane
