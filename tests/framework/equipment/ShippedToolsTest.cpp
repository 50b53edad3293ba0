// The tools as shipped: the player template with its rig, the first-person item database and
// the item database of content/. Each tool is carried, taken out and used through the player.
#include "framework/player/MovementFixture.h"

#include "framework/equipment/core/HealsManager.h"
#include "framework/equipment/database/FPItemDatabase.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/equipment/types/Compass.h"
#include "framework/equipment/types/Flashlight.h"
#include "framework/equipment/types/MeleeWeapon.h"
#include "framework/equipment/types/Unarmed.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemDatabase.h"
#include "framework/inventory/SaveableItem.h"
#include "framework/player/PlayerInput_PC.h"
#include "framework/interactables/ItemPickup.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"

using namespace Platform;
using namespace Ordvane;
using MotorTests::Json;

namespace {

// Sets up the shipped player once per test and offers TakeOut to get a tool into the hands. The
// two pointers belong to the loaded scene and are set anew by each SetUp.
class ShippedTools : public MotorTests::MotorTest {
protected:
    void SetUp() override
    {
        MotorTest::SetUp();
        // Drops default databases that an earlier test may have installed, so that Load works with
        // the shipped ones. This has to happen before Load.
        ItemDatabase::ResetDefault();
        FPItemDatabase::ResetDefault();
        Load();
        ASSERT_TRUE(Settle());
        // Past the opening story, which keeps the player unhurt.
        if (auto* flow = FindObjectOfType<GameManager>())
            flow->SkipIntro();
        Step();
        inventory = player->Inventory();
        handler = player->GetComponentInChildren<EquipmentHandler>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
        // pointers without checking them.
        ASSERT_TRUE(inventory && handler);
    }
    void TearDown() override
    {
        // The scene goes first and the databases after it, the reverse of SetUp. Resetting them
        // again keeps this suite's data out of the next one.
        MotorTest::TearDown();
        FPItemDatabase::ResetDefault();
        ItemDatabase::ResetDefault();
    }
    // Puts one `name` into the holster and takes it out; waits past its wield time.
    void TakeOut(const char* name)
    {
        // A result of 1 means the item found room, so the holster needs a free slot for each tool
        // a test takes out.
        ASSERT_EQ(inventory->AddItem(name, 1, ItemContainerFlags::Equipment), 1) << name;
        std::shared_ptr<SaveableItem> item;
        // Looks up the stored instance, because EquipItem wants the item itself and not its name.
        // With several of the same name the last one wins.
        for (const auto& slot : *inventory->GetContainerWithName("Holster"))
            if (slot->HasItem() && slot->Item()->Name() == name)
                item = slot->Item();
        ASSERT_NE(item, nullptr);
        if (player->EquippedItem.Get() != item) // a pickup into the holster may take it out itself
            ASSERT_TRUE(player->EquipItem.Try(item, true));
        RunFor(1.0f);
    }
    Inventory* inventory = nullptr;
    EquipmentHandler* handler = nullptr;
};

// Takes the three tools out one after another and checks the class of the handler's current item,
// which shows that the shipped entry leads to the right behaviour.
TEST_F(ShippedTools, EveryToolHasItsBehaviourInTheHands)
{
    struct Case {
        const char* item;
        // A plain function pointer is enough because the lambdas capture nothing; each one tests
        // the dynamic type behind the base pointer.
        bool (*is)(EquipmentItem*);
    };
    const Case cases[] = {
        {"Knife", [](EquipmentItem* i) { return dynamic_cast<MeleeWeapon*>(i) != nullptr; }},
        {"Flashlight", [](EquipmentItem* i) { return dynamic_cast<Flashlight*>(i) != nullptr; }},
        {"Compass", [](EquipmentItem* i) { return dynamic_cast<Compass*>(i) != nullptr; }},
    };
    // Must come before the first TakeOut, while nothing is held.
    EXPECT_NE(dynamic_cast<Unarmed*>(handler->CurrentItem()), nullptr) << "nothing held: the bare hands";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TakeOut(c.item);
        EXPECT_TRUE(c.is(handler->CurrentItem()));
    }
    EXPECT_NE(player->GetComponent<HealsManager>(), nullptr) << "the rig heals";
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(ShippedTools, TheFlashlightBeamIsASpotLightThatComesOnAfterTheSwitch)
{
    TakeOut("Flashlight");
    auto* flashlight = dynamic_cast<Flashlight*>(handler->CurrentItem());
    ASSERT_NE(flashlight, nullptr);
    // The argument true includes inactive children, so the beam is found even while its object is
    // switched off.
    Light* beam = flashlight->GetComponentInChildren<Light>(true);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->type(), LightType::Spot);
    EXPECT_FALSE(beam->enabled()) << "off each time it is taken out";
    ASSERT_TRUE(player->UseOnce.Try());
    EXPECT_FALSE(player->UseOnce.Try()) << "a second use within the switch duration";
    // One frame is less than the delay of the switch; the 0.4 s that follow are more.
    Step();
    EXPECT_FALSE(flashlight->IsLit()) << "not at once";
    RunFor(0.4f);
    EXPECT_TRUE(flashlight->IsLit());
    EXPECT_TRUE(beam->enabled());
    EXPECT_GT(beam->intensity(), 1.f);
    // Accepted about 0.42 s after the first use, so the switch duration has to be shorter than
    // that. This use turns the light off again.
    ASSERT_TRUE(player->UseOnce.Try());
    RunFor(0.6f);
    EXPECT_FALSE(flashlight->IsLit());
}

