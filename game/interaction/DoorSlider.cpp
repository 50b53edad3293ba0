/*
 * Opens a sliding door for one access card and can slide it shut again. OpenDoor checks the card
 * count in the game flow, latches `m_Open` and moves the panel from its stored rest position;
 * Close sends it back there without returning the card. The animator trigger and the slide are
 * independent, so a door may use either or both.
 */
#include "game/interaction/DoorSlider.h"

#include "framework/flow/GameManager.h"
#include "framework/ui/core/UIManager.h"
#include "game/interaction/DoorMotion.h"
#include "game/interaction/InteractionState.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Find.h"
#include "platform/scene/Transform.h"

#include <glm/gtx/norm.hpp>

namespace HollowHouse {

using namespace Platform;
using Ordvane::GameManager;
using Ordvane::UIManager;

HH_REGISTER_COMPONENT(HollowHouse::DoorSlider, Platform::Behaviour)
void DoorSlider::RegisterType(TypeBuilder<DoorSlider>& t)
{
    t.Field("uiManager", &DoorSlider::uiManager);
    t.Field("openOffset", &DoorSlider::openOffset).Range(-100, 100).Unit("m");
    t.Field("openTime", &DoorSlider::openTime).Range(0, 60).Unit("s");
    t.Field("openSound", &DoorSlider::openSound);
    t.Field("closeSound", &DoorSlider::closeSound);
    t.Field("lockedSound", &DoorSlider::lockedSound);
    t.Method("OpenDoor", &DoorSlider::OpenDoor);
    t.Method("Close", &DoorSlider::Close);
}

void DoorSlider::Start()
{
    if (!uiManager)
        uiManager = FindObjectOfType<UIManager>(true);
    // Both slide targets derive from this position, so it has to be taken while the door is shut.
    m_RestPosition = transform()->localPosition();
}

void DoorSlider::OpenDoor()
{
    GameManager* gm = InteractionState::Flow();
    if (!gm || m_Open || !gameObject()->activeInHierarchy())
        return;
    if (gm->sliderDoorAccessCardCount <= 0) {
        lockedSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
        return;
    }
    m_Open = true;
    if (auto* animator = GetComponent<Animator>())
        animator->SetTrigger("doorOpen");
    // The offset is in the door's axes but the local position is in the parent's, so the offset is
    // rotated first. For a door turned 90 degrees about up, (1, 0, 0) becomes (0, 0, -1). A zero
    // offset starts no tween.
    if (glm::length2(openOffset) > 0.f)
        m_Motion = DoorMotion::Slide(gameObject(), m_RestPosition + transform()->localRotation() * openOffset, openTime, m_Motion);
    if (auto* box = GetComponent<BoxCollider>())
        box->setEnabled(false);
    // The card is taken straight from the counter, whether or not an interface exists.
    --gm->sliderDoorAccessCardCount;
    InteractionState::ClearName(uiManager.get());
    openSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
}

void DoorSlider::Close()
{
    // As these lines precede the `m_Open` test, a shut door also gets the trigger and an enabled
    // collider, but no slide or sound.
    if (auto* animator = GetComponent<Animator>())
        animator->SetTrigger("doorClose");
    if (auto* box = GetComponent<BoxCollider>())
        box->setEnabled(true);
    if (!m_Open)
        return;
    m_Open = false;
    if (glm::length2(openOffset) > 0.f)
        m_Motion = DoorMotion::Slide(gameObject(), m_RestPosition, openTime, m_Motion);
    closeSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
}

} // namespace HollowHouse
