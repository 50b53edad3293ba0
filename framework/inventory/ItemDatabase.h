#pragma once
// The item database: every item template, grouped into categories, plus the list of property
// names authoring tools offer. A data asset (JSON under content/items/, format in
// docs/item-database-format.md), read-only during play. Names are compared exactly.
#include "framework/inventory/ItemCategory.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ordvane {

class ItemDatabase {
public:
    // Content path of the default database.
    static constexpr std::string_view kDefaultPath = "items/ItemDatabase.json";

    // The cached default database: loaded from kDefaultPath on first use; null when it cannot be
    // read (logged once; callers treat null as "no database"). Pointers to templates stay valid
    // until SetDefault or ResetDefault replaces it.
    static ItemDatabase* Default();
    // Installs `database` as the default (tests, tools); null means "the game has none".
    static void SetDefault(std::shared_ptr<ItemDatabase> database);
    // Forgets the cached default; the next Default() loads the file again.
    static void ResetDefault();

    // Reads a database asset through Resources. Null and an error when the file cannot be read
    // or is not a JSON object; bad entries inside are logged and skipped.
    static std::shared_ptr<ItemDatabase> Load(std::string_view contentPath);
    // The same from a parsed document; `file` names the source in messages.
    static std::shared_ptr<ItemDatabase> FromJson(const nlohmann::json& doc, const std::string& file);

    ItemDatabase() = default;
    // Takes the categories and definitions, then rebuilds (see Rebuild).
    ItemDatabase(std::vector<ItemCategory> categories, std::vector<ItemProperty::Definition> properties);
    ItemDatabase(const ItemDatabase&) = delete;
    ItemDatabase& operator=(const ItemDatabase&) = delete;

    const std::vector<ItemCategory>& Categories() const { return m_Categories; }
    const std::vector<ItemProperty::Definition>& PropertyDefinitions() const { return m_ItemProperties; }

    // The template of that name (the first one in category and item order), or null.
    const ItemData* GetItemData(std::string_view name) const;
    bool TryGetItem(std::string_view name, const ItemData*& itemData) const;

    // Fresh lists for authoring tools, categories in order and items in order within each; a
    // name that occurs twice is listed twice.
    std::vector<std::string> GetAllItemNames() const;
    std::vector<std::string> GetAllItemNamesFull() const; // "Category/Item"
    std::vector<std::string> GetAllCategoryNames() const;
    std::vector<std::string> GetAllPropertyNames() const;

    // The first definition of that name; an empty definition (no name) when none matches.
    ItemProperty::Definition GetPropertyByName(std::string_view name) const;
    // The definition at `index`; an empty definition for any index outside 0..count-1.
    ItemProperty::Definition GetPropertyAtIndex(int index) const;
    const ItemCategory* GetCategoryByName(std::string_view name) const;
    // A category drawn uniformly; null when there are none.
    const ItemCategory* GetRandomCategory() const;
    // Templates over all categories, duplicates of a name included.
    int GetItemCount() const;

    // After an edit of the categories: writes each template's category name and rebuilds the
    // name index (first template of a name wins). Invalidates template pointers.
    std::vector<ItemCategory>& EditCategories() { return m_Categories; }
    void Rebuild();

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::vector<ItemCategory> m_Categories;
    std::vector<ItemProperty::Definition> m_ItemProperties;
    std::unordered_map<std::string, const ItemData*, NameHash, std::equal_to<>> m_Items; // built, never stored

    static inline std::shared_ptr<ItemDatabase> s_Default;
    static inline bool s_DefaultLoaded = false;
};

} // namespace Ordvane
