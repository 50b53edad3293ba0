/*
 * Turns a JSON document into categories of item templates and answers lookups by name, index or
 * random draw. Load parses a file and hands it to FromJson, which logs what it cannot use, carries
 * on with the rest and passes the categories and property definitions to the constructor. The
 * constructor calls Rebuild, which writes the category names and fills the name index with
 * pointers into the category vectors, so the index holds only until those vectors are edited.
 * Default keeps one shared database behind a flag that also remembers a failed load.
 */
#include "framework/inventory/ItemDatabase.h"

#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

using Json = nlohmann::json;

namespace {

// The error text in ReadItem spells this limit out, so a change here needs the same change there.
constexpr int kMaxStackSize = 10000;

// Where a message points: "<file>: category 'Guns', item 'Pistol', m_StackSize: <what>".
struct Where {
    // Borrowed, not copied: the string must outlive each Where built on it. In FromJson they are
    // all locals, so the `file` parameter outlasts them.
    const std::string& file;
    std::string category;
    std::string item;

    // Empty parts are left out. With only the file set the text reads "items/ItemDatabase.json:
    // m_Categories: expected an array"; with a category and an item it gains "category 'Guns',
    // item 'Pistol'," before the field.
    void Error(std::string_view field, std::string_view what) const
    {
        std::string at = file + ":";
        if (!category.empty())
            at += " category '" + category + "',";
        if (!item.empty())
            at += " item '" + item + "',";
        Platform::Log::Error(at + " " + std::string(field) + ": " + std::string(what));
    }
};

// Writes `out` only on success, so a value of the wrong type leaves the caller's default in place.
// ReadNumber keeps the same rule.
bool ReadString(const Json& j, std::string& out, const Where& at, std::string_view field)
{
    if (!j.is_string()) {
        at.Error(field, "expected a string");
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool ReadNumber(const Json& j, float& out, const Where& at, std::string_view field)
{
    // The type test must come first, because get<double>() throws on a value that is not a number.
    if (!j.is_number() || !std::isfinite(j.get<double>())) {
        at.Error(field, "expected a finite number");
        return false;
    }
    out = j.get<float>();
    return true;
}

// Null drops the whole value, which happens when a known field has the wrong type; an unknown
// field is only logged. Missing fields are accepted: {"m_Name": "Ammo"} gives "Ammo" with both
// numbers 0.
std::shared_ptr<ItemProperty::Value> ReadPropertyValue(const Json& j, const Where& at, int index)
{
    const std::string field = "m_Properties[" + std::to_string(index) + "]";
    if (!j.is_object()) {
        at.Error(field, "expected an object");
        return nullptr;
    }
    std::string name;
    ItemProperty::Float value;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "m_Name") {
            if (!ReadString(it.value(), name, at, field + ".m_Name"))
                return nullptr;
        } else if (it.key() == "m_Float") {
            if (!it.value().is_object()) {
                at.Error(field + ".m_Float", "expected an object");
                return nullptr;
            }
            for (auto f = it.value().begin(); f != it.value().end(); ++f) {
                if (f.key() == "m_Current") {
                    if (!ReadNumber(f.value(), value.m_Current, at, field + ".m_Float.m_Current"))
                        return nullptr;
                } else if (f.key() == "m_Default") {
                    if (!ReadNumber(f.value(), value.m_Default, at, field + ".m_Float.m_Default"))
                        return nullptr;
                } else {
                    at.Error(field + ".m_Float", "unknown field '" + f.key() + "'");
                }
            }
        } else {
            at.Error(field, "unknown field '" + it.key() + "'");
        }
    }
    return std::make_shared<ItemProperty::Value>(std::move(name), value);
}

// False when the entry is unusable and must be skipped.
bool ReadItem(const Json& j, ItemData& item, Where at)
{
    if (!j.is_object()) {
        at.Error("m_Items", "expected an object for each item");
        return false;
    }
    if (auto n = j.find("m_Name"); n == j.end() || !n->is_string() || n->get<std::string>().empty()) {
        at.Error("m_Name", "every item needs a non-empty name; entry skipped");
        return false;
    }
    item.m_Name = j["m_Name"].get<std::string>();
    // `at` is this call's own copy, so the item name appears in the messages below without leaking
    // into those of the next item. It is set before the loop because the library iterates keys in
    // sorted order, which puts m_Descriptions and m_Icon ahead of m_Name.
    at.item = item.m_Name;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "m_Name" || key == "m_Category") {
            // The category is written by the database from the category holding the item.
        } else if (key == "m_Icon") {
            ReadString(v, item.m_Icon, at, key);
        } else if (key == "m_WorldObject") {
            if (!v.is_null())
                ReadString(v, item.m_WorldObjectPath, at, key);
        } else if (key == "m_StackSize") {
            if (!v.is_number_integer()) {
                at.Error(key, "expected an integer");
                continue;
            }
            // Compared and clamped in 64 bits before narrowing to int: 20000 becomes 10000 and 0
            // becomes 1, each with an error. A value that is not an integer, 5.0 included, never
            // gets here and leaves the default of 1.
            const int64_t size = v.get<int64_t>();
            if (size < 1 || size > kMaxStackSize)
                at.Error(key, "must be 1 to 10000; clamped");
            item.m_StackSize = static_cast<int>(std::clamp<int64_t>(size, 1, kMaxStackSize));
        } else if (key == "m_OnlyOneStackAllowed") {
            if (v.is_boolean())
                item.m_OnlyOneStackAllowed = v.get<bool>();
            else
                at.Error(key, "expected true or false");
        } else if (key == "m_Descriptions") {
            if (!v.is_array()) {
                at.Error(key, "expected an array of strings");
                continue;
            }
            for (const Json& d : v) {
                std::string text;
                if (ReadString(d, text, at, key))
                    item.m_Descriptions.Add(ItemDescription{std::move(text)});
            }
        } else if (key == "m_Properties") {
            if (!v.is_array()) {
                at.Error(key, "expected an array");
                continue;
            }
            // The index passed on is the position in the document, for messages. A rejected entry
            // takes no place in the item's list, so when entry 1 is dropped, entry 2 becomes the
            // second value.
            for (size_t i = 0; i < v.size(); ++i)
                if (auto value = ReadPropertyValue(v[i], at, static_cast<int>(i)))
                    item.m_Properties.Add(std::move(value));
        } else {
            at.Error(key, "unknown field");
        }
    }
    return true;
}

} // namespace

