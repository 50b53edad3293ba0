/*
 * Opens the exit door once, on the strength of the digit count held by the game flow. OpenDoor
 * makes its checks first, sets the open flag, and only then starts the animator trigger, the swing
 * and the sound, so a repeated call has no effect.
 */
#include "game/interaction/MainDoor.h"

#include "framework/flow/GameManager.h"
#include "game/interaction/DoorMotion.h"
#include "game/interaction/InteractionState.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Transform.h"

namespace HollowHouse {

using namespace Platform;

HH_REGISTER_COMPONENT(HollowHouse::MainDoor, Platform::Behaviour)
void MainDoor::RegisterType(TypeBuilder<MainDoor>& t)
{
    t.Field("openAngle", &MainDoor::openAngle).Range(-180, 180).Unit("degrees");
    t.Field("openTime", &MainDoor::openTime).Range(0, 60).Unit("s");
    t.Field("openSound", &MainDoor::openSound);
    t.Field("lockedSound", &MainDoor::lockedSound);
    t.Method("OpenDoor", &MainDoor::OpenDoor);
}

void MainDoor::OpenDoor()
{
    Ordvane::GameManager* gm = InteractionState::Flow();
    if (!gm || m_Open || !gameObject()->activeInHierarchy())
        return;
    // This comes before m_Open is set: with 2 digits the call ends here and a later one with 3 can
    // still open the door.
    if (gm->collectedNumberCount < kDigitsNeeded) {
        lockedSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
        return;
    }
    m_Open = true;
    if (auto* animator = GetComponent<Animator>())
        animator->SetTrigger("open");
    // The turn is applied on top of the current local rotation, so 90 ends a quarter turn from the
    // pose held at this moment.
    if (openAngle != 0.f)
        m_Motion = DoorMotion::Turn(gameObject(), transform()->localRotation() * Math::AngleAxis(openAngle, Math::Up()),
                                    openTime, m_Motion);
    openSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
}

} // namespace HollowHouse
