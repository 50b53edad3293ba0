#pragma once
// A weighted list of pickup templates (loot of destructible objects). In scene data:
// {"m_Items": [{"asset": "templates/pickups/Medkit.json"}, ...], "m_Probabilities": [3, ...]}.
#include "framework/probabilities/ProbabilityList.h"
#include "platform/scene/TypeRegistry.h"

namespace Ordvane {

class ItemPickup;

class ItemPickupRandomList : public ProbabilityList<Platform::Ref<ItemPickup>> {
public:
    HH_RECORD_TYPE(ItemPickupRandomList);
};

} // namespace Ordvane
