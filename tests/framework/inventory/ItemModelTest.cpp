/*
 * Covers the data beneath the containers: loading and searching the item database, creating items
 * from its templates, property values, description texts and the stored JSON form. An item clones
 * its template's properties and passes their changes on through PropertyChanged, so several tests
 * count notices to prove which objects are connected. Loading problems go to the log, so a capture
 * is opened before the call and closed after its messages are checked. Tests that restore items
 * depend on the default database, which the fixture installs anew for each test.
 */
#include "InventoryFixture.h"
#include "framework/inventory/ItemSlot.h"
#include "platform/resources/Resources.h"

#include <cmath>

using namespace Ordvane;
using Platform::Log;
using Platform::LogLevel;

namespace {

class ItemModel : public InventoryTests::Fixture {};

TEST_F(ItemModel, DuplicateNamesAcrossCategoriesKeepTheFirstAndCategoriesComeFromTheirHolder)
{
    Log::BeginCapture();
    auto db = ItemDatabase::FromJson(nlohmann::json::parse(R"({"m_Categories": [
        {"m_Name": "A", "m_Items": [{"m_Name": "Key", "m_StackSize": 2, "m_Category": "Wrong"}, {"m_Name": "Key", "m_StackSize": 3}]},
        {"m_Name": "B", "m_Items": [{"m_Name": "Key", "m_StackSize": 4}, {"m_Name": "Lamp"}]}]})"), "dup");
    EXPECT_TRUE(Log::Contains("the item name 'Key' is used twice (category 'A' and 'B')", LogLevel::Error))
        << "an unreachable template is an error naming it";
    // Lamp has a unique name, and leaving out its stack size is not an error.
    EXPECT_FALSE(Log::Contains("'Lamp'", LogLevel::Error));
    Log::EndCapture();
    ASSERT_TRUE(db);
    ASSERT_NE(db->GetItemData("Key"), nullptr);
    EXPECT_EQ(db->GetItemData("Key")->StackSize(), 2) << "the first template of a name wins";
    EXPECT_EQ(db->GetItemData("Key")->Category(), "A") << "the authored category is rewritten";
    EXPECT_EQ(db->GetItemData("Lamp")->Category(), "B");
    EXPECT_EQ(db->GetItemData("key"), nullptr) << "names compare exactly";
    // Duplicates are reported but not removed: three Keys and one Lamp make 4, even though lookup
    // by name reaches only the first Key.
    EXPECT_EQ(db->GetItemCount(), 4);
    EXPECT_EQ(db->GetAllItemNames(), (std::vector<std::string>{"Key", "Key", "Key", "Lamp"}));
    EXPECT_EQ(db->GetAllItemNamesFull(), (std::vector<std::string>{"A/Key", "A/Key", "B/Key", "B/Lamp"}));
    const ItemData* found = nullptr;
    EXPECT_FALSE(db->TryGetItem("Nothing", found));
    // A failed search leaves the output pointer null.
    EXPECT_EQ(found, nullptr);
}

TEST_F(ItemModel, PropertyDefinitionLookupsGiveAnEmptyDefinitionOutsideTheList)
{
    // The database defines two properties, so 0 and 1 are valid and 2 is the first index past the
    // end. Outside that range the caller gets a definition with an empty name.
    struct Case { int index; const char* name; } cases[] = {{-1, ""}, {0, "Ammo"}, {1, "FireMode"}, {2, ""}, {1000, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(m_Database->GetPropertyAtIndex(c.index).Name(), c.name) << "index " << c.index;
    EXPECT_EQ(m_Database->GetPropertyByName("FireMode").Name(), "FireMode");
    EXPECT_EQ(m_Database->GetPropertyByName("Fuel").Name(), "");
}

TEST_F(ItemModel, RandomCategoryOfAnEmptyDatabaseIsNone)
{
    ItemDatabase empty;
    // With no categories to draw from the answer is null, so callers have to check it.
    EXPECT_EQ(empty.GetRandomCategory(), nullptr);
    EXPECT_NE(m_Database->GetRandomCategory(), nullptr);
}

TEST_F(ItemModel, BadEntriesAreLoggedAndSkippedWithoutLosingTheRest)
{
    Log::BeginCapture();
    auto db = ItemDatabase::FromJson(nlohmann::json::parse(R"({"m_Categories": [{"m_Name": "C", "m_Items": [
        {"m_Name": "Huge", "m_StackSize": 50000},
        {"m_StackSize": 3},
        {"m_Name": "Odd", "m_Colour": 1, "m_Properties": [{"m_Name": "Ammo", "m_Float": {"m_Current": "x"}}]}]}]})"), "bad.json");
    auto log = Log::EndCapture();
    ASSERT_TRUE(db);
    // An oversized stack is lowered to 10000 and the item is kept.
    EXPECT_EQ(db->GetItemData("Huge")->StackSize(), 10000);
    EXPECT_EQ(db->GetItemCount(), 2) << "the nameless entry is skipped";
    // The unreadable Ammo property is dropped, but the item Odd itself stays in the database.
    EXPECT_TRUE(db->GetItemData("Odd")->Properties().Count() == 0);
    // Four messages for four problems: the oversized stack, the missing name, the unknown field
    // m_Colour and the text where m_Current needs a number. The loop below checks that they name
    // the source and the category.
    EXPECT_EQ(log.size(), 4u);
    for (const auto& e : log)
        EXPECT_NE(e.text.find("bad.json: category 'C'"), std::string::npos) << e.text;
    // The root must be a JSON object; an array gives no database at all.
    EXPECT_EQ(ItemDatabase::FromJson(nlohmann::json::array(), "x"), nullptr);
}

