/*
 * Turns an authored entry into a fresh item instance, or into null when nothing can be produced.
 * GenerateItem takes a template from the default database, by name or by random draw, then draws a
 * count and hands both to SaveableItem.
 */
#include "framework/inventory/ItemGenerator.h"

#include "framework/inventory/ItemDatabase.h"
#include "framework/inventory/SaveableItem.h"
#include "platform/math/Random.h"

#include <algorithm>

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::ItemGenerator, RegisterItemGeneratorFields)
{
    r.Field("m_Method", &ItemGenerator::m_Method);
    r.Field("m_Category", &ItemGenerator::m_Category);
    r.Field("m_Item", &ItemGenerator::m_Item);
    r.Field("m_CountMin", &ItemGenerator::m_CountMin).Range(1, 999).Unit("items");
    r.Field("m_CountMax", &ItemGenerator::m_CountMax).Range(1, 999).Unit("items");
}

std::shared_ptr<SaveableItem> ItemGenerator::GenerateItem() const
{
    if (m_Method == Method::Empty)
        return nullptr;
    const ItemDatabase* database = ItemDatabase::Default();
    if (!database)
        return nullptr;

    const ItemData* data = nullptr;
    if (m_Method == Method::CustomItem) {
        data = database->GetItemData(m_Item);
    } else {
        const ItemCategory* category = m_Method == Method::RandomItemFromCategory ? database->GetCategoryByName(m_Category)
                                                                                 : database->GetRandomCategory();
        if (!category || category->Items().empty())
            return nullptr;
        // RandomItem draws the category first, so categories are equally likely, not items: beside
        // a category of four, the sole item of another comes up half the time.
        data = &category->Items()[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(category->Items().size())))];
    }
    if (!data)
        return nullptr;

    // Bounds authored the wrong way round still give a count between them.
    const int low = std::min(m_CountMin, m_CountMax);
    const int high = std::max(m_CountMin, m_CountMax);
    // The upper bound is exclusive, so 3 to 5 is drawn as Range(3, 6). INT32_MAX is passed as it
    // is because adding 1 would overflow.
    const int count = high == INT32_MAX ? Platform::Random::Range(low, high) : Platform::Random::Range(low, high + 1);
    return std::make_shared<SaveableItem>(*data, count);
}

} // namespace Ordvane
