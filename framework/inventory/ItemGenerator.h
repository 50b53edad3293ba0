#pragma once
// An authored entry of a container description: which item, if any, one slot starts with.
#include "framework/utility/ReorderableArray.h"
#include "platform/scene/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ordvane {

class SaveableItem;

struct ItemGenerator {
    HH_RECORD_TYPE(ItemGenerator);

    enum class Method : int32_t {
        CustomItem = 0,             // the item named m_Item
        RandomItemFromCategory = 1, // a random template of category m_Category
        RandomItem = 2,             // a random template of a random category
        Empty = 3,                  // no item
    };

    // A new instance, or null for Empty, without a database, or for a missing name, category or
    // an empty category. Its count is drawn uniformly from the two bounds (in either order),
    // then clamped by the instance to 1..stack size.
    std::shared_ptr<SaveableItem> GenerateItem() const;

    Method m_Method = Method::RandomItemFromCategory;
    std::string m_Category; // category name, for RandomItemFromCategory
    std::string m_Item;     // item name, for CustomItem
    int m_CountMin = 1;     // authored 1..999
    int m_CountMax = 1;     // authored 1..999, inclusive
};

HH_ENUM_NAMES(ItemGenerator::Method, "CustomItem", "RandomItemFromCategory", "RandomItem", "Empty");

using ItemGeneratorList = ReorderableArray<ItemGenerator>;

} // namespace Ordvane

namespace Platform {

// Written in scene data as a plain array of generators.
template <> struct FieldTraits<Ordvane::ItemGeneratorList> {
    static bool Read(Ordvane::ItemGeneratorList& v, const Json& j, LoadContext& ctx, std::string& err)
    {
        return FieldTraits<std::vector<Ordvane::ItemGenerator>>::Read(v.List(), j, ctx, err);
    }
};

} // namespace Platform
