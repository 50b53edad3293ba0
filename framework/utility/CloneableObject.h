#pragma once
// Base for value-like settings records that hand out copies of themselves. Derive as
// `class Recoil : public CloneableObject<Recoil>`.

namespace Ordvane {

template <class T> class CloneableObject {
public:
    // A shallow copy: members are copied, pointed-to objects are shared.
    T GetMemberwiseClone() const { return T(static_cast<const T&>(*this)); }

protected:
    CloneableObject() = default;
    CloneableObject(const CloneableObject&) = default;
    CloneableObject& operator=(const CloneableObject&) = default;
    ~CloneableObject() = default;
};

} // namespace Ordvane
