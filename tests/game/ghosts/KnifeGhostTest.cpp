// The shipped knife against the shipped ghost: each swing that lands costs the ghost one hit
// (two on the head) until it dies.
#include "GhostFixture.h"

#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/equipment/types/MeleeWeapon.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemContainer.h"
#include "framework/inventory/SaveableItem.h"

namespace GhostTests {
namespace {

class KnifeGhost : public GhostFixture {};

TEST_F(KnifeGhost, SwingsCountHitsUntilTheGhostDies)
{
    // The ghost stands (it never chases); the knife-wielder stands 1.7 m east of it, facing it,
    // just outside its attack reach.
    Load({{"distanceToChase", 0.0}},
         Json::array({{{"name", "Hunter"}, {"template", "templates/Player.json"}, {"position", {1.7, 0, 0}},
                       {"rotation", {0, -90, 0}}}}));
    auto* hunter = GameObject::Find("Hunter")->GetComponent<Ordvane::Player>();
    ASSERT_NE(hunter, nullptr);
    Ordvane::Inventory* inventory = hunter->Inventory();
    ASSERT_EQ(inventory->AddItem("Knife", 1, Ordvane::ItemContainerFlags::Equipment), 1);
    std::shared_ptr<Ordvane::SaveableItem> knife = (*inventory->GetContainerWithName("Holster"))[0].Item();
    if (hunter->EquippedItem.Get() != knife)
        hunter->EquipItem.Try(knife, true);
    StepUntil([] { return false; }, 1.f);
    auto* handler = hunter->GetComponentInChildren<Ordvane::EquipmentHandler>();
    ASSERT_NE(dynamic_cast<Ordvane::MeleeWeapon*>(handler->CurrentItem()), nullptr);

    const float start = ghostController->HitsLeft();
    int swings = 0;
    while (ghostController->HitsLeft() > 0.f && swings < 20) {
        const float before = ghostController->HitsLeft();
        ASSERT_TRUE(hunter->UseOnce.Try());
        ++swings;
        StepUntil([] { return false; }, 0.8f);
        EXPECT_LT(ghostController->HitsLeft(), before) << "swing " << swings << " lands";
    }
    EXPECT_LE(ghostController->HitsLeft(), 0.f);
    EXPECT_EQ(swings, static_cast<int>(start)) << "one hit per swing on the torso";
    EXPECT_GT(hunter->Health.Get(), 0.f);
}

} // namespace
} // namespace GhostTests
