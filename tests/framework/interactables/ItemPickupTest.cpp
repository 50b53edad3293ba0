// Pickups: what collecting takes and says, hold-to-swap timing, unknown items, trigger versus
// interaction collecting, dropped instances and impact sounds.
#include "PickupFixture.h"

#include "framework/interaction/RaycastData.h"
#include "framework/inventory/ItemContainer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Find.h"
#include "platform/ui/CanvasGroup.h"

using namespace Platform;
using namespace Ordvane;
using PickupTests::Json;

namespace {

// Loads a player with chosen containers and pickups described in JSON, then collects through a
// direct call, a held interaction, walking into a trigger or a swap, and compares messages,
// carried units and what stays in the scene. Object wraps a pickup component in a scene object
// with a collider, and the derived fixtures add a swap setup and an impact-sound setup. The item
// instance held by the pickup links these paths: its stack shrinks by what was taken, and the
// pickup is switched off once nothing is left or a swap has succeeded.
class ItemPickupTest : public PickupTests::Fixture {
protected:
    // A pickup object named `name` at `p` with a 0.2 m box collider and `pickup` as its component.
    static Json Object(const char* name, Vector3 p, Json pickup, bool body = false)
    {
        Json components = {{{"type", "BoxCollider"}, {"m_Size", {0.2, 0.2, 0.2}}}};
        // The rigidbody is optional: the tests of walking contact and impact sounds ask for one,
        // the others leave the pickup as a plain collider.
        if (body)
            components.push_back({{"type", "Rigidbody"}});
        components.push_back(pickup);
        return {{"name", name}, {"position", {p.x, p.y, p.z}}, {"components", components}};
    }
};

TEST_F(ItemPickupTest, MessagesAndWhatIsTaken)
{
    struct Case {
        const char* what;
        const char* item;
        int count;
        const char* target;
        Json pouch;                // items already in the one-slot pouch
        const char* textBefore;    // interaction text as built on creation
        const char* message;       // the line shown, as displayed (upper case)
        bool collected;            // deactivated
        const char* textAfter;     // interaction text left on the pickup ("" when collected)
        int carried;               // units of the item carried afterwards (prefilled ones included)
    };
    // The pouch has one slot, so the prefilled item decides the result. With 20 of 30 Rifle Ammo
    // inside, 10 of the 30 offered fit and 20 stay on the pickup. With Rifle Ammo in the slot,
    // Pistol Ammo has no place at all and nothing is taken.
    const Case cases[] = {
        {"a stack of 30 that fits", "Rifle Ammo", 30, "AmmoPouch", Json::array(), "Take RIFLE AMMO x 30",
         "PICKED UP <COLOR=#F99921>RIFLE AMMO</COLOR> X 30", true, "", 30},
        {"stack size 1: no count", "Pistol", 1, "Equipment", Json::array(), "Take PISTOL",
         "PICKED UP <COLOR=#F99921>PISTOL</COLOR>", true, "", 1},
        {"30 offered where 10 fit: 10 taken, 20 stay", "Rifle Ammo", 30, "AmmoPouch",
         Json::array({PickupTests::Fixture::Custom("Rifle Ammo", 20)}), "Take RIFLE AMMO x 30",
         "PICKED UP <COLOR=#F99921>RIFLE AMMO</COLOR> X 10", false, "Take RIFLE AMMO x 20", 30},
        {"a count above the stack size is clamped", "Pistol Ammo", 30, "AmmoPouch", Json::array(),
         "Take PISTOL AMMO x 10", "PICKED UP <COLOR=#F99921>PISTOL AMMO</COLOR> X 10", true, "", 10},
        {"full pouch", "Pistol Ammo", 5, "AmmoPouch", Json::array({PickupTests::Fixture::Custom("Rifle Ammo", 30)}),
         "Take PISTOL AMMO x 5", "<COLOR=#FF0000>INVENTORY FULL</COLOR>", false, "Take PISTOL AMMO x 5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Load(Json::array({Container("Holster", "Equipment", 1), Container("Pouch", "AmmoPouch", 1, c.pouch)}),
             Json::array({Object("Loot", {3, 0.5f, 0}, Pickup(c.item, c.count, c.target))}));
        ItemPickup* pickup = FindPickup("Loot");
        ASSERT_NE(pickup, nullptr);
        const ItemPtr instance = pickup->ItemInstance();
        ASSERT_NE(instance, nullptr);
        // A 30 offered into a 10-unit template is clamped by the instance on creation.
        EXPECT_EQ(pickup->InteractionText(), c.textBefore);

        // Success means that at least one unit was taken, even if the pickup stays. The carried
        // count can stand for that here because the refused row is prefilled with a different item
        // and so expects 0.
        EXPECT_EQ(pickup->OnPickUp(player), c.collected || c.carried > 0);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(pickup->gameObject()->activeSelf(), !c.collected);
        EXPECT_EQ(Count(c.item), c.carried);
        if (!c.collected)
            EXPECT_EQ(pickup->InteractionText(), c.textAfter);
        EXPECT_FLOAT_EQ(list->GetChild(1)->gameObject()->GetComponentInChildren<CanvasGroup>()->alpha(), 0.678f)
            << "in the base message colour";
        TearDown();
    }
    // Leaves a set-up fixture for the framework's own TearDown, as the last row has already been
    // taken down.
    SetUp();
}

TEST_F(ItemPickupTest, AStackLargerThanTheRoomLeftKeepsTheRestAndTheSameInstance)
{
    // Rifle Ammo: stack 30. The pouch already carries 20, so 10 of the 25 offered fit.
    Load(Json::array({Container("Pouch", "AmmoPouch", 2, Json::array({Custom("Rifle Ammo", 20)}))}),
         Json::array({Object("Loot", {3, 0.5f, 0}, Pickup("Rifle Ammo", 25, "AmmoPouch"))}));
    ItemPickup* pickup = FindPickup("Loot");
    const ItemPtr instance = pickup->ItemInstance();
    EXPECT_TRUE(pickup->OnPickUp(player));
    // The stack already in the pouch is filled from 20 to its limit of 30. The second slot is not
    // used for the remainder.
    EXPECT_EQ(Count("Rifle Ammo"), 30);
    // The remainder stays in the same object, reduced from 25 to 15, so anyone holding the
    // instance sees the new size.
    EXPECT_EQ(pickup->ItemInstance(), instance);
    EXPECT_EQ(instance->CurrentStackSize(), 15);
    EXPECT_EQ(pickup->InteractionText(), "Take RIFLE AMMO x 15");
    EXPECT_EQ(Messages(), std::vector<std::string>{"PICKED UP <COLOR=#F99921>RIFLE AMMO</COLOR> X 10"});

    // Nothing more fits: the next try is refused and nothing of the 15 is lost.
    EXPECT_FALSE(pickup->OnPickUp(player));
    EXPECT_EQ(instance->CurrentStackSize(), 15);
    EXPECT_TRUE(pickup->gameObject()->activeSelf());
}

TEST_F(ItemPickupTest, AnUnknownItemLogsItsErrorAndThePickupStays)
{
    Load(Json::array({Container("Pouch", "AmmoPouch", 2)}),
         Json::array({Object("Loot", {3, 0.5f, 0}, Pickup("No Such Item", 3, "AmmoPouch"))}));
    ItemPickup* pickup = FindPickup("Loot");
    EXPECT_EQ(pickup->ItemInstance(), nullptr);
    EXPECT_EQ(pickup->InteractionText(), "Take {0}") << "left as authored without an instance";
    // Capture begins after loading, so only what the pickup attempt itself logs is counted.
    Log::BeginCapture();
    EXPECT_FALSE(pickup->OnPickUp(player));
    const std::vector<LogEntry> log = Log::EndCapture();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, LogLevel::Error);
    EXPECT_EQ(log[0].text, "Item Instance is null, can't pick up anything.");
    EXPECT_TRUE(pickup->gameObject()->activeSelf());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ItemPickupTest, ADroppedInstanceReplacesTheAuthoredItem)
{
    Load(Json::array({Container("Pouch", "AmmoPouch", 2)}),
         Json::array({Object("Loot", {3, 0.5f, 0}, Pickup("No Such Item", 1, "AmmoPouch"))}));
    ItemPickup* pickup = FindPickup("Loot");
    // The pickup was authored with an item the database does not know and so begins without an
    // instance; this one, with 7 units, takes its place and makes the pickup usable.
    auto dropped = std::make_shared<SaveableItem>(*ItemDatabase::Default()->GetItemData("Pistol Ammo"), 7);
    pickup->SetItem(dropped);
    EXPECT_EQ(pickup->InteractionText(), "Take PISTOL AMMO x 7");
    EXPECT_TRUE(pickup->OnPickUp(player));
    EXPECT_EQ(Count("Pistol Ammo"), 7);
}