// Default ----------------------------------------------------------------------------------------

ItemDatabase* ItemDatabase::Default()
{
    if (!s_DefaultLoaded) {
        // Raised before the load and whatever its outcome, so a file that cannot be read is tried
        // once and not on every call.
        s_DefaultLoaded = true;
        s_Default = Load(kDefaultPath);
    }
    return s_Default.get();
}

// The flag is raised for null too; otherwise Default() would take the null for "not loaded yet"
// and read the file.
void ItemDatabase::SetDefault(std::shared_ptr<ItemDatabase> database)
{
    s_Default = std::move(database);
    s_DefaultLoaded = true;
}

// Releases only the reference held here. A caller that kept the shared pointer it gave to
// SetDefault still has a live database.
void ItemDatabase::ResetDefault()
{
    s_Default.reset();
    s_DefaultLoaded = false;
}

// Loading ----------------------------------------------------------------------------------------

std::shared_ptr<ItemDatabase> ItemDatabase::Load(std::string_view contentPath)
{
    Platform::JsonResult r = Platform::Resources::LoadJson(contentPath);
    if (!r.ok) {
        Platform::Log::Error("Item database could not be read: " + r.error);
        return nullptr;
    }
    return FromJson(r.json, std::string(contentPath));
}

std::shared_ptr<ItemDatabase> ItemDatabase::FromJson(const Json& doc, const std::string& file)
{
    const Where root{file, {}, {}};
    if (!doc.is_object()) {
        root.Error("document", "expected an object with m_Categories and m_ItemProperties");
        return nullptr;
    }
    std::vector<ItemCategory> categories;
    std::vector<ItemProperty::Definition> properties;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Json& v = it.value();
        if (it.key() == "m_ItemProperties") {
            if (!v.is_array()) {
                root.Error("m_ItemProperties", "expected an array");
                continue;
            }
            for (const Json& p : v) {
                // A definition is written as its name or as {"m_Name": ...}.
                const Json& name = p.is_object() && p.contains("m_Name") ? p["m_Name"] : p;
                std::string text;
                // An object without m_Name is passed on as itself, so it fails the string test
                // here and is logged like any other wrong entry.
                if (ReadString(name, text, root, "m_ItemProperties"))
                    properties.push_back({std::move(text)});
            }
        } else if (it.key() == "m_Categories") {
            if (!v.is_array()) {
                root.Error("m_Categories", "expected an array");
                continue;
            }
            for (const Json& c : v) {
                if (!c.is_object()) {
                    root.Error("m_Categories", "expected an object for each category");
                    continue;
                }
                ItemCategory category;
                // Looked up ahead of the other fields because the messages about the items need
                // it. A category without a name is kept with an empty one; "(unnamed)" appears in
                // messages only.
                if (auto n = c.find("m_Name"); n != c.end())
                    ReadString(*n, category.m_Name, root, "m_Categories.m_Name");
                Where at{file, category.m_Name.empty() ? "(unnamed)" : category.m_Name, {}};
                for (auto f = c.begin(); f != c.end(); ++f) {
                    if (f.key() == "m_Name")
                        continue;
                    if (f.key() != "m_Items") {
                        at.Error(f.key(), "unknown field");
                        continue;
                    }
                    if (!f.value().is_array()) {
                        at.Error("m_Items", "expected an array");
                        continue;
                    }
                    for (const Json& item : f.value()) {
                        // A fresh template for each entry, so nothing read from a rejected one
                        // carries over to the next.
                        ItemData data;
                        if (ReadItem(item, data, at))
                            category.m_Items.push_back(std::move(data));
                    }
                }
                // Added even when none of its items was usable, so code that picks from a category
                // must expect an empty one.
                categories.push_back(std::move(category));
            }
        } else {
            root.Error(it.key(), "unknown field");
        }
    }
    return std::make_shared<ItemDatabase>(std::move(categories), std::move(properties));
}

