/*
 * Opens a chest that needs no key, latching `m_Open` so that the trigger, the collider change and
 * the sound happen a single time.
 */
#include "game/interaction/ChestBoxNormal.h"

#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Transform.h"

namespace HollowHouse {

using namespace Platform;

HH_REGISTER_COMPONENT(HollowHouse::ChestBoxNormal, Platform::Behaviour)
void ChestBoxNormal::RegisterType(TypeBuilder<ChestBoxNormal>& t)
{
    t.Field("openSound", &ChestBoxNormal::openSound);
    t.Method("OpenChest", &ChestBoxNormal::OpenChest);
}

void ChestBoxNormal::OpenChest()
{
    // A call while inactive returns without setting the flag, so the chest can still be opened
    // later.
    if (m_Open || !gameObject()->activeInHierarchy())
        return;
    m_Open = true;
    // Animator and collider are each optional; the chest counts as open without them.
    if (auto* animator = GetComponent<Animator>())
        animator->SetTrigger("open");
    if (auto* box = GetComponent<BoxCollider>())
        box->setEnabled(false);
    openSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
}

} // namespace HollowHouse
