/*
 * Switches off the listed objects once, in Start; empty entries are skipped, so gaps in the list
 * do no harm.
 */
#include "game/scenes/DisableAtStart.h"

namespace HollowHouse {

HH_REGISTER_COMPONENT(HollowHouse::DisableAtStart, Platform::Behaviour)
void DisableAtStart::RegisterType(Platform::TypeBuilder<DisableAtStart>& t)
{
    t.Field("m_Objects", &DisableAtStart::m_Objects);
}

void DisableAtStart::Start()
{
    for (const auto& go : m_Objects)
        if (go)
            go->SetActive(false);
}

} // namespace HollowHouse
