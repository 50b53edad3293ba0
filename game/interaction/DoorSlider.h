#pragma once
// A sliding door opened with an access card. Its animator (optional), BoxCollider and the
// NavMeshObstacle carving the closed doorway are on this object; the panel slides by
// `openOffset` (metres, in the door's own axes) into the wall and the carved hole travels with it.
// Opening takes one card, fires "doorOpen", disables the collider and clears the prompt.
#include "framework/audio/SoundPlayer.h"
#include "platform/scene/GameObject.h"
#include "platform/tweening/Tween.h"

namespace Ordvane {
class UIManager;
}

namespace HollowHouse {

class DoorSlider : public Platform::Behaviour {
    HH_COMPONENT(DoorSlider)
public:
    // Nothing without a card (the locked rattle plays), once open, or while inactive.
    void OpenDoor();
    // Fires "doorClose", slides back and enables the collider again.
    void Close();
    bool IsOpen() const { return m_Open; }

    Platform::Ref<Ordvane::UIManager> uiManager; // found before the first frame
    Platform::Vector3 openOffset{0.f};           // metres in the door's axes; zero: the animator moves it
    float openTime = 1.f;                        // seconds of the slide
    Ordvane::SoundPlayer openSound, closeSound, lockedSound;

    void Start() override;

private:
    Platform::Vector3 m_RestPosition{0.f}; // local, taken before the first frame
    Platform::TweenId m_Motion = 0;
    bool m_Open = false;
};

} // namespace HollowHouse
