#pragma once
// An authored description of one container of an inventory: name, kind, size, filter and the
// items its slots start with (generator i fills slot i; surplus generators are ignored).
#include "framework/inventory/ItemContainerFlags.h"
#include "framework/inventory/ItemGenerator.h"

#include <memory>
#include <string>
#include <vector>

namespace Ordvane {

class ItemContainer;

struct ContainerGenerator {
    HH_RECORD_TYPE(ContainerGenerator);

    // A new container with the generated starting items placed as they are (no filter, no limit).
    std::shared_ptr<ItemContainer> GenerateContainer() const;

    std::string m_Name;
    ItemContainerFlags m_Flag = ItemContainerFlags::AmmoPouch;
    int m_Size = 10; // slots, authored 1..100
    ItemGeneratorList m_ItemGenerators;
    std::vector<std::string> m_ValidCategories;    // category names; empty allows all
    std::vector<std::string> m_RequiredProperties; // property names every item must carry
};

} // namespace Ordvane
