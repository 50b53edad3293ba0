#pragma once
// Sits on a ghost's weapon; reports each collision of it to the log (a diagnostic aid only: it
// hurts nothing, the blow is GhostController::KillPlayer).
#include "platform/scene/GameObject.h"

namespace Ordvane {
class Player;
}

namespace HollowHouse {

class EnemyWeapon : public Platform::Behaviour {
    HH_COMPONENT(EnemyWeapon)
public:
    void OnCollisionEnter(const Platform::Collision& collision) override;

    Platform::Ref<Ordvane::Player> Player; // kept from scene data; unused
};

} // namespace HollowHouse
