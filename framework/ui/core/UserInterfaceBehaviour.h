#pragma once
// Base of every HUD component. The interface manager attaches the HUD to the player in two
// passes: OnAttachment on every component, then OnPostAttachment on every one, so a component
// may rely in OnPostAttachment on what the others set up in OnAttachment. Player and
// PlayerStorage are null until then, and without a manager above or below.
#include "platform/scene/GameObject.h"

namespace Ordvane {

class UIManager;
class Player;
class Inventory;

class UserInterfaceBehaviour : public Platform::Behaviour {
    HH_COMPONENT(UserInterfaceBehaviour)
public:
    // The cached manager while it lives; else the first UIManager in this component's children,
    // failing that in its parents (inactive ones included); cached.
    UIManager* Manager();
    Ordvane::Player* Player();
    Ordvane::Inventory* PlayerStorage();

    virtual void OnAttachment() {}
    virtual void OnPostAttachment() {}

protected:
    Platform::Ref<UIManager> m_Manager;
};

} // namespace Ordvane