// Holding interact on a gun pickup while the one-slot holster is full and a gun is held.
class HoldToSwap : public ItemPickupTest {
protected:
    // Hides the Load of the base fixture, which is why the call inside is qualified. The flag
    // decides what the swap handler will answer.
    void Load(bool swapSucceeds)
    {
        ItemPickupTest::Load(Json::array({Container("Holster", "Equipment", 1, Json::array({Custom("Pistol")}))}),
                             Json::array({Object("Rifle", {0, 1.6f, 1.f}, Pickup("Rifle", 1, "Equipment", {{"m_SwapTime", 1.5}}))}));
        pickup = FindPickup("Rifle");
        // The holster's only slot holds the pistol and that same instance is made the equipped
        // item, so the rifle cannot simply be added.
        player->EquippedItem.Set((*inventory->GetContainerWithName("Holster"))[0].Item());
        // Takes the place of a real swap: it counts the attempts, checks that the pickup offers
        // its own instance and returns the chosen result without moving any item.
        player->SwapItems.SetTryer(this, [this, swapSucceeds](const ItemPtr& item) {
            ++swapCalls;
            EXPECT_EQ(item, pickup->ItemInstance());
            return swapSucceeds;
        });
        Step(1, kFrame); // the view ray finds the pickup
        // Without a hit on the pickup, holding interact would do nothing and the tests would fail
        // for an unrelated reason, so setup stops here.
        ASSERT_TRUE(player->RaycastData.Get() && player->RaycastData.Get()->IsInteractive);
        pickup->SetNeedToSwap(true); // as the swap prompt does
    }
    // Frames of a quarter second: the held time adds up exactly.
    static constexpr float kFrame = 0.25f;
    ItemPickup* pickup = nullptr;
    int swapCalls = 0;
};

