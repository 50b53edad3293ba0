#pragma once
// Base of everything that lives in a scene (game objects and components), and the weak handle
// `Ref<T>` used for every cross-object reference. A destroyed object reads as null through every
// Ref to it; two refs to destroyed objects and null all compare equal.
#include <cstdint>
#include <string>
#include <type_traits>

namespace Platform {

class Object;

// Shared between an object and the refs to it. Single-threaded: counts are plain integers.
struct RefControl {
    Object* object = nullptr; // null once the object is destroyed
    uint32_t refs = 0;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the process, increasing in creation order (stable run to run).
    uint64_t GetInstanceID() const { return m_InstanceId; }
    virtual const std::string& name() const { return m_Name; }
    virtual void setName(std::string name) { m_Name = std::move(name); }

    // True once Destroy was asked for this object (it stays usable until the end of the frame).
    bool IsDestroyRequested() const { return m_DestroyRequested; }
    RefControl* Control() const { return m_Control; }

protected:
    friend class Lifecycle;
    std::string m_Name;
    bool m_DestroyRequested = false;

private:
    RefControl* m_Control;
    uint64_t m_InstanceId;
};

namespace detail {
// Frees a control block whose last holder let go. Out of line on purpose: with the delete inlined,
// GCC's optimiser follows two releases of one block in a row and wrongly reports the second as a
// use after free (-Wuse-after-free), which the warnings-as-errors build refuses.
void DeleteControl(RefControl* c);
inline void Retain(RefControl* c) { if (c) ++c->refs; }
inline void Release(RefControl* c)
{
    if (c && --c->refs == 0)
        DeleteControl(c);
}
template <class T> const Object* AsObject(const T* p)
{
    if constexpr (std::is_base_of_v<Object, T>)
        return p;
    else
        return dynamic_cast<const Object*>(p); // interfaces (IDamageable, ...) on components
}
} // namespace detail

template <class T> class Ref {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(const Ref& o) : m_Control(o.m_Control), m_Ptr(o.m_Ptr) { detail::Retain(m_Control); }
    Ref(Ref&& o) noexcept : m_Control(o.m_Control), m_Ptr(o.m_Ptr) { o.m_Control = nullptr; o.m_Ptr = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { Reset(o.get()); }
    ~Ref() { detail::Release(m_Control); }

    Ref& operator=(const Ref& o)
    {
        if (this != &o) {
            detail::Retain(o.m_Control);
            detail::Release(m_Control);
            m_Control = o.m_Control;
            m_Ptr = o.m_Ptr;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept
    {
        if (this != &o) {
            detail::Release(m_Control);
            m_Control = o.m_Control;
            m_Ptr = o.m_Ptr;
            o.m_Control = nullptr;
            o.m_Ptr = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* p) { Reset(p); return *this; }
    Ref& operator=(std::nullptr_t) { Reset(nullptr); return *this; }

    // The object, or null when none was set or it has been destroyed.
    T* get() const { return m_Control && m_Control->object ? m_Ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool IsNull() const { return get() == nullptr; }

    template <class U> bool operator==(const Ref<U>& o) const { return SameAddress(get(), o.get()); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class A, class B> static bool SameAddress(A* a, B* b)
    {
        if (!a || !b)
            return !a && !b;
        return detail::AsObject(a) == detail::AsObject(b);
    }
    void Reset(T* p)
    {
        RefControl* c = nullptr;
        if (p)
            if (const Object* o = detail::AsObject(p))
                c = o->Control();
        detail::Retain(c);
        detail::Release(m_Control);
        m_Control = c;
        m_Ptr = c ? p : nullptr;
    }
    RefControl* m_Control = nullptr;
    T* m_Ptr = nullptr;
};

// True when `o` is null or destroyed (reads as null through a Ref).
inline bool IsAlive(const Object* o) { return o && o->Control()->object; }

} // namespace Platform