TEST_F(ShippedTools, TheCompassRoseKeepsPointingNorth)
{
    TakeOut("Compass");
    auto* compass = dynamic_cast<Compass*>(handler->CurrentItem());
    ASSERT_NE(compass, nullptr);
    ASSERT_NE(compass->Rose(), nullptr);
    const struct {
        // Each heading is set from scratch, not added to the one before.
        float yaw;
        float rose; // degrees about the rose's axis
    } cases[] = {{0.f, 0.f}, {90.f, 90.f}, {-90.f, -90.f}};
    for (const auto& c : cases) {
        body->setRotation(Math::Euler(0.f, c.yaw, 0.f));
        // The compass takes up the new heading in its frame update, so reading it without a step
        // would give the old angle.
        Step();
        // The rose's angle follows the yaw one to one and with the same sign: a yaw of 90 gives
        // 90, not -90.
        EXPECT_NEAR(compass->CurrentRoseRotation().y, c.rose, 0.01f) << c.yaw;
    }
}

// Follows one healing from refusal to the end. The medkit lies in a storage container and is never
// taken in hand; a refused start must leave it there, and a finished one must use it up.
TEST_F(ShippedTools, TheHealKeyHealsWithTheMedkitAndUsesItUp)
{
    ASSERT_EQ(inventory->AddItem("Medkit", 1, ItemContainerFlags::Storage), 1);
    EXPECT_FALSE(player->Healing.TryStart()) << "refused at full health";
    EXPECT_EQ(inventory->GetItemCount("Medkit"), 1);
    player->ChangeHealth.Try(HealthEventData(-70.f));
    // Read back rather than worked out, so the checks below depend only on the gain: under 10
    // after 1 s, at least 40 after 3 s.
    const float hurt = player->Health.Get();
    ASSERT_TRUE(player->Healing.TryStart());
    RunFor(1.0f);
    EXPECT_LT(player->Health.Get(), hurt + 10.f) << "health arrives over the use time, not at once";
    RunFor(2.0f);
    EXPECT_GE(player->Health.Get(), hurt + 40.f);
    EXPECT_FALSE(player->Healing.Active());
    EXPECT_EQ(inventory->GetItemCount("Medkit"), 0);
}

TEST_F(ShippedTools, TheDropKeyThrowsTheHeldItemAlongTheView)
{
    TakeOut("Knife");
    GameObject* playerObject = player->gameObject();
    auto* input = playerObject->GetComponent<PlayerInput_PC>();
    ASSERT_NE(input, nullptr);
    // Calls the handler of the key directly, so no input has to be simulated.
    input->DropItem();
    EXPECT_EQ(inventory->GetItemCount("Knife"), 0);
    ItemPickup* dropped = nullptr;
    // Picks the pickup by item name, since the loaded scene may hold others.
    for (ItemPickup* p : FindObjectsOfType<ItemPickup>())
        if (p->ItemName() == "Knife")
            dropped = p;
    ASSERT_NE(dropped, nullptr);
    ASSERT_NE(dropped->ItemInstance(), nullptr) << "the dropped pickup holds the very item";
    // Checked before any frame runs, so this is the spawn position, before gravity or the throw
    // has moved it.
    EXPECT_NEAR(dropped->transform()->position().y, 1.2f, 0.15f) << "from chest height";
    Step();
    auto* rb = dropped->GetComponent<Rigidbody>();
    // The dot product is the speed along the body's forward direction; a value above 1 rules out
    // an item that merely falls.
    EXPECT_GT(Math::Dot(rb->velocity(), body->forward()), 1.f) << "thrown ahead";
    EXPECT_LT(Math::Magnitude(rb->angularVelocity()), 60.f) << "a tumble, not a spin of thousands of rad/s";
    RunFor(3.f);
    EXPECT_GT(dropped->transform()->position().y, -0.1f) << "lands on the floor, not through it";
}

} // namespace
