#pragma once
// The gold chest: no lock. Opening fires "open" on its animator and disables its collider; once.
#include "framework/audio/SoundPlayer.h"
#include "platform/scene/GameObject.h"

namespace HollowHouse {

class ChestBoxNormal : public Platform::Behaviour {
    HH_COMPONENT(ChestBoxNormal)
public:
    void OpenChest();
    bool IsOpen() const { return m_Open; }

    Ordvane::SoundPlayer openSound;

private:
    bool m_Open = false;
};

} // namespace HollowHouse
