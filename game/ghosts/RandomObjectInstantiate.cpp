/*
 * Fills a spot in the level with randomly chosen copies when the component starts. Start branches
 * on `_randomObject`: the weapon mode spreads its whole list over the places, while the other
 * three modes share PlaceOne and differ only in list and parenting. Both paths leave their draw in
 * `randomNum`. The weapon path also records its copies in `allWeapons`, which SetWeaponsToPosition
 * later walks, so that call has nothing to do until PlaceWeapons has run.
 */
#include "game/ghosts/RandomObjectInstantiate.h"

#include "framework/interactables/ItemPickup.h"
#include "platform/core/Log.h"
#include "platform/scene/Find.h"
#include "platform/math/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace HollowHouse {

using namespace Platform;

HH_REGISTER_COMPONENT(HollowHouse::RandomObjectInstantiate, Platform::Behaviour)
void RandomObjectInstantiate::RegisterType(TypeBuilder<RandomObjectInstantiate>& t)
{
    t.Field("_randomObject", &RandomObjectInstantiate::_randomObject);
    t.Field("weapons", &RandomObjectInstantiate::weapons);
    t.Field("armors", &RandomObjectInstantiate::armors);
    t.Field("ammos", &RandomObjectInstantiate::ammos);
    t.Field("grenade", &RandomObjectInstantiate::grenade);
    t.Field("positions", &RandomObjectInstantiate::positions);
    t.Field("randomNum", &RandomObjectInstantiate::randomNum).Unbounded("state: the last random draw, any integer");
    t.Method("SetWeaponsToPosition", &RandomObjectInstantiate::SetWeaponsToPosition);
}

void RandomObjectInstantiate::Start()
{
    switch (_randomObject) {
    case RandomObjectType::weapons: PlaceWeapons(); break;
    case RandomObjectType::armors: PlaceOne(armors, true); break;
    case RandomObjectType::ammos: PlaceOne(ammos, true); break;
    case RandomObjectType::grenade: PlaceOne(grenade, false); break;
    }
}

void RandomObjectInstantiate::PlaceWeapons()
{
    if (weapons.empty())
        return;
    const int count = static_cast<int>(weapons.size());
    if (positions.size() < weapons.size())
        Log::Errorf("RandomObjectInstantiate: '{}' has {} weapon places for {} weapons; the weapons without a "
                    "place are left out",
                    name(), positions.size(), weapons.size());
    // Drops the references to earlier copies without destroying them; from here on the list holds
    // this run's copies only.
    allWeapons.clear();
    randomNum = Random::Range(0, count);
    for (int i = 0; i < count; ++i) {
        // Stepping by one with wrap-around gives each weapon a different index. With three weapons
        // and a draw of 1, weapons 0, 1 and 2 get places 2, 0 and 1. Advancing before the skips
        // below keeps a missing template from shifting the weapons after it.
        randomNum = (randomNum + 1) % count; // advances for every weapon, placed or not
        GameObject* weapon = weapons[i].get();
        if (!weapon) {
            Log::Errorf("RandomObjectInstantiate: '{}' weapons[{}] is missing", name(), i);
            continue;
        }
        // With three weapons and two places, the weapon that lands on index 2 is skipped, so the
        // draw decides which one is left out.
        if (randomNum >= static_cast<int>(positions.size()))
            continue; // reported above
        Transform* place = positions[randomNum].get();
        if (!place) {
            Log::Errorf("RandomObjectInstantiate: '{}' positions[{}] is missing", name(), randomNum);
            continue;
        }
        // Only successful copies are appended, so after a skip an index in `allWeapons` no longer
        // matches the same index in `weapons`.
        if (GameObject* copy = Instantiate(weapon, place->position(), place->rotation(), place))
            allWeapons.emplace_back(copy);
    }
}

void RandomObjectInstantiate::PlaceOne(const std::vector<Ref<GameObject>>& list, bool parented)
{
    // Runs before the list is checked, so the placer's own mesh is hidden even when nothing can be
    // placed.
    if (MeshRenderer* own = GetComponent<MeshRenderer>())
        own->setEnabled(false);
    if (list.empty())
        return;
    randomNum = Random::Range(0, static_cast<int>(list.size()));
    GameObject* entry = list[randomNum].get();
    if (!entry) {
        Log::Errorf("RandomObjectInstantiate: '{}' entry {} is missing", name(), randomNum);
        return;
    }
    Instantiate(entry, transform()->position(), transform()->rotation(), parented ? transform() : nullptr);
}

void RandomObjectInstantiate::SetWeaponsToPosition()
{
    // A weapon that already lies somewhere (dropped by hand or round the body on death) stays
    // the only copy of it: its place is not filled again.
    std::vector<std::string> lying;
    // The names are gathered once, before the loop switches anything on, so a copy reactivated
    // below does not hold back a later copy with the same item name.
    for (Ordvane::ItemPickup* pickup : FindObjectsOfType<Ordvane::ItemPickup>())
        lying.push_back(pickup->ItemName());
    const size_t n = std::min(allWeapons.size(), weapons.size());
    for (size_t i = 0; i < n; ++i) {
        GameObject* w = allWeapons[i].get();
        if (!w || w->activeSelf())
            continue;
        auto* pickup = w->GetComponent<Ordvane::ItemPickup>();
        // A copy without a pickup component or with an empty item name cannot be matched against
        // the list, so it is simply shown again.
        const std::string name = pickup ? pickup->ItemName() : std::string();
        if (!name.empty() && std::find(lying.begin(), lying.end(), name) != lying.end())
            continue;
        w->SetActive(true);
    }
}

} // namespace HollowHouse
