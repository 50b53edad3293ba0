// The swap prompt: shown while the player looks at a weapon with a full holster, and ended as
// soon as the pickup is gone or out of the view ray, even while nothing else changes.
#include "HudFixture.h"

#include "framework/interactables/ItemPickup.h"
#include "framework/ui/hud/InteractionInterface.h"
#include "platform/scene/SceneLoader.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace HudTests {
namespace {

using namespace Platform;

class SwapPrompt : public HudFixture {
protected:
    Ordvane::ItemPickup* PlaceRifle()
    {
        GameObject* tmpl = SceneLoader::LoadTemplate("templates/pickups/Rifle.json");
        EXPECT_NE(tmpl, nullptr);
        GameObject* go = Instantiate(tmpl, Vector3(0.f, 1.55f, 1.1f), Math::Euler(0.f, 0.f, 0.f));
        if (auto* body = go->GetComponent<Rigidbody>())
            body->setIsKinematic(true);
        return go->GetComponent<Ordvane::ItemPickup>();
    }
};

TEST_F(SwapPrompt, EndsWhenThePickupIsGoneOrLeavesTheRay)
{
    Load();
    for (const char* item : {"Knife", "Shotgun", "Flashlight"})
        player->Inventory()->GetContainerWithName("Holster")->AddItem(item, 1);
    Wield("Pistol");
    ASSERT_TRUE(player->Inventory()->GetContainerWithName("Holster")->ContainerIsFull());
    auto* prompt = FindObjectOfType<Ordvane::InteractionInterface>();
    Ordvane::ItemPickup* rifle = PlaceRifle();
    ASSERT_TRUE(prompt && rifle);
    Step(3);
    ASSERT_TRUE(prompt->SwapShown()) << "a full holster and a swappable weapon in view";
    EXPECT_TRUE(rifle->NeedToSwap());
    EXPECT_FALSE(prompt->MainShown());

    rifle->gameObject()->SetActive(false); // taken by something else this frame
    Step(1);
    EXPECT_FALSE(prompt->SwapShown());
    EXPECT_FALSE(rifle->NeedToSwap());

    rifle->gameObject()->SetActive(true);
    Step(3);
    ASSERT_TRUE(prompt->SwapShown());
    rifle->transform()->setPosition(Vector3(3.f, 1.55f, -4.f)); // out of reach and out of view
    Step(2);
    EXPECT_FALSE(prompt->SwapShown());
    EXPECT_FALSE(rifle->NeedToSwap());
}

} // namespace
} // namespace HudTests
