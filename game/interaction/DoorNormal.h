#pragma once
// A door opened with a door key. Sits on the hinge object that owns the door's BoxCollider and
// the NavMeshObstacle carving the closed doorway. Opening spends one key, fires "open" on `anim`
// when there is one, swings the hinge by `openAngle`, disables the collider, renames the object
// "DoorNormalOpened" (the interaction ray no longer names it) and, 1 s later, takes the obstacle
// away so ghosts can path through. Once open it stays open unless Close() is called (animation
// events and controls only).
#include "framework/audio/SoundPlayer.h"
#include "platform/scene/GameObject.h"
#include "platform/tweening/Tween.h"

namespace Platform {
class Animator;
}

namespace Ordvane {
class UIManager;
}

namespace HollowHouse {

class DoorNormal : public Platform::Behaviour {
    HH_COMPONENT(DoorNormal)
public:
    // Seconds from opening to the navigation obstacle's removal.
    static constexpr float kNavMeshDelay = 1.f;

    // Nothing without a door key (the locked rattle plays), once open, or while inactive.
    void OpenDoor();
    // Disables the door's obstacle; a door without one is left as it is.
    void DisableNavMesh();
    // Fires "play" on animationObject's animator (a scene behind the door), if any.
    void PlayAnimation();
    // Fires "close", swings back to rest, enables the collider and the obstacle again.
    void Close();
    bool IsOpen() const { return m_Open; }

    Platform::Ref<Platform::Animator> anim;            // null: the door moves by openAngle only
    Platform::Ref<Platform::GameObject> animationObject; // optional, carries an animator
    float playTime = 0.f;                              // seconds from opening to PlayAnimation
    Platform::Ref<Ordvane::UIManager> uiManager;       // found before the first frame
    float openAngle = 0.f;   // degrees about the hinge's own up axis; the sign picks the side
    float openTime = 1.2f;   // seconds of the swing
    Ordvane::SoundPlayer openSound, closeSound, lockedSound;

    void Start() override;

private:
    Ordvane::UIManager* Interface() const;

    Platform::Quaternion m_RestRotation{1.f, 0.f, 0.f, 0.f}; // local, taken before the first frame
    Platform::TweenId m_Motion = 0;
    bool m_Open = false;
};

} // namespace HollowHouse