TEST_F(ItemModel, ShippedDatabaseLoadsCleanlyWithGunPropertiesAndTheirAmmunition)
{
    Log::BeginCapture();
    // Reads the real data file, so a change to that file can fail this test without any change in
    // code.
    auto db = ItemDatabase::Load(ItemDatabase::kDefaultPath);
    auto log = Log::EndCapture();
    ASSERT_TRUE(db);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front().text;
    for (const char* gun : {"Pistol", "Rifle", "Shotgun"}) {
        const ItemData* data = db->GetItemData(gun);
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(data, nullptr) << gun;
        SaveableItem item(*data, 1);
        EXPECT_TRUE(item.HasProperty("Ammo") && item.HasProperty("FireMode")) << gun;
    }
    for (const char* name : {"Pistol Ammo", "Rifle Ammo", "Shotgun Shells", "Medkit", "Bandage", "Grenade", "Knife", "Flashlight"})
        EXPECT_NE(db->GetItemData(name), nullptr) << name;
    EXPECT_EQ(db->GetItemData("Medkit")->Category(), "Healing");
}

TEST_F(ItemModel, NewInstanceCountIsClampedToOneThroughTheStackSize)
{
    // Pistol Ammo stacks to 10, so -5 and 0 rise to 1 and anything above 10 falls to 10. An
    // instance therefore never starts with zero units.
    struct Case { int asked; int expected; } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {7, 7}, {10, 10}, {11, 10}, {INT32_MAX, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(SaveableItem(Data("Pistol Ammo"), c.asked).CurrentStackSize(), c.expected) << "asked " << c.asked;
    EXPECT_EQ(SaveableItem(Data("Pistol"), 3).CurrentStackSize(), 1);
}

TEST_F(ItemModel, InstancePropertiesAreIndependentOfEachOtherAndOfTheTemplate)
{
    auto a = Make("Pistol");
    auto b = Make("Pistol");
    int aChanges = 0, bChanges = 0, templateChanges = 0;
    a->PropertyChanged.AddListener([&](ItemProperty::Value* const&) { ++aChanges; });
    b->PropertyChanged.AddListener([&](ItemProperty::Value* const&) { ++bChanges; });
    // Listens on the template's own Ammo value, which would report a change if an item shared it
    // instead of cloning it.
    Data("Pistol").Properties()[0]->Changed.AddListener([&](ItemProperty::Value* const&) { ++templateChanges; });

    a->GetProperty("Ammo")->AdjustValue(-5, 0, 12);
    // 12 - 5 = 7 in a alone; b and the template keep 12.
    EXPECT_EQ(a->GetProperty("Ammo")->Val().Current(), 7);
    EXPECT_EQ(b->GetProperty("Ammo")->Val().Current(), 12);
    EXPECT_EQ(Data("Pistol").Properties()[0]->Val().Current(), 12);
    EXPECT_EQ(aChanges, 1);
    EXPECT_EQ(bChanges, 0);
    EXPECT_EQ(templateChanges, 0);

    // Custom properties are cloned too: b's values seed c but stay b's own.
    SaveableItem c(Data("Pistol"), 1, &b->Properties());
    EXPECT_NE(c.GetProperty("Ammo"), b->GetProperty("Ammo"));
    c.GetProperty("Ammo")->SetValue({3, 12});
    // Setting c to 3 sends no notice through b, so the two do not share a value object.
    EXPECT_EQ(bChanges, 0);
}

TEST_F(ItemModel, AdjustValueClampsUpperBoundFirstAndAlwaysNotifies)
{
    // The last case has its bounds crossed and shows the order: 10 is first cut to the upper bound
    // 5, then raised to the lower bound 20. The first case ends where it began, at 0, and still
    // has to notify.
    struct Case { float current, adjustment, min, max, expected; } cases[] = {
        {0, -1, 0, 30, 0}, {10, 25, 0, 30, 30}, {10, 5, 0, 30, 15}, {10, 0, 20, 5, 20}};
    for (const auto& c : cases) {
        ItemProperty::Value v("Ammo", {c.current, 30});
        int sent = 0;
        // Counts a notice only if it carries the address of the value that changed.
        v.Changed.AddListener([&](ItemProperty::Value* const& p) { sent += p == &v; });
        v.AdjustValue(c.adjustment, c.min, c.max);
        EXPECT_EQ(v.Val().Current(), c.expected) << c.current << " + " << c.adjustment;
        EXPECT_EQ(v.Val().Default(), 30);
        EXPECT_EQ(sent, 1);
    }
    // Ratio divides without testing for a zero default, so 1 / 0 gives floating-point infinity.
    EXPECT_TRUE(std::isinf(ItemProperty::Float{1, 0}.Ratio()));
}

TEST_F(ItemModel, DescriptionsFillPropertyNamesAndLeaveWhatTheyCannotFill)
{
    auto pistol = Make("Pistol");
    Log::BeginCapture();
    // The Pistol has three descriptions, so -1 and 3 lie just outside the list. Both give empty
    // text and log nothing.
    EXPECT_EQ(pistol->GetDescription(-1), "");
    EXPECT_EQ(pistol->GetDescription(3), "");
    EXPECT_EQ(pistol->GetDescription(0), "Ammo and FireMode");
    // Doubled braces become single ones, so {{0}} turns into {0} and is not filled in. A name in
    // braces and an unclosed brace pass through unchanged.
    EXPECT_EQ(pistol->GetDescription(2), "{0} {x} {0") << "escapes and malformed text are kept";
    EXPECT_TRUE(Log::EndCapture().empty());

    Log::BeginCapture();
    // The Pistol has only two properties, so {3} cannot be filled: the placeholder stays in the
    // text and an error is logged.
    EXPECT_EQ(pistol->GetDescription(1), "needs {3}");
    EXPECT_TRUE(Log::Contains("[SavableItem] - You tried to access a property through the item description, but the "
                              "property doesn't exist. The item name is: Pistol", LogLevel::Error));
    Log::EndCapture();
}

TEST_F(ItemModel, RestoringAnUnknownItemLogsItsErrorAndKeepsTheStoredNumbers)
{
    Log::BeginCapture();
    auto stored = nlohmann::json::parse(R"({"m_Name": "Crowbar", "m_CurrentStackSize": 40,
        "m_Properties": [{"m_Name": "Ammo", "m_Float": {"m_Current": 3, "m_Default": 9}}]})");
    auto item = SaveableItem::FromJson(stored);
    EXPECT_TRUE(Log::Contains("[SavableItem] - This item couldn't be initialized and will not function properly. No item "
                              "with the name Crowbar was found in the database!", LogLevel::Error));
    Log::EndCapture();
    ASSERT_TRUE(item);
    // With no template there is no stack size to clamp to, so the stored 40 is kept as it is.
    EXPECT_EQ(item->CurrentStackSize(), 40);
    // Callers must expect a null template on an item restored this way.
    EXPECT_EQ(item->Data(), nullptr);
    EXPECT_EQ(item->GetProperty("Ammo")->Val().Current(), 3);

    // Stored while the database is still installed, because Make reads the Pistol template from
    // it.
    const nlohmann::json pistol = Make("Pistol")->ToJson();
    ItemDatabase::SetDefault(nullptr);
    Log::BeginCapture();
    SaveableItem::FromJson(pistol);
    EXPECT_TRUE(Log::Contains("The item database provided is null!", LogLevel::Error));
    Log::EndCapture();
}

