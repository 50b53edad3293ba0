/*
 * Toggles three independent drawers through one shared routine. The numbered entry points,
 * registered under two sets of names, pass a drawer number to Toggle, which uses Flag to find the
 * matching state.
 */
#include "game/interaction/ChestOfDrwers.h"

#include "platform/animation/Animator.h"
#include "platform/scene/Transform.h"

#include <string>

namespace HollowHouse {

using namespace Platform;

HH_REGISTER_COMPONENT(HollowHouse::ChestOfDrwers, Platform::Behaviour)
void ChestOfDrwers::RegisterType(TypeBuilder<ChestOfDrwers>& t)
{
    t.Field("anim", &ChestOfDrwers::anim);
    t.Field("slideSound", &ChestOfDrwers::slideSound);
    t.Method("CheckDoor1", &ChestOfDrwers::CheckDoor1);
    t.Method("CheckDoor2", &ChestOfDrwers::CheckDoor2);
    t.Method("CheckDoor3", &ChestOfDrwers::CheckDoor3);
    // The names the game flow's interaction dispatch calls.
    t.Method("ToggleDrawer1", &ChestOfDrwers::CheckDoor1);
    t.Method("ToggleDrawer2", &ChestOfDrwers::CheckDoor2);
    t.Method("ToggleDrawer3", &ChestOfDrwers::CheckDoor3);
}

void ChestOfDrwers::Start()
{
    if (!anim)
        anim = GetComponent<Animator>();
}

// Returns a reference so that Toggle can flip the field itself. Numbers other than 1 and 2 select
// the third drawer.
bool& ChestOfDrwers::Flag(int drawer) { return drawer == 1 ? door1Open : drawer == 2 ? door2Open : door3Open; }

bool ChestOfDrwers::IsOpen(int drawer) const { return const_cast<ChestOfDrwers*>(this)->Flag(drawer); }

void ChestOfDrwers::Toggle(int drawer)
{
    if (!gameObject()->activeInHierarchy())
        return;
    bool& open = Flag(drawer);
    // The trigger depends on the state before the flip: drawer 2, when shut, fires "door2Open",
    // and the next call fires "door2Close".
    if (anim)
        anim->SetTrigger("door" + std::to_string(drawer) + (open ? "Close" : "Open"));
    open = !open;
    slideSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
}

} // namespace HollowHouse
