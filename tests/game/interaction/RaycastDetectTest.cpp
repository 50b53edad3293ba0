// The interaction ray: what every recognised name remembers and prompts, with and without a
// special key; what hitting nothing, a trigger, the player's layer or something beyond 2.5 m
// keeps; and a remembered object gone inactive is forgotten.
#include "InteractionFixture.h"

#include "platform/physics/BoxCollider.h"

namespace InteractionTests {
namespace {

class Ray : public InteractionFixture {
protected:
    void SetUp() override
    {
        InteractionFixture::SetUp();
        // The target (a 1 m box 1.5 m ahead of the eye) sits under a holder, as a digit lies in its chest.
        Build(Json::array({
            {{"name", "Holder"}, {"position", {0, 1.6, 1.5}},
             {"children", {{{"name", "Target"}, {"components", {{{"type", "BoxCollider"}}}}}}}},
            {{"name", "Sentinel"}},
        }));
        target = GameObject::Find("Target");
        holder = GameObject::Find("Holder");
        sentinel = GameObject::Find("Sentinel");
    }
    // Puts a known remembered state in place, then lets one physics step read `name`.
    void Read(const std::string& name)
    {
        target->setName(name);
        gm->interactionItemName = "before";
        gm->currentItem = sentinel;
        ui->SetInteractionText("before");
        Step();
    }
    GameObject *target = nullptr, *holder = nullptr, *sentinel = nullptr;
};

TEST_F(Ray, EveryNameWithAndWithoutASpecialKey)
{
    struct Row {
        const char* name;
        const char* prompt;
        const char* remembered; // "before": name and object left as they were
        bool parent;            // the holder is remembered, not the hit object
    };
    const Row rows[] = {
        {"Drawer1", "Drawer1", "Drawer1", false},
        {"Drawer2", "Drawer2", "Drawer2", false},
        {"Drawer3", "Drawer3", "Drawer3", false},
        {"Door_Slider", "Use Access Card To Open Door", "Door_Slider", false},
        {"DoorNormal", "Use Key To Open", "DoorNormal", false},
        {"AccessCard", "Access Card", "AccessCard", false},
        {"Chest_Gold", "Open Chest", "Chest_Gold", false},
        {"chestBoxNumber", "Collect Number", "chestBoxNumber", true},
        {"MainDoor", "Collect 3 Digits To Open", "MainDoor", false},
        {"SpecialKey", "Diamond Box Key", "SpecialKey", false},
        {"DoorKey", "Door Key", "DoorKey", false},
        {"DoorNormalOpened", "", "", false}, // an opened door is no longer named
        {"Wall", "", "", false},
    };
    for (int keys : {0, 2}) {
        gm->specialKeyCount = keys;
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " with " + std::to_string(keys) + " special keys");
            Read(row.name);
            EXPECT_EQ(Prompt(), row.prompt);
            EXPECT_EQ(gm->interactionItemName, row.remembered);
            // Unrecognised names clear the kind but keep the object.
            GameObject* wantItem = *row.remembered ? (row.parent ? holder : target) : sentinel;
            EXPECT_EQ(gm->currentItem.get(), wantItem);
        }
        SCOPED_TRACE(keys);
        Read("Chest_Main");
        EXPECT_EQ(Prompt(), keys > 0 ? "Open Chest" : "Collect Diamond Box Key");
        EXPECT_EQ(gm->interactionItemName, keys > 0 ? "Chest_Main" : "before");
        EXPECT_EQ(gm->currentItem.get(), keys > 0 ? target : sentinel);
    }
}

TEST_F(Ray, NothingInReachKeepsTheLastNameObjectAndPrompt)
{
    Read("DoorKey");
    ASSERT_EQ(gm->currentItem.get(), target);

    struct Case {
        const char* what;
        Vector3 position;
        bool trigger;
        int layer;
    };
    // A trigger or a player collider right in front, or the target just beyond the ray's reach.
    const Case cases[] = {
        {"beyond 2.5 m", {0, 1.6, 3.6}, false, 0},
        {"a trigger in front", {0, 1.6, 1.5}, true, 0},
        {"the player's layer in front", {0, 1.6, 1.5}, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target->setName("DoorKey");
        holder->transform()->setPosition(c.position);
        target->GetComponent<BoxCollider>()->setIsTrigger(c.trigger);
        target->setLayer(c.layer);
        Physics::SyncTransforms(); // the ray sees the moved box from this step on
        gm->interactionItemName = "DoorKey";
        gm->currentItem = target;
        ui->SetInteractionText("Door Key");
        target->setName("Wall"); // would clear the prompt if the ray met it
        Step(3);
        EXPECT_EQ(Prompt(), "Door Key");
        EXPECT_EQ(gm->interactionItemName, "DoorKey");
        EXPECT_EQ(gm->currentItem.get(), target);
    }
}

TEST_F(Ray, ARememberedObjectGoneInactiveIsForgotten)
{
    Read("DoorKey");
    holder->transform()->setPosition({0, 1.6, 5}); // out of reach: the ray alone would keep it
    Step();
    ASSERT_EQ(gm->interactionItemName, "DoorKey");
    target->SetActive(false);
    Step();
    EXPECT_EQ(gm->interactionItemName, "");
    EXPECT_EQ(gm->currentItem.get(), nullptr);
    EXPECT_EQ(Prompt(), "");
}

} // namespace
} // namespace InteractionTests
