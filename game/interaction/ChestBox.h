#pragma once
// A main chest: opened with a special key, it holds one digit (0..9, drawn before the first
// frame and shown on `numberTxt`, a text mesh lying inside). Opening fires "open" on its animator,
// disables its collider (uncovering the digit's own collider), hides the newest special-key icon
// and takes the key; an open chest takes no second key. The digit is collected once, in whatever
// order the chests are visited: the n-th digit collected becomes the n-th digit of the code.
#include "framework/audio/SoundPlayer.h"
#include "platform/scene/GameObject.h"

namespace Platform {
class TextMesh;
}

namespace HollowHouse {

class ChestBox : public Platform::Behaviour {
    HH_COMPONENT(ChestBox)
public:
    static constexpr int kMaxDigits = 3;

    void Start() override;
    // Nothing without a special key, once open, or while inactive.
    void OpenChest();
    // Once per chest, and only while fewer than three digits are collected.
    void CollectNumber();
    bool IsOpen() const { return m_Open; }

    Platform::Ref<Platform::TextMesh> numberTxt; // the digit inside; optional
    int randomNumber = 0;                         // run-time: 0..9
    bool numberCollected = false;                 // run-time
    Ordvane::SoundPlayer openSound, collectSound, lockedSound;

private:
    bool m_Open = false;
};

} // namespace HollowHouse
