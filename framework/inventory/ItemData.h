#pragma once
// An item template: everything fixed about one kind of item, described once in the item
// database and addressed everywhere by its name (exact, case-sensitive). Read-only during play.
#include "framework/inventory/ItemDescription.h"
#include "framework/inventory/ItemProperty.h"
#include "platform/scene/Object.h"

#include <string>

namespace Platform {
class GameObject;
}

namespace Ordvane {

class ItemData {
public:
    const std::string& Name() const { return m_Name; }
    // Name of the category that holds this template; the database rewrites it on load.
    const std::string& Category() const { return m_Category; }
    void SetCategory(std::string category) { m_Category = std::move(category); }
    // Content path of the icon image, for the HUD views; "" for none.
    const std::string& Icon() const { return m_Icon; }
    // Content path of the world-object template ("templates/pickups/Pistol.json"); "" for none.
    const std::string& WorldObjectPath() const { return m_WorldObjectPath; }
    // The template object created when an instance is dropped, loaded on first use; null when
    // the item has none or it cannot be loaded (logged once by the loader).
    Platform::GameObject* WorldObject() const;
    // Tests and tools: use this object instead of the path.
    void SetWorldObject(Platform::GameObject* worldObject);
    // Units one stack may hold, and units of this item one container may hold; 1..10000.
    int StackSize() const { return m_StackSize; }
    bool OnlyOneStackAllowed() const { return m_OnlyOneStackAllowed; }
    const ItemDescriptionList& Descriptions() const { return m_Descriptions; }
    // The values each new instance clones; never changed by an instance.
    const ItemPropertyList& Properties() const { return m_Properties; }

    // Authored data, filled by the database loader.
    std::string m_Name;
    std::string m_Category;
    std::string m_Icon;
    std::string m_WorldObjectPath;
    int m_StackSize = 1;
    bool m_OnlyOneStackAllowed = false; // kept with the template; no rule reads it
    ItemDescriptionList m_Descriptions;
    ItemPropertyList m_Properties;

private:
    mutable Platform::Ref<Platform::GameObject> m_WorldObject;
    mutable bool m_WorldObjectLoadFailed = false; // not retried on every drop
};

} // namespace Ordvane
