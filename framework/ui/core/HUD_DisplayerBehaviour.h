#pragma once
// Base of the HUD displays (crosshair, damage, vitals, heals, weapon properties): attachment
// does nothing by default, and the displays can be switched on and off as a panel.
#include "framework/ui/core/UserInterfaceBehaviour.h"

namespace Ordvane {

class HUD_DisplayerBehaviour : public UserInterfaceBehaviour {
    HH_COMPONENT(HUD_DisplayerBehaviour)
public:
    void OnAttachment() override {}
    virtual void EnablePanel(bool enable) { (void)enable; }
};

} // namespace Ordvane