TEST_F(HoldToSwap, CollectsOnTheFirstFrameAfterTheSwapTimeAndOnlyOnce)
{
    Load(true);
    player->WantsToInteract.Set(true);
    // Six frames of 0.25 s give exactly 1.5 s. The swap needs more than that, so it comes on the
    // seventh frame, at 1.75 s.
    Step(6, kFrame);
    EXPECT_FLOAT_EQ(pickup->InterractionProgress(), 1.5f);
    EXPECT_EQ(swapCalls, 0) << "1.5 s held is not yet more than the swap time";
    Step(1, kFrame);
    EXPECT_EQ(swapCalls, 1);
    EXPECT_FALSE(pickup->gameObject()->activeSelf());
    Step(8, kFrame); // still held: the interaction goes on with the collected pickup
    // The button is still down for two more seconds, and the count must not rise, or one hold
    // would swap repeatedly.
    EXPECT_EQ(swapCalls, 1);
    EXPECT_TRUE(Messages().empty()) << "a swap shows no message";
}

TEST_F(HoldToSwap, AFailedSwapRetriesEachFrameButSaysInventoryFullOncePerInteraction)
{
    Load(false);
    player->WantsToInteract.Set(true);
    // Ten frames reach 2.5 s; those at 1.75, 2.0, 2.25 and 2.5 lie past the limit, which gives the
    // four attempts.
    Step(10, kFrame);
    EXPECT_EQ(swapCalls, 4) << "tried on every frame past 1.5 s";
    EXPECT_EQ(Messages(), std::vector<std::string>{"<COLOR=#FF0000>INVENTORY FULL</COLOR>"});
    player->WantsToInteract.Set(false);
    // Releasing the button clears the held time at once, before another frame runs.
    EXPECT_EQ(pickup->InterractionProgress(), 0.f);
    Step(1, kFrame);
    player->WantsToInteract.Set(true);
    // Eight frames reach 2 s, so the swap is tried twice more, but the new interaction adds just
    // one message to the earlier one.
    Step(8, kFrame);
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_TRUE(pickup->gameObject()->activeSelf());
    EXPECT_EQ(Count("Rifle"), 0);
}

