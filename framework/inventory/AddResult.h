#pragma once
// What offering an item instance to a container or an inventory did. Nothing offered is lost:
// units that did not fit stay in the offered instance, whose stack count is lowered to them.
namespace Ordvane {

struct AddResult {
    int Added = 0;       // units now in the container(s)
    int Remaining = 0;   // units left in the offered instance (0 when everything was taken)
    bool Stored = false; // the offered instance itself now sits in a slot (a single unit)

    // Something was taken.
    explicit operator bool() const { return Added > 0; }
    // Everything was taken; the caller no longer holds any unit of the instance.
    bool Complete() const { return Added > 0 && Remaining == 0; }
};

} // namespace Ordvane
