#pragma once
// Implemented by the world object of an item (the item pickup) so that a dropped instance can be
// handed to it: the same instance, with its stack count and property values.
#include <memory>

namespace Ordvane {

class SaveableItem;

class IItemHolder {
public:
    virtual ~IItemHolder() = default;
    // Takes `item` as the instance this object holds (and updates what it shows for it).
    virtual void SetItem(const std::shared_ptr<SaveableItem>& item) = 0;
};

} // namespace Ordvane
