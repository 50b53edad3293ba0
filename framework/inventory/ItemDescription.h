#pragma once
// Descriptions of an item template: multi-line format texts whose {0}, {1}, ... name the item's
// property values in list order (see DescriptionFormatter).
#include "framework/utility/ReorderableArray.h"

#include <string>

namespace Ordvane {

struct ItemDescription {
    std::string Description;
    bool operator==(const ItemDescription&) const = default;
};

using ItemDescriptionList = ReorderableArray<ItemDescription>;

} // namespace Ordvane
