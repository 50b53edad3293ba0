#pragma once
// A list field the editor can reorder; at run time a thin wrapper over std::vector.
#include "platform/core/Math.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

namespace Ordvane {

template <class T> class ReorderableArray {
public:
    using value_type = T;
    using reference = typename std::vector<T>::reference;
    using const_reference = typename std::vector<T>::const_reference;

    ReorderableArray() = default;
    // Reserves room for `length` elements; the list stays empty.
    explicit ReorderableArray(int length) { m_List.reserve(static_cast<size_t>(std::max(length, 0))); }
    ReorderableArray(std::initializer_list<T> items) : m_List(items) {}

    std::vector<T>& List() { return m_List; }
    const std::vector<T>& List() const { return m_List; }

    // Element at `index`, 0..Count()-1.
    reference operator[](int index)
    {
        assert(InRange(index) && "ReorderableArray: index out of range; check Count() first");
        return m_List[static_cast<size_t>(index)];
    }
    const_reference operator[](int index) const
    {
        assert(InRange(index) && "ReorderableArray: index out of range; check Count() first");
        return m_List[static_cast<size_t>(index)];
    }

    int Length() const { return Count(); }
    int Count() const { return static_cast<int>(m_List.size()); }
    bool IsReadOnly() const { return false; }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    // Index of the first equal element, or -1.
    int IndexOf(const T& item) const
    {
        auto it = std::find(m_List.begin(), m_List.end(), item);
        return it == m_List.end() ? -1 : static_cast<int>(it - m_List.begin());
    }
    // Inserts before `index`, 0..Count() (Count() appends). Out of range: asserts, else ignored.
    void Insert(int index, const T& item)
    {
        assert(index >= 0 && index <= Count() && "ReorderableArray::Insert: index must be 0..Count()");
        if (index >= 0 && index <= Count())
            m_List.insert(m_List.begin() + index, item);
    }
    // Out of range: asserts, else ignored.
    void RemoveAt(int index)
    {
        assert(InRange(index) && "ReorderableArray::RemoveAt: index out of range; check Count() first");
        if (InRange(index))
            m_List.erase(m_List.begin() + index);
    }
    void Add(const T& item) { m_List.push_back(item); }
    void Clear() { m_List.clear(); }
    // Copies every element into `array` from `arrayIndex` on; `array` must have room
    // (asserts; in release only what fits is copied).
    void CopyTo(std::vector<T>& array, int arrayIndex) const
    {
        assert(arrayIndex >= 0 && static_cast<size_t>(arrayIndex) + m_List.size() <= array.size() &&
               "ReorderableArray::CopyTo: destination too small for arrayIndex + Count()");
        if (arrayIndex < 0)
            return;
        for (size_t i = 0; i < m_List.size() && static_cast<size_t>(arrayIndex) + i < array.size(); ++i)
            array[static_cast<size_t>(arrayIndex) + i] = m_List[i];
    }
    // Removes the first equal element; false when there is none.
    bool Remove(const T& item)
    {
        int i = IndexOf(item);
        if (i < 0)
            return false;
        m_List.erase(m_List.begin() + i);
        return true;
    }
    std::vector<T> ToArray() const { return m_List; }
    // A plain list holding copies of the elements.
    std::vector<T> Clone() const { return m_List; }

    auto begin() { return m_List.begin(); }
    auto end() { return m_List.end(); }
    auto begin() const { return m_List.begin(); }
    auto end() const { return m_List.end(); }

    bool operator==(const ReorderableArray&) const = default;

private:
    bool InRange(int index) const { return index >= 0 && index < Count(); }

    std::vector<T> m_List;
};

using BooleanList = ReorderableArray<bool>;
using IntegerList = ReorderableArray<int>;
using FloatList = ReorderableArray<float>;
using StringList = ReorderableArray<std::string>;
using Vector2List = ReorderableArray<Platform::Vector2>;
using Vector3List = ReorderableArray<Platform::Vector3>;
using QuaternionList = ReorderableArray<Platform::Quaternion>;

} // namespace Ordvane
