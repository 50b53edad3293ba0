#pragma once
// An item instance: a template name, a stack count and the instance's own property values.
// Shared (std::shared_ptr) by whatever holds it at the moment: a world pickup, a container slot,
// the player's EquippedItem. It moves between them by reference and is never copied; stacks of
// several units entering a container are copied unit-wise instead (see ItemContainer).
#include "framework/events/Message.h"
#include "framework/inventory/ItemProperty.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace Ordvane {

class ItemData;

class SaveableItem {
public:
    // Sent with the value when one of this instance's property values changes.
    Message<ItemProperty::Value*> PropertyChanged;
    // Sent whenever the stack count is set.
    Message<> StackChanged;

    // A new instance of `data`: `currentInStack` clamped to 1..data.StackSize(), and clones of
    // `customProperties`, or of the template's values when it is null.
    SaveableItem(const ItemData& data, int currentInStack, const ItemPropertyList* customProperties = nullptr);
    ~SaveableItem();
    SaveableItem(const SaveableItem&) = delete;
    SaveableItem& operator=(const SaveableItem&) = delete;

    const std::string& Name() const { return m_Name; }
    int CurrentStackSize() const { return m_CurrentStackSize; }
    // Stores `count` as given (no clamping), then sends StackChanged.
    void SetCurrentStackSize(int count);
    const ItemPropertyList& Properties() const { return m_Properties; }
    // The template, looked up by name in the default database on every call; null when there is
    // no database or no template of this name.
    const ItemData* Data() const;

    bool HasProperty(std::string_view name) const { return GetProperty(name) != nullptr; }
    // The first property value of that name, or null.
    ItemProperty::Value* GetProperty(std::string_view name) const;
    bool FindProperty(std::string_view name, ItemProperty::Value*& value) const;

    // Description `index` of the template with {n} replaced by the name of property value n.
    // "" for an index outside the template's descriptions. A placeholder without a property is
    // logged and left as written.
    std::string GetDescription(int index) const;

    static ItemPropertyList CloneProperties(const ItemPropertyList& list);

    // Stored form: {"m_Name", "m_CurrentStackSize", "m_Properties": [{"m_Name", "m_Float"}]}.
    nlohmann::json ToJson() const;
    // Reads the stored form and runs the restore step; null when the document is malformed.
    static std::shared_ptr<SaveableItem> FromJson(const nlohmann::json& stored);
    // Restore step after reading back: fresh listeners on every stored value; logs when the
    // database or the template is missing. Counts and numbers stay as stored.
    void OnDeserialization();

private:
    SaveableItem() = default;
    void Attach();
    void Detach();
    void OnPropertyChanged(ItemProperty::Value* const& value) { PropertyChanged.Send(value); }

    std::string m_Name;
    int m_CurrentStackSize = 1;
    ItemPropertyList m_Properties;
};

using ItemPtr = std::shared_ptr<SaveableItem>;

} // namespace Ordvane
