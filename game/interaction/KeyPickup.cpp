/*
 * Reacts to a key being disabled by clearing the interaction state that still points at it, and
 * plays the pickup sound if the key itself was switched off.
 */
#include "game/interaction/KeyPickup.h"

#include "framework/flow/GameManager.h"
#include "game/interaction/InteractionState.h"
#include "platform/scene/Transform.h"

namespace HollowHouse {

using namespace Platform;

HH_REGISTER_COMPONENT(HollowHouse::KeyPickup, Platform::Behaviour)
void KeyPickup::RegisterType(TypeBuilder<KeyPickup>& t) { t.Field("pickupSound", &KeyPickup::pickupSound); }

void KeyPickup::OnDisable()
{
    Ordvane::GameManager* gm = Ordvane::GameManager::_instance.get();
    // Only the object the flow currently remembers counts; disabling another key leaves the prompt
    // alone and stays silent.
    if (!gm || gm->currentItem.get() != gameObject())
        return;
    InteractionState::Forget();
    // Deactivated itself (picked up), not with a parent or a scene going away.
    if (!gameObject()->activeSelf())
        pickupSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
}

} // namespace HollowHouse