TEST_F(ItemPickupTest, TriggerPickupsCollectOnContactAndInteractionPickupsOnlyOnInteract)
{
    // Centred at y = -0.5 and 1 m thick, so its top is at y = 0 and carries both the pickups and
    // the player.
    Json floor = {{"name", "Floor"}, {"position", {0, -0.5, 0}}, {"components", {{{"type", "BoxCollider"}, {"m_Size", {20, 1, 20}}}}}};
    Load(Json::array({Container("Pouch", "AmmoPouch", 2)}),
         Json::array({floor,
                      Object("Walked", {2, 0.1f, 0}, Pickup("Pistol Ammo", 4, "AmmoPouch", {{"m_PickUpMethod", "TriggerBased"}}), true),
                      Object("Looked", {4, 0.1f, 0}, Pickup("Rifle Ammo", 6, "AmmoPouch"), true)}),
         true);
    ItemPickup* walked = FindPickup("Walked");
    ItemPickup* looked = FindPickup("Looked");
    EXPECT_FALSE(walked->InteractionEnabled()) << "never offered to the view ray";
    // Object adds only a box, so this sphere was created by the pickup itself for its trigger
    // method. The interaction pickup below has none.
    auto* sphere = walked->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FLOAT_EQ(sphere->radius(), 0.5f);
    EXPECT_TRUE(looked->InteractionEnabled());
    EXPECT_EQ(looked->GetComponent<SphereCollider>(), nullptr);

    auto* cc = player->GetComponent<CharacterController>();
    // 150 moves of 0.04 m cover up to 6 m along x, past the pickups at 2 and 4. The downward part
    // keeps the controller on the floor.
    for (int i = 0; i < 150; ++i) {
        Step();
        cc->Move({0.04f, -1.f, 0});
    }
    // Proves that the player really got past both pickups; otherwise the untouched second one
    // would show nothing.
    ASSERT_GT(cc->transform()->position().x, 5.f);
    EXPECT_FALSE(walked->gameObject()->activeSelf());
    EXPECT_EQ(Count("Pistol Ammo"), 4);
    EXPECT_TRUE(looked->gameObject()->activeSelf()) << "walking into an interaction pickup takes nothing";
    EXPECT_EQ(Count("Rifle Ammo"), 0);
}

TEST_F(ItemPickupTest, TriggerRadiusIsKeptWithinTwoMetres)
{
    Load(Json::array({Container("Pouch", "AmmoPouch", 2)}),
         Json::array({Object("Big", {3, 0.5f, 0}, Pickup("Pistol Ammo", 1, "AmmoPouch", {{"m_PickUpMethod", 0}, {"m_TriggerRadius", 5}})),
                      Object("Neg", {-3, 0.5f, 0}, Pickup("Pistol Ammo", 1, "AmmoPouch", {{"m_PickUpMethod", 0}, {"m_TriggerRadius", -1}}))}));
    // The authored 5 is cut to 2, and the negative radius below becomes 0.
    EXPECT_FLOAT_EQ(FindPickup("Big")->GetComponent<SphereCollider>()->radius(), 2.f);
    EXPECT_FLOAT_EQ(FindPickup("Neg")->GetComponent<SphereCollider>()->radius(), 0.f);
}

