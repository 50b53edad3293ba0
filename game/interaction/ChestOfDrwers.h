#pragma once
// A chest of three drawers ("Drawer1".."Drawer3" below it, each owning the collider of its
// front). Each interaction toggles one drawer: the opening or closing trigger of that drawer
// ("door<N>Open" / "door<N>Close") on the chest's animator, then its flag flips. The game flow
// reaches it from a drawer through ToggleDrawer<N> on the first chest at or above the drawer.
#include "framework/audio/SoundPlayer.h"
#include "platform/scene/GameObject.h"

namespace Platform {
class Animator;
}

namespace HollowHouse {

class ChestOfDrwers : public Platform::Behaviour {
    HH_COMPONENT(ChestOfDrwers)
public:
    void Start() override;
    void CheckDoor1() { Toggle(1); }
    void CheckDoor2() { Toggle(2); }
    void CheckDoor3() { Toggle(3); }
    bool IsOpen(int drawer) const;

    Platform::Ref<Platform::Animator> anim; // found on this object before the first frame
    bool door1Open = false, door2Open = false, door3Open = false; // run-time
    Ordvane::SoundPlayer slideSound;

private:
    // drawer 1..3
    void Toggle(int drawer);
    bool& Flag(int drawer);
};

} // namespace HollowHouse
