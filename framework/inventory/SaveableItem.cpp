/*
 * Implements an item instance: a template name, a stack count and its own property values.
 * Construction clones the values and listens to them; ToJson and FromJson store and restore the
 * same three parts. The template is not held but looked up by name in the default database when
 * needed.
 */
#include "framework/inventory/SaveableItem.h"

#include "framework/inventory/DescriptionFormatter.h"
#include "framework/inventory/ItemDatabase.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace Ordvane {

// The upper bound is raised to at least 1 because std::clamp needs ordered bounds; a stack size of
// 0 thus gives a count of 1.
SaveableItem::SaveableItem(const ItemData& data, int currentInStack, const ItemPropertyList* customProperties)
    : m_Name(data.Name()),
      m_CurrentStackSize(std::clamp(currentInStack, 1, std::max(data.StackSize(), 1)))
{
    StackChanged.Send(); // nobody listens yet; kept so the count is always "set" through here
    m_Properties = CloneProperties(customProperties ? *customProperties : data.Properties());
    Attach();
}

SaveableItem::~SaveableItem() { Detach(); }

// Stores the count unchecked and notifies even when it is the same. Keeping to the stack size is
// up to the caller, as ItemSlot::AddToStack does.
void SaveableItem::SetCurrentStackSize(int count)
{
    m_CurrentStackSize = count;
    StackChanged.Send();
}

// Looked up on each call, so no stale template pointer survives a change of the default database.
// Null without a database or for an unknown name.
const ItemData* SaveableItem::Data() const
{
    const ItemDatabase* database = ItemDatabase::Default();
    return database ? database->GetItemData(m_Name) : nullptr;
}

// Returns the first match; the instance keeps ownership of the value.
ItemProperty::Value* SaveableItem::GetProperty(std::string_view name) const
{
    for (const auto& value : m_Properties)
        if (value && value->Name() == name)
            return value.get();
    return nullptr;
}

bool SaveableItem::FindProperty(std::string_view name, ItemProperty::Value*& value) const
{
    value = GetProperty(name);
    return value != nullptr;
}

std::string SaveableItem::GetDescription(int index) const
{
    const ItemData* data = Data();
    if (!data || index < 0 || index >= data->Descriptions().Count())
        return "";
    // The arguments are the values' names in list order. A null entry adds an empty text so that
    // those after it keep their positions.
    std::vector<std::string> arguments;
    for (const auto& value : m_Properties)
        arguments.push_back(value ? value->ToString() : std::string());
    DescriptionFormatter::Result r = DescriptionFormatter::Format(data->Descriptions()[index].Description, arguments);
    if (r.missingArgument)
        Platform::Log::Error("[SavableItem] - You tried to access a property through the item description, but the "
                             "property doesn't exist. The item name is: " + m_Name);
    return r.text;
}

ItemPropertyList SaveableItem::CloneProperties(const ItemPropertyList& list)
{
    ItemPropertyList clones(list.Count());
    for (const auto& value : list)
        if (value)
            clones.Add(value->GetClone());
    return clones;
}

void SaveableItem::Attach()
{
    for (const auto& value : m_Properties)
        if (value)
            value->Changed.AddListener<&SaveableItem::OnPropertyChanged>(this);
}

void SaveableItem::Detach()
{
    // Someone else (a weapon's ammunition binding) may keep a value alive after this instance.
    for (const auto& value : m_Properties)
        if (value)
            value->Changed.RemoveListener<&SaveableItem::OnPropertyChanged>(this);
}

// Stored form -----------------------------------------------------------------------------------

nlohmann::json SaveableItem::ToJson() const
{
    // Starts as an explicit array so that an item without values stores [] and not null, which
    // FromJson would refuse.
    nlohmann::json properties = nlohmann::json::array();
    for (const auto& value : m_Properties)
        if (value)
            properties.push_back({{"m_Name", value->Name()},
                                  {"m_Float", {{"m_Current", value->Val().m_Current}, {"m_Default", value->Val().m_Default}}}});
    return {{"m_Name", m_Name}, {"m_CurrentStackSize", m_CurrentStackSize}, {"m_Properties", properties}};
}

// Null when the name or an integer count is missing, or when a property entry has no name. Missing
// m_Properties means no values. The count is taken as stored, without the constructor's clamp.
std::shared_ptr<SaveableItem> SaveableItem::FromJson(const nlohmann::json& stored)
{
    if (!stored.is_object() || !stored.contains("m_Name") || !stored["m_Name"].is_string() ||
        !stored.contains("m_CurrentStackSize") || !stored["m_CurrentStackSize"].is_number_integer())
        return nullptr;
    std::shared_ptr<SaveableItem> item(new SaveableItem());
    item->m_Name = stored["m_Name"].get<std::string>();
    item->m_CurrentStackSize = stored["m_CurrentStackSize"].get<int>();
    if (auto p = stored.find("m_Properties"); p != stored.end()) {
        if (!p->is_array())
            return nullptr;
        for (const auto& entry : *p) {
            if (!entry.is_object() || !entry.contains("m_Name") || !entry["m_Name"].is_string())
                return nullptr;
            ItemProperty::Float f;
            // Numbers are read leniently: a missing or non-numeric one becomes 0 and the item is
            // still restored.
            if (auto fl = entry.find("m_Float"); fl != entry.end() && fl->is_object()) {
                auto number = [&](const char* key) {
                    auto n = fl->find(key);
                    return n != fl->end() && n->is_number() ? n->get<float>() : 0.f;
                };
                f.m_Current = number("m_Current");
                f.m_Default = number("m_Default");
            }
            item->m_Properties.Add(std::make_shared<ItemProperty::Value>(entry["m_Name"].get<std::string>(), f));
        }
    }
    // Comes last because the listeners go onto the values added above.
    item->OnDeserialization();
    return item;
}

void SaveableItem::OnDeserialization()
{
    // The values read back are this instance's own: only their listeners need restoring.
    Detach();
    const ItemDatabase* database = ItemDatabase::Default();
    // On this return and the next the values stay without this item's listener, but FromJson still
    // hands the item back with its stored name, count and values.
    if (!database) {
        Platform::Log::Error("[SavableItem] - This item couldn't be initialized and will not function properly. The "
                             "item database provided is null!");
        return;
    }
    if (!database->GetItemData(m_Name)) {
        Platform::Log::Error("[SavableItem] - This item couldn't be initialized and will not function properly. No "
                             "item with the name " + m_Name + " was found in the database!");
        return;
    }
    Attach();
}

} // namespace Ordvane
