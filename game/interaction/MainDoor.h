#pragma once
// The exit door, opened by the three collected digits: fires "open" on its animator (optional)
// and swings the hinge by `openAngle`. Walking through the opening reaches the win trigger.
// Opens once; fewer digits rattle the handle and change nothing.
#include "framework/audio/SoundPlayer.h"
#include "platform/scene/GameObject.h"
#include "platform/tweening/Tween.h"

namespace HollowHouse {

class MainDoor : public Platform::Behaviour {
    HH_COMPONENT(MainDoor)
public:
    // Digits needed: the door opens once more than two are collected.
    static constexpr int kDigitsNeeded = 3;

    void OpenDoor();
    bool IsOpen() const { return m_Open; }

    float openAngle = 0.f; // degrees about the hinge's own up axis; zero: the animator moves it
    float openTime = 1.6f; // seconds of the swing
    Ordvane::SoundPlayer openSound, lockedSound;

private:
    Platform::TweenId m_Motion = 0;
    bool m_Open = false;
};

} // namespace HollowHouse
