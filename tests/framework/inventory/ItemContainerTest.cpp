/*
 * Tests a single container on its own: adding by template, name or instance, removing, filtering,
 * change notices and generation from a description. Starting contents are put straight into slots,
 * then the container's methods are called and the slots compared as text. Adding by template or
 * name returns a number of units, while offering an instance returns an AddResult and leaves
 * unplaced units in that instance. The expected numbers rest on the fixture's stack sizes, 10 for
 * Pistol Ammo and 30 for Rifle Ammo.
 */
#include "InventoryFixture.h"
#include "framework/inventory/ContainerGenerator.h"
#include "framework/inventory/ItemContainer.h"

using namespace Ordvane;

namespace {

class Containers : public InventoryTests::Fixture {
protected:
    // Slot contents as "name:count" or "-".
    static std::vector<std::string> Contents(const ItemContainer& c)
    {
        std::vector<std::string> out;
        for (const auto& slot : c)
            out.push_back(slot->HasItem() ? slot->Item()->Name() + ":" + std::to_string(slot->Item()->CurrentStackSize()) : "-");
        return out;
    }
};

using Slots = std::vector<std::string>;

TEST_F(Containers, UnitsOfOneKindAreLimitedToTheStackSizePerContainer)
{
    // Stack size 10: 7 units in slot 2, slot 0 empty.
    ItemContainer c("Pouch", 3, ItemContainerFlags::AmmoPouch);
    c[2].SetItem(Make("Pistol Ammo", 7));
    c[1].SetItem(Make("Rifle Ammo", 5));
    // The container holds 7 and the limit is 10, so 3 of the 5 units go in. They start a new stack
    // in slot 0, which comes before the partial stack in slot 2.
    EXPECT_EQ(c.AddItem(&Data("Pistol Ammo"), 5), 3);
    EXPECT_EQ(Contents(c), (Slots{"Pistol Ammo:3", "Rifle Ammo:5", "Pistol Ammo:7"}));
    EXPECT_EQ(c.AddItem(&Data("Pistol Ammo"), 5), 0) << "the container already holds a full stack's worth";
    // No slot is empty now, so the 5 in slot 1 grow to 30 and 25 of the 100 are taken.
    EXPECT_EQ(c.AddItem("Rifle Ammo", 100), 25) << "the existing partial stack grows";
    EXPECT_EQ(Contents(c), (Slots{"Pistol Ammo:3", "Rifle Ammo:30", "Pistol Ammo:7"}));
    EXPECT_EQ(c.AddItem("Nothing", 1), 0);
    EXPECT_EQ(c.GetItemCount("Pistol Ammo"), 10);
}

TEST_F(Containers, PlacementOfOfferedInstances)
{
    struct Case {
        const char* what;
        int selected;
        Slots before;
        Slots after;
        bool stored;
    } cases[] = {
        {"selected slot when empty, before an earlier empty slot", 2, {"-", "-", "-"}, {"-", "-", "Pistol:1"}, true},
        {"first empty slot when the selected one is taken", 1, {"-", "Rock:1", "-"}, {"Pistol:1", "Rock:1", "-"}, true},
        {"selection past the end is clamped to the last slot", 9, {"-", "-", "-"}, {"-", "-", "Pistol:1"}, true},
        {"a full container refuses", 0, {"Rock:1", "Rock:1", "Rock:1"}, {"Rock:1", "Rock:1", "Rock:1"}, false},
    };
    for (const auto& k : cases) {
        ItemContainer c("Holster", 3, ItemContainerFlags::Equipment);
        // Any entry other than "-" is filled with one Rock, so the before lists can only describe
        // rocks.
        for (int i = 0; i < 3; ++i)
            if (k.before[i] != "-")
                c[i].SetItem(Make("Rock"));
        // The selection is only a preference. With three slots, 9 is clamped to index 2, and a
        // taken slot sends the item to the first empty one.
        c.SelectedSlot = k.selected;
        auto pistol = Make("Pistol");
        AddResult r = c.AddItem(pistol);
        EXPECT_EQ(Contents(c), k.after) << k.what;
        EXPECT_EQ(r.Stored, k.stored) << k.what;
        if (k.stored) {
            EXPECT_EQ(c[c.GetPositionOfItem(pistol)].Item(), pistol) << "the very instance is placed: " << k.what;
        }
    }
}

TEST_F(Containers, OfferingMoreUnitsThanFitAddsWhatFitsAndLeavesTheRestWithTheCaller)
{
    ItemContainer c("Pouch", 4, ItemContainerFlags::AmmoPouch);
    c[0].SetItem(Make("Rifle Ammo", 20));
    auto offered = Make("Rifle Ammo", 30);
    AddResult r = c.AddItem(offered);
    // The result counts as true once something was added, while Complete also needs nothing to
    // remain. Here 20 + 10 = 30 fills the limit and 20 of the 30 offered are left.
    EXPECT_TRUE(r);
    EXPECT_FALSE(r.Complete());
    EXPECT_EQ(r.Added, 10);
    EXPECT_EQ(r.Remaining, 20);
    EXPECT_EQ(offered->CurrentStackSize(), 20) << "nothing is lost";
    EXPECT_EQ(c.GetItemCount("Rifle Ammo"), 30);
    EXPECT_EQ(c.GetPositionOfItem(offered), -1) << "a stack is copied in, not stored";

    // The limit applies to one kind at a time, so a full measure of Rifle Ammo does not stop 4
    // Pistol Ammo from going in.
    auto fits = Make("Pistol Ammo", 4);
    r = c.AddItem(fits);
    EXPECT_TRUE(r.Complete());
    EXPECT_EQ(c.GetItemCount("Pistol Ammo"), 4);
}

TEST_F(Containers, AmountsBelowOneAddAndRemoveNothing)
{
    ItemContainer c("Pouch", 2, ItemContainerFlags::AmmoPouch);
    c[0].SetItem(Make("Pistol Ammo", 5));
    // Slot 0 holds 5 of 10, so there is room to add and stock to remove; only the amount itself
    // causes the zeros.
    for (int amount : {0, -1, -50}) {
        EXPECT_EQ(c.AddItem(&Data("Pistol Ammo"), amount), 0) << amount;
        EXPECT_EQ(c.RemoveItem("Pistol Ammo", amount), 0) << amount;
        EXPECT_EQ(c[0].AddToStack(amount), 0) << amount;
        EXPECT_EQ(c[0].RemoveFromStack(amount), 0) << amount;
    }
    EXPECT_EQ(Contents(c), (Slots{"Pistol Ammo:5", "-"})) << "a negative remove never raises a count";
}

TEST_F(Containers, RemovingWalksSlotsInOrderAndEmptiesSpentStacks)
{
    ItemContainer c("Pouch", 3, ItemContainerFlags::AmmoPouch);
    c[0].SetItem(Make("Rifle Ammo", 4));
    c[1].SetItem(Make("Pistol Ammo", 2));
    c[2].SetItem(Make("Rifle Ammo", 9));
    // Slot 0 gives its 4 and becomes empty, slot 1 is another kind and is passed over, and slot 2
    // gives the last 2: 9 - 2 = 7.
    EXPECT_EQ(c.RemoveItem("Rifle Ammo", 6), 6);
    EXPECT_EQ(Contents(c), (Slots{"-", "Pistol Ammo:2", "Rifle Ammo:7"}));
    EXPECT_EQ(c[1].RemoveFromStack(2), 2) << "removing the whole count empties the slot";
    EXPECT_FALSE(c[1].HasItem());
    EXPECT_EQ(c.RemoveItem("Rifle Ammo", 50), 7);
    // Removing by instance reports false when that instance is in none of the slots.
    EXPECT_FALSE(c.RemoveItem(Make("Rock")));
}

TEST_F(Containers, FiltersByCategoryAndRequiredProperties)
{
    // The fourth argument lists allowed categories and the fifth the properties an item must have.
    // Both forms of AddItem obey the filter.
    ItemContainer guns("Holster", 3, ItemContainerFlags::Equipment, {"Guns"}, {"Ammo"});
    EXPECT_TRUE(guns.AllowsItem(&Data("Pistol")));
    EXPECT_FALSE(guns.AllowsItem(&Data("Medkit")));
    EXPECT_EQ(guns.AddItem("Medkit", 1), 0);
    EXPECT_FALSE(guns.AddItem(Make("Medkit")));

    // An empty category list admits any category, so the Pistol fails here only because it has no
    // Fuel property.
    ItemContainer needsFuel("Tank", 1, ItemContainerFlags::Storage, {}, {"Fuel"});
    EXPECT_FALSE(needsFuel.AllowsItem(Make("Pistol")));
    ItemContainer any("Bag", 1, ItemContainerFlags::Storage);
    EXPECT_TRUE(any.AllowsItem(Make("Rock")));
}

TEST_F(Containers, ChangesOfItemsReachTheContainer)
{
    ItemContainer c("Holster", 2, ItemContainerFlags::Equipment);
    std::vector<ItemSlot*> changed;
    c.Changed.AddListener([&](ItemSlot* const& s) { changed.push_back(s); });
    auto pistol = Make("Pistol");
    c[1].SetItem(pistol);
    pistol->GetProperty("Ammo")->AdjustValue(-1, 0, 12);
    c[1].SetItem(nullptr);
    pistol->GetProperty("Ammo")->AdjustValue(-1, 0, 12); // no longer in the slot: nothing relayed
    // Three entries for four steps: placing the pistol, its Ammo going from 12 to 11, and clearing
    // the slot. The last adjustment comes after the slot has let go of the item.
    EXPECT_EQ(changed, (std::vector<ItemSlot*>{&c[1], &c[1], &c[1]}));
}

TEST_F(Containers, GeneratorFillsSlotsInOrderAndOrdersItsCountBounds)
{
    ContainerGenerator g;
    g.m_Name = "Backpack";
    g.m_Flag = ItemContainerFlags::Storage;
    g.m_Size = 2;
    ItemGenerator custom;
    custom.m_Method = ItemGenerator::Method::CustomItem;
    custom.m_Item = "Rifle Ammo";
    custom.m_CountMin = 20;
    custom.m_CountMax = 5; // authored the wrong way round
    ItemGenerator empty;
    empty.m_Method = ItemGenerator::Method::Empty;
    // Generators are matched to slots by position. Empty uses up slot 0, the first custom one
    // fills slot 1, and the third has no slot left in a container of size 2.
    g.m_ItemGenerators = {empty, custom, custom};
    // The count is drawn at random, so several runs are checked. Bounds of 20 and 5 are put in
    // order and give 5 to 20.
    for (int run = 0; run < 20; ++run) {
        auto c = g.GenerateContainer();
        ASSERT_EQ(c->Count(), 2);
        EXPECT_EQ(c->Name(), "Backpack");
        EXPECT_FALSE((*c)[0].HasItem());
        ASSERT_TRUE((*c)[1].HasItem());
        const int n = (*c)[1].Item()->CurrentStackSize();
        EXPECT_TRUE(n >= 5 && n <= 20) << n;
    }
    ItemGenerator unknown;
    unknown.m_Method = ItemGenerator::Method::RandomItemFromCategory;
    unknown.m_Category = "Vehicles";
    // The database has no category called Vehicles, so there is nothing to choose from and the
    // result is null.
    EXPECT_EQ(unknown.GenerateItem(), nullptr);
    unknown.m_Method = ItemGenerator::Method::RandomItem;
    // The unknown category is still set, but RandomItem does not use it and finds an item.
    EXPECT_NE(unknown.GenerateItem(), nullptr);
}

} // namespace
