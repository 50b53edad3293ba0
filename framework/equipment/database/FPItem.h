#pragma once
// One entry of the first-person item database: the inventory item name it belongs to, the
// first-person object to create for it and optional skins for the handler's item model.
#include "framework/equipment/database/EquipmentSkin.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

namespace Ordvane {

// Kept with the entry; the handler always creates the object under itself.
enum class InstantiateMethod { ReplaceCurrentItem = 0, SpawnUnderRoot = 1 };
HH_ENUM_NAMES(InstantiateMethod, "ReplaceCurrentItem", "SpawnUnderRoot");

struct FPItem {
    HH_RECORD_TYPE(FPItem);
    std::string m_Name; // the inventory item (ItemData) name
    InstantiateMethod m_SpawnMethod = InstantiateMethod::ReplaceCurrentItem;
    // Template of the first-person object: an EquipmentItem, an EquipmentAnimation and any
    // further equipment components. {"asset": "equipment/items/Pistol.json"}.
    Platform::Ref<Platform::GameObject> m_FPItemData;
    std::vector<EquipmentSkin> m_EquipmentSkins;

    const std::string& Name() const { return m_Name; }
    InstantiateMethod SpawnMethod() const { return m_SpawnMethod; }
    Platform::GameObject* FPItemData() const { return m_FPItemData.get(); }
    // Null for no skins; otherwise the skin at `index` clamped to 0..count-1.
    const EquipmentSkin* GetEquipmentSkin(int index) const;
};

} // namespace Ordvane
