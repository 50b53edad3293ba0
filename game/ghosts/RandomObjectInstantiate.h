#pragma once
// Places random items before the first frame. `weapons`: every weapon template goes to one of
// the places in `positions`, the assignment turned by a random offset (weapon i to place
// (r + 1 + i) mod weapon count), each copy parented to its place; SetWeaponsToPosition shows
// them again after the player has picked some up (picked-up pickups are only deactivated).
// `armors`, `ammos`, `grenade`: the placer hides its own mesh and puts one random entry at its
// own pose (parented to it, except a grenade).
//
// Fewer places than weapons, or a missing template or place, is logged; the weapons without
// a place are left out and the rest are placed as usual.
#include "platform/scene/GameObject.h"

#include <vector>

namespace HollowHouse {

enum class RandomObjectType { weapons = 0, armors = 1, ammos = 2, grenade = 3 };
HH_ENUM_NAMES(RandomObjectType, "weapons", "armors", "ammos", "grenade");

class RandomObjectInstantiate : public Platform::Behaviour {
    HH_COMPONENT(RandomObjectInstantiate)
public:
    void Start() override;
    // Activates every placed weapon again (copies destroyed since are skipped), except those
    // whose item already lies in the world elsewhere: one copy of each weapon.
    void SetWeaponsToPosition();

    // The game's own fields (scene data uses these names).
    RandomObjectType _randomObject = RandomObjectType::weapons;
    std::vector<Platform::Ref<Platform::GameObject>> weapons; // templates, in assignment order
    std::vector<Platform::Ref<Platform::GameObject>> armors;
    std::vector<Platform::Ref<Platform::GameObject>> ammos;
    std::vector<Platform::Ref<Platform::GameObject>> grenade;
    std::vector<Platform::Ref<Platform::Transform>> positions; // weapon places; >= weapon count
    std::vector<Platform::Ref<Platform::GameObject>> allWeapons; // placed copies, runtime
    int randomNum = 0; // the last random draw (weapons: the assignment offset as it advances)

private:
    void PlaceWeapons();
    void PlaceOne(const std::vector<Platform::Ref<Platform::GameObject>>& list, bool parented);
};

} // namespace HollowHouse