ItemDatabase::ItemDatabase(std::vector<ItemCategory> categories, std::vector<ItemProperty::Definition> properties)
    : m_Categories(std::move(categories)), m_ItemProperties(std::move(properties))
{
    // Runs after both vectors have been moved into the members, since the index stores the
    // addresses of the templates in their final place.
    Rebuild();
}

void ItemDatabase::Rebuild()
{
    // The old pointers may dangle after an edit that moved or removed templates, so the index is
    // built anew rather than patched.
    m_Items.clear();
    for (ItemCategory& category : m_Categories)
        for (ItemData& item : category.m_Items) {
            item.SetCategory(category.m_Name);
            // Items are addressed by name, so a second template of a name could never be
            // reached: the first wins and the clash is an error naming it.
            auto [it, added] = m_Items.try_emplace(item.m_Name, &item);
            // try_emplace leaves an existing entry alone, and `it` then points to the first
            // template, whose category was written earlier in this pass. With "Pistol" in Guns and
            // again in Loot, the message names both and lookups return the one in Guns. The second
            // stays in its category, so lists, counts and draws from that category still include
            // it.
            if (!added)
                Platform::Log::Errorf("Item database: the item name '{}' is used twice (category '{}' and '{}'); "
                                      "the first is kept", item.m_Name, it->second->Category(), category.m_Name);
        }
}

// Queries ----------------------------------------------------------------------------------------

const ItemData* ItemDatabase::GetItemData(std::string_view name) const
{
    // NameHash and std::equal_to<> are transparent, so the lookup works on the view without
    // building a std::string.
    auto it = m_Items.find(name);
    return it == m_Items.end() ? nullptr : it->second;
}

// `itemData` is overwritten in either case; after a false result it is null, not its earlier
// value.
bool ItemDatabase::TryGetItem(std::string_view name, const ItemData*& itemData) const
{
    itemData = GetItemData(name);
    return itemData != nullptr;
}

std::vector<std::string> ItemDatabase::GetAllItemNames() const
{
    std::vector<std::string> names;
    for (const ItemCategory& category : m_Categories)
        for (const ItemData& item : category.m_Items)
            names.push_back(item.m_Name);
    return names;
}

std::vector<std::string> ItemDatabase::GetAllItemNamesFull() const
{
    std::vector<std::string> names;
    // Walks the categories rather than the index, which has no order and holds a repeated name
    // once. An item "Pistol" in "Guns" gives "Guns/Pistol"; in an unnamed category it gives
    // "/Pistol".
    for (const ItemCategory& category : m_Categories)
        for (const ItemData& item : category.m_Items)
            names.push_back(category.m_Name + "/" + item.m_Name);
    return names;
}

std::vector<std::string> ItemDatabase::GetAllCategoryNames() const
{
    std::vector<std::string> names;
    for (const ItemCategory& category : m_Categories)
        names.push_back(category.m_Name);
    return names;
}

std::vector<std::string> ItemDatabase::GetAllPropertyNames() const
{
    std::vector<std::string> names;
    for (const ItemProperty::Definition& d : m_ItemProperties)
        names.push_back(d.m_Name);
    return names;
}

ItemProperty::Definition ItemDatabase::GetPropertyByName(std::string_view name) const
{
    for (const ItemProperty::Definition& d : m_ItemProperties)
        if (d.m_Name == name)
            return d;
    return {};
}

ItemProperty::Definition ItemDatabase::GetPropertyAtIndex(int index) const
{
    // Negative values are refused before the cast to size_t, which would turn -1 into a huge
    // index.
    if (index < 0 || index >= static_cast<int>(m_ItemProperties.size()))
        return {};
    return m_ItemProperties[static_cast<size_t>(index)];
}

// A linear scan in document order, so the first of two categories with one name is returned. The
// pointer goes into m_Categories and is lost when that vector is changed.
const ItemCategory* ItemDatabase::GetCategoryByName(std::string_view name) const
{
    for (const ItemCategory& category : m_Categories)
        if (category.m_Name == name)
            return &category;
    return nullptr;
}

const ItemCategory* ItemDatabase::GetRandomCategory() const
{
    if (m_Categories.empty())
        return nullptr;
    // The upper bound is exclusive: three categories give an index of 0, 1 or 2.
    return &m_Categories[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(m_Categories.size())))];
}

int ItemDatabase::GetItemCount() const
{
    int count = 0;
    for (const ItemCategory& category : m_Categories)
        count += static_cast<int>(category.m_Items.size());
    return count;
}

} // namespace Ordvane
