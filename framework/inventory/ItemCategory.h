#pragma once
// A named group of item templates inside the database, in authored order.
#include "framework/inventory/ItemData.h"

#include <string>
#include <vector>

namespace Ordvane {

struct ItemCategory {
    std::string m_Name;
    std::vector<ItemData> m_Items;

    const std::string& Name() const { return m_Name; }
    const std::vector<ItemData>& Items() const { return m_Items; }
};

} // namespace Ordvane