// Impact sounds: collisions handed to the pickup by hand, its speed set on a weightless body.
class ImpactSounds : public ItemPickupTest {
protected:
    void SetUp() override
    {
        ItemPickupTest::SetUp();
        // The mask has only bit 3 set. Ground and Zone are on layer 3 and Wall is on layer 4,
        // while Zone is also a trigger, so each object tests a different condition.
        Json pickup = Pickup("Medkit", 1, "Storage",
                             {{"m_CollideSounds", {{"m_Clips", {"Audio/impact_wood.wav"}}, {"m_VolumeRange", {1, 1}}}},
                              {"m_LayerMask", 1 << 3}});
        Json ground = {{"name", "Ground"}, {"layer", 3}, {"position", {0, -5, 0}}, {"components", {{{"type", "BoxCollider"}}}}};
        Json zone = {{"name", "Zone"}, {"layer", 3}, {"position", {0, -8, 0}}, {"components", {{{"type", "BoxCollider"}, {"m_IsTrigger", true}}}}};
        Json wall = {{"name", "Wall"}, {"layer", 4}, {"position", {0, -11, 0}}, {"components", {{{"type", "BoxCollider"}}}}};
        Load(Json::array({Container("Backpack", "Storage", 1)}),
             Json::array({Object("Kit", {3, 0.5f, 3}, pickup, true), ground, zone, wall}));
        kit = FindPickup("Kit");
        body = kit->GetComponent<Rigidbody>();
        // Without gravity the speed stays as Hit sets it, and the body does not fall into a
        // collision the test did not ask for.
        body->setUseGravity(false);
    }
    // Sounds started since the last call, with the volume of the last one.
    int TakeSounds(float* volume = nullptr)
    {
        int n = 0;
        for (AudioSource* s : FindObjectsOfType<AudioSource>())
            if (s->gameObject()->name() == "One shot audio" && !s->gameObject()->IsDestroyRequested()) {
                ++n;
                if (volume)
                    *volume = s->volume();
                // Destroyed immediately, so the next call counts only sounds started after this
                // one.
                DestroyImmediate(s->gameObject());
            }
        return n;
    }
    void Hit(const char* with, float speed, float relativeSpeed)
    {
        // Two separate inputs: the body's own speed decides whether there is a sound at all, the
        // relative velocity decides how loud it is.
        body->setVelocity({0.f, -speed, 0.f});
        Collision c;
        c.collider = GameObject::Find(with)->GetComponent<BoxCollider>();
        c.relativeVelocity = {0.f, relativeSpeed, 0.f};
        kit->OnCollisionEnter(c);
    }
    ItemPickup* kit = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(ImpactSounds, OnePerPauseAboveTheSpeedThresholdAndOnlyFromMaskedSolidColliders)
{
    struct Case {
        const char* what;
        float wait;  // seconds stepped before the hit
        const char* with;
        float speed; // m/s of the pickup
        float relativeSpeed;
        int sounds;
        float volume;
    };
    // The rows share one pickup and one running clock, so their order matters: each wait counts
    // from the row before. Volume is the squared relative speed divided by 5, kept between 0.1 and
    // 0.3: 1 gives 0.2, 3 gives 1.8 and is cut to 0.3, and 0.1 gives 0.002 and is raised to 0.1.
    const Case cases[] = {
        {"fast impact", 0.1f, "Ground", 2.f, 1.f, 1, 0.2f},       // 1² / 5
        {"0.3 s later: still pausing", 0.3f, "Ground", 2.f, 3.f, 0, 0.f},
        {"0.6 s after the first", 0.3f, "Ground", 2.f, 3.f, 1, 0.3f}, // 9 / 5, clamped
        {"nearly at rest: silent", 0.6f, "Ground", 1.f, 0.5f, 0, 0.f},
        {"the rest impact started a pause", 0.3f, "Ground", 2.f, 1.f, 0, 0.f},
        {"a trigger is ignored", 0.6f, "Zone", 2.f, 1.f, 0, 0.f},
        {"a layer outside the mask is ignored", 0.f, "Wall", 2.f, 1.f, 0, 0.f},
        {"neither started a pause; soft hit is at least 0.1", 0.f, "Ground", 2.f, 0.1f, 1, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunFor(c.wait);
        Hit(c.with, c.speed, c.relativeSpeed);
        float volume = 0.f;
        EXPECT_EQ(TakeSounds(&volume), c.sounds);
        // A silent row leaves the volume unset, so there is nothing to compare.
        if (c.sounds)
            EXPECT_NEAR(volume, c.volume, 1e-5f);
    }
}

TEST_F(ImpactSounds, TheLandingAtSceneStartIsSilent)
{
    // Created this frame: a hit within 0.025 s makes no sound.
    GameObject* copy = Instantiate(kit->gameObject(), Vector3(3.f, 0.5f, -3.f), Quaternion(1.f, 0.f, 0.f, 0.f));
    // A copy is used because the pickup from SetUp is older than the one made here. Its speed of
    // 3, the masked ground and the relative velocity would otherwise produce a sound, so only its
    // age can explain the silence.
    auto* fresh = copy->GetComponent<ItemPickup>();
    copy->GetComponent<Rigidbody>()->setUseGravity(false);
    copy->GetComponent<Rigidbody>()->setVelocity({0.f, -3.f, 0.f});
    Collision c;
    c.collider = GameObject::Find("Ground")->GetComponent<BoxCollider>();
    c.relativeVelocity = {0.f, 3.f, 0.f};
    fresh->OnCollisionEnter(c);
    EXPECT_EQ(TakeSounds(), 0);
}

} // namespace
