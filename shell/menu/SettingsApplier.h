#pragma once
// Applies the stored application-wide settings (volumes, frame-time overlay, render scale, and
// the window unless the command line set it) when its scene wakes; the first scene carries one
// so they hold from launch.
#include "platform/scene/GameObject.h"

namespace HollowHouse {

class SettingsApplier : public Platform::Behaviour {
    HH_COMPONENT(SettingsApplier)
public:
    void Awake() override;
};

} // namespace HollowHouse
