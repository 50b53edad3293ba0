#pragma once
// A small item database installed as the default for each test, on a fresh headless scene.
#include "framework/inventory/ItemDatabase.h"
#include "framework/inventory/SaveableItem.h"
#include "support/Headless.h"

#include <stdexcept>

namespace InventoryTests {

// Guns: Pistol (Ammo 12, FireMode 2). Ammunition: Pistol Ammo (stack 10), Rifle Ammo (stack 30).
// Healing: Medkit (stack 3). Junk: Rock (stack 5, no world object).
inline const char* kTestDatabase = R"({
  "m_ItemProperties": ["Ammo", "FireMode"],
  "m_Categories": [
    {"m_Name": "Guns", "m_Items": [
      {"m_Name": "Pistol", "m_StackSize": 1, "m_Descriptions": ["{0} and {1}", "needs {3}", "{{0}} {x} {0"],
       "m_Properties": [{"m_Name": "Ammo", "m_Float": {"m_Current": 12, "m_Default": 12}},
                        {"m_Name": "FireMode", "m_Float": {"m_Current": 2, "m_Default": 2}}]}]},
    {"m_Name": "Ammunition", "m_Items": [
      {"m_Name": "Pistol Ammo", "m_StackSize": 10},
      {"m_Name": "Rifle Ammo", "m_StackSize": 30}]},
    {"m_Name": "Healing", "m_Items": [{"m_Name": "Medkit", "m_StackSize": 3}]},
    {"m_Name": "Junk", "m_Items": [{"m_Name": "Rock", "m_StackSize": 5}]}
  ]
})";

class Fixture : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        auto db = Ordvane::ItemDatabase::FromJson(nlohmann::json::parse(kTestDatabase), "test");
        m_Database = db.get();
        Ordvane::ItemDatabase::SetDefault(std::move(db));
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Ordvane::ItemDatabase::ResetDefault();
    }
    const Ordvane::ItemData& Data(std::string_view name) const { return *m_Database->GetItemData(name); }
    // Writable template, for giving it a world object.
    Ordvane::ItemData& Edit(std::string_view name)
    {
        for (auto& c : m_Database->EditCategories())
            for (auto& i : c.m_Items)
                if (i.m_Name == name)
                    return i;
        throw std::runtime_error("no test item " + std::string(name));
    }
    std::shared_ptr<Ordvane::SaveableItem> Make(std::string_view name, int count = 1) const
    {
        return std::make_shared<Ordvane::SaveableItem>(Data(name), count);
    }

    Ordvane::ItemDatabase* m_Database = nullptr;
};

} // namespace InventoryTests
