/*
 * Runs a locked chest in two separate steps, opening it and then taking its digit, each guarded by
 * its own one-way flag. Both steps work on counters kept by the game flow: OpenChest spends a
 * special key, and CollectNumber writes the digit drawn in Start into the next free slot of the
 * code. Without a game flow neither step does anything.
 */
#include "game/interaction/ChestBox.h"

#include "framework/flow/GameManager.h"
#include "game/interaction/InteractionState.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Transform.h"

#include <string>

namespace HollowHouse {

using namespace Platform;

HH_REGISTER_COMPONENT(HollowHouse::ChestBox, Platform::Behaviour)
void ChestBox::RegisterType(TypeBuilder<ChestBox>& t)
{
    t.Field("numberTxt", &ChestBox::numberTxt);
    t.Field("openSound", &ChestBox::openSound);
    t.Field("collectSound", &ChestBox::collectSound);
    t.Field("lockedSound", &ChestBox::lockedSound);
    t.Method("OpenChest", &ChestBox::OpenChest);
    t.Method("CollectNumber", &ChestBox::CollectNumber);
}

void ChestBox::Start()
{
    randomNumber = Random::Range(0, 10);
    if (numberTxt)
        numberTxt->setText(std::to_string(randomNumber));
}

void ChestBox::OpenChest()
{
    Ordvane::GameManager* gm = InteractionState::Flow();
    if (!gm || m_Open || !gameObject()->activeInHierarchy())
        return;
    // This return comes before `m_Open` is set, so the chest can be tried again once a key is
    // held.
    if (gm->specialKeyCount <= 0) {
        lockedSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
        return;
    }
    m_Open = true;
    if (auto* animator = GetComponent<Animator>())
        animator->SetTrigger("open");
    if (auto* box = GetComponent<BoxCollider>())
        box->setEnabled(false);
    // Icons count from zero, so the index is taken before the key is spent: with three keys, icon
    // 2 is hidden and two keys remain.
    InteractionState::HideKeyIcon(gm->specialKeyCount - 1);
    --gm->specialKeyCount;
    openSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
}

void ChestBox::CollectNumber()
{
    Ordvane::GameManager* gm = InteractionState::Flow();
    if (!gm || numberCollected || !gameObject()->activeInHierarchy())
        return;
    // Checked before `numberCollected` is set, so a refused digit stays visible and uncollected.
    if (gm->collectedNumberCount >= kMaxDigits) {
        Log::Warningf("ChestBox: '{}' holds a digit beyond the {} of the code; not collected", name(), kMaxDigits);
        return;
    }
    numberCollected = true;
    const int count = ++gm->collectedNumberCount;
    if (numberTxt)
        numberTxt->gameObject()->SetActive(false);
    (count == 1 ? gm->firstNumber : count == 2 ? gm->secondNumber : gm->thirdNumber) = randomNumber;
    // Called after the counter and the digit slot are written, so the game flow already sees the
    // new digit.
    gm->CollectNumber();
    collectSound.PlayAtPosition(Ordvane::ItemSelection::Method::RandomExcludeLast, transform()->position());
}

} // namespace HollowHouse
