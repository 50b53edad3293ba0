#include "framework/interactables/ItemPickupRandomList.h"

#include "framework/interactables/ItemPickup.h"

#include <vector>

namespace Ordvane {

using PickupRef = Platform::Ref<ItemPickup>;

HH_REGISTER_RECORD(ItemPickupRandomList, RegisterItemPickupRandomListFields)
{
    // The members belong to the list template; name their type so the base member converts.
    r.Field<std::vector<PickupRef>>("m_Items", &ItemPickupRandomList::m_Items);
    r.Field<std::vector<int>>("m_Probabilities", &ItemPickupRandomList::m_Probabilities).Range(0, 1000000).Unit("weight");
}

} // namespace Ordvane
