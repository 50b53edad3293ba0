/*
 * Opens a hinged door for one door key and can shut it again. OpenDoor sets `m_Open` first, then
 * starts the visible motion, pays the key and schedules two delayed calls, DisableNavMesh and
 * PlayAnimation. Close reverses the motion, the collider and the obstacle, but gives no key back.
 * Both directions share `m_Motion`, so a new swing takes over from one still under way.
 */
#include "game/interaction/DoorNormal.h"

#include "framework/flow/GameManager.h"
#include "framework/ui/core/UIManager.h"
#include "game/interaction/DoorMotion.h"
#include "game/interaction/InteractionState.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Find.h"
#include "platform/scene/Transform.h"

namespace HollowHouse {

using namespace Platform;
using Ordvane::GameManager;
using Ordvane::UIManager;

HH_REGISTER_COMPONENT(HollowHouse::DoorNormal, Platform::Behaviour)
void DoorNormal::RegisterType(TypeBuilder<DoorNormal>& t)
{
    t.Field("anim", &DoorNormal::anim);
    t.Field("animationObject", &DoorNormal::animationObject);
    t.Field("playTime", &DoorNormal::playTime).Range(0, 60).Unit("s");
    t.Field("uiManager", &DoorNormal::uiManager);
    t.Field("openAngle", &DoorNormal::openAngle).Range(-180, 180).Unit("degrees");
    t.Field("openTime", &DoorNormal::openTime).Range(0, 60).Unit("s");
    t.Field("openSound", &DoorNormal::openSound);
    t.Field("closeSound", &DoorNormal::closeSound);
    t.Field("lockedSound", &DoorNormal::lockedSound);
    t.Method("OpenDoor", &DoorNormal::OpenDoor);
    // OpenDoor and Close refer to DisableNavMesh by this string, and OpenDoor to PlayAnimation
    // likewise, so a renamed method needs its strings changed too.
    t.Method("DisableNavMesh", &DoorNormal::DisableNavMesh);
    t.Method("PlayAnimation", &DoorNormal::PlayAnimation);
    t.Method("Close", &DoorNormal::Close);
}

void DoorNormal::Start()
{
    if (!uiManager)
        uiManager = FindObjectOfType<UIManager>(true);
    // Each swing's target is worked out from this rest rotation and not from the current one, so
    // repeated opening and closing adds no drift.
    m_RestRotation = transform()->localRotation();
}

UIManager* DoorNormal::Interface() const { return InteractionState::Interface(uiManager.get()); }

void DoorNormal::OpenDoor()
{
    GameManager* gm = InteractionState::Flow();
    if (!gm || m_Open || !gameObject()->activeInHierarchy())
        return;
    // Tested before any state changes, so a locked door stays ready for another try.
    if (gm->doorKeyCount <= 0) {
        lockedSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
        return;
    }
    m_Open = true;
    Invoke("DisableNavMesh", kNavMeshDelay);
    if (anim)
        anim->SetTrigger("open");
    // Multiplying on the right turns the door about its own up axis, even when the hinge is tilted
    // at rest. An angle of 90 and one of -90 open to opposite sides; zero leaves the movement to
    // the animator.
    if (openAngle != 0.f)
        m_Motion = DoorMotion::Turn(gameObject(), m_RestRotation * Math::AngleAxis(openAngle, Math::Up()), openTime, m_Motion);
    if (auto* box = GetComponent<BoxCollider>())
        box->setEnabled(false);
    gameObject()->setName("DoorNormalOpened");
    // The key is paid through the interface when there is one, and directly on the counter
    // otherwise. Only one branch may run, or a door could cost two keys.
    if (UIManager* ui = Interface())
        ui->UpdateDoorKeyCount(-1);
    else
        --gm->doorKeyCount;
    InteractionState::ClearName(uiManager.get());
    Invoke("PlayAnimation", playTime);
    openSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
}

void DoorNormal::DisableNavMesh()
{
    if (auto* obstacle = GetComponentInChildren<NavMeshObstacle>(true))
        obstacle->setEnabled(false);
}

void DoorNormal::PlayAnimation()
{
    if (!animationObject)
        return;
    if (auto* a = animationObject->GetComponent<Animator>())
        a->SetTrigger("play");
}

void DoorNormal::Close()
{
    // The trigger and the collider come before the `m_Open` test, so they also apply to a door
    // that is already shut; the swing, the obstacle and the sound do not.
    if (anim)
        anim->SetTrigger("close");
    if (auto* box = GetComponent<BoxCollider>())
        box->setEnabled(true);
    if (!m_Open)
        return;
    m_Open = false;
    // A shut door carves its doorway again, or ghosts would walk through it.
    CancelInvoke("DisableNavMesh");
    if (auto* obstacle = GetComponentInChildren<NavMeshObstacle>(true))
        obstacle->setEnabled(true);
    // Passing `m_Motion` cancels an unfinished opening swing, and the door returns from the angle
    // it had reached.
    if (openAngle != 0.f)
        m_Motion = DoorMotion::Turn(gameObject(), m_RestRotation, openTime, m_Motion);
    closeSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
}

} // namespace HollowHouse