TEST_F(ItemModel, RoundTripThroughTheStoredFormKeepsCountAndValuesAndRelaysChanges)
{
    auto pistol = Make("Pistol");
    pistol->GetProperty("Ammo")->SetValue({4, 12});
    // The stored form carries the item's name, and the template is looked up again in the default
    // database.
    auto restored = SaveableItem::FromJson(pistol->ToJson());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetProperty("Ammo")->Val().Current(), 4);
    int relayed = 0;
    restored->PropertyChanged.AddListener([&](ItemProperty::Value* const&) { ++relayed; });
    restored->GetProperty("Ammo")->SetValue({5, 12});
    // The restored properties are new objects, so this fails if the item does not listen to them
    // after loading.
    EXPECT_EQ(relayed, 1);
}

TEST_F(ItemModel, AValueKeptByAWeaponOutlivesItsItemSafely)
{
    std::shared_ptr<ItemProperty::Value> ammo;
    {
        auto pistol = Make("Pistol");
        // Copies the shared pointer, so the value lives on when the item is destroyed at the end
        // of the block.
        ammo = pistol->Properties()[0];
    }
    ammo->SetValue({1, 12}); // the dead item's listener is gone; nothing to call
    // The item takes its listener off when it is destroyed. If it stayed, SetValue would call into
    // an object that no longer exists.
    EXPECT_EQ(ammo->Changed.ListenerCount(), 0u);
}

} // namespace
