#pragma once
// A small callable with an identity, the building block of every listener list, tryer and filter
// of the events layer. A delegate is one of:
//   - a member function bound to its target object   Delegate(this, &Door::OnChanged_Open)
//     or, fixed at compile time (one indirect call less per dispatch)
//                                                      Delegate<...>::Bind<&Door::OnChanged_Open>(this)
//   - a free function                                  Delegate(&OnGlobalChanged)
//   - any other callable, optionally under a key       Delegate(this, [this](float v) { ... })
// Member functions and free functions compare equal when they name the same (target, function)
// pair, which is what RemoveListener uses. A callable has no identity of its own (two lambdas
// cannot be compared): it matches only another delegate made with the same non-null key.
//
// Storage never allocates for member functions, free functions and small trivially copyable
// callables whose call operator is const (up to kInlineSize bytes); other callables live in a
// reference-counted heap block that copies of the delegate share.
//
// Calling a delegate stays valid even when the call destroys or overwrites that delegate object
// (a listener that removes itself, a tryer that installs another tryer): every kind reads what it
// needs before it enters user code, and a heap block is kept alive for the length of the call.
// Main thread only; the reference count is not atomic.
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Ordvane {

// Token returned by every Add*Listener; removes exactly the entry it was returned for.
// Value 0 is "none" (returned when nothing was added).
struct ListenerId {
    uint64_t value = 0;
    constexpr ListenerId() = default;
    constexpr explicit ListenerId(uint64_t v) : value(v) {}
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const ListenerId&) const = default;
};

namespace Detail {

// Class of a pointer to member function, for every cv/noexcept form used in practice.
template <class M> struct MemberClass;
template <class R, class C, class... P> struct MemberClass<R (C::*)(P...)> { using type = C; };
template <class R, class C, class... P> struct MemberClass<R (C::*)(P...) const> { using type = C; };
template <class R, class C, class... P> struct MemberClass<R (C::*)(P...) noexcept> { using type = C; };
template <class R, class C, class... P> struct MemberClass<R (C::*)(P...) const noexcept> { using type = C; };

} // namespace Detail

// `target` may be bound to member function `M` (target's class is the member's class or derives
// from it, and the call is well-formed for the delegate's arguments).
template <class T, class M, class R, class... Args>
concept BindableMember = std::is_member_function_pointer_v<M> &&
    std::is_base_of_v<typename Detail::MemberClass<M>::type, std::remove_const_t<T>> &&
    std::is_invocable_r_v<R, M, T*, Args...>;

template <class Sig> class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    // Bytes of in-place storage: a member function pointer, or a lambda capturing two pointers.
    // Kept small so a listener entry fits 48 bytes.
    static constexpr std::size_t kInlineSize = 2 * sizeof(void*);

    // Callables of this type are stored inline and copied to the stack before each call.
    template <class F>
    static constexpr bool kStoredInline = sizeof(F) <= kInlineSize && alignof(F) <= alignof(void*) &&
        std::is_trivially_copyable_v<F> && std::is_invocable_r_v<R, const F&, Args...>;

    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // Member function `fn` called on `target`. Both must be non-null. The target is not owned:
    // remove the delegate before the target dies.
    template <class T, class M>
        requires BindableMember<T, M, R, Args...>
    Delegate(T* target, M fn)
    {
        using C = typename Detail::MemberClass<M>::type;
        StoreMember<C>(target, fn);
        m_Invoke = &CallMember<C, M>;
    }

    // The same binding with the member function fixed at compile time: the call goes straight to
    // the member (no member-pointer indirection), which is what per-frame values want. Compares
    // equal to Delegate(target, Fn).
    //   Delegate<void(const float&)>::Bind<&Hud::OnChanged_Health>(this)
    template <auto Fn, class T>
        requires BindableMember<T, decltype(Fn), R, Args...>
    static Delegate Bind(T* target)
    {
        using M = decltype(Fn);
        using C = typename Detail::MemberClass<M>::type;
        Delegate d;
        d.StoreMember<C>(target, Fn);
        d.m_Invoke = &CallFixedMember<C, Fn>;
        return d;
    }

    // Free (or static member) function.
    template <class FR, class... P>
        requires std::is_invocable_r_v<R, FR (*)(P...), Args...>
    Delegate(FR (*fn)(P...))
    {
        if (!fn)
            return;
        using FP = FR (*)(P...);
        std::memcpy(m_Storage, &fn, sizeof(FP));
        m_Invoke = &CallFunction<FP>;
        m_Kind = Kind::Function;
    }

    // Any other callable (lambda, functor, std::function), without identity.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
                 !std::is_function_v<std::remove_reference_t<F>> &&
                 !std::is_pointer_v<std::remove_cvref_t<F>> &&
                 !std::is_member_pointer_v<std::remove_cvref_t<F>> &&
                 std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>)
    explicit Delegate(F&& f) { StoreCallable(std::forward<F>(f)); }

    // A callable under `key` (typically the object that owns the lambda): it compares equal to any
    // other delegate made under the same key, so it can be removed by the key alone. A null key
    // gives a callable without identity.
    template <class F>
        requires(!std::is_member_pointer_v<std::remove_cvref_t<F>> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Delegate(const void* key, F&& f)
    {
        if constexpr (std::is_pointer_v<std::decay_t<F>>) {
            if (!f)
                return;
        }
        StoreCallable(std::forward<F>(f));
        if (key) {
            m_Target = key;
            m_Kind = Kind::Keyed;
        }
    }

    Delegate(const Delegate& other) { CopyFrom(other); }
    Delegate(Delegate&& other) noexcept { StealFrom(other); }
    Delegate& operator=(const Delegate& other)
    {
        if (this != &other) {
            Delegate copy(other);
            Release();
            StealFrom(copy);
        }
        return *this;
    }
    Delegate& operator=(Delegate&& other) noexcept
    {
        if (this != &other) {
            Release();
            StealFrom(other);
        }
        return *this;
    }
    Delegate& operator=(std::nullptr_t)
    {
        Release();
        return *this;
    }
    ~Delegate()
    {
        if (m_OnHeap && --Heap()->refs == 0)
            delete Heap();
    }

    bool Empty() const { return m_Invoke == nullptr; }
    explicit operator bool() const { return m_Invoke != nullptr; }

    // Calls the callable. Must not be empty.
    R operator()(Args... args) const
    {
        assert(m_Invoke && "Delegate: called an empty delegate");
        return m_Invoke(*this, std::forward<Args>(args)...);
    }

    // Same (target, function) pair, or same non-null key. Unkeyed callables match nothing.
    bool SameAs(const Delegate& other) const
    {
        if (m_Kind != other.m_Kind)
            return false;
        switch (m_Kind) {
        case Kind::Member:
            // Target and member pointer, whatever the invoker, so the runtime and the
            // compile-time binding of the same pair compare equal.
            return m_Target == other.m_Target && std::memcmp(m_Storage, other.m_Storage, kInlineSize) == 0;
        case Kind::Function:
            return m_Invoke == other.m_Invoke && std::memcmp(m_Storage, other.m_Storage, kInlineSize) == 0;
        case Kind::Keyed:
            return m_Target == other.m_Target;
        default:
            return false;
        }
    }

    // The key of a keyed callable, or null.
    const void* Key() const { return m_Kind == Kind::Keyed ? m_Target : nullptr; }

private:
    enum class Kind : uint8_t { Empty, Member, Function, Callable, Keyed };

    // Heap block for callables that are large, not trivially copyable, or mutable.
    struct HeapBase {
        uint32_t refs = 1;
        virtual ~HeapBase() = default;
    };
    template <class F> struct HeapBlock final : HeapBase {
        F fn;
        template <class G> explicit HeapBlock(G&& g) : fn(std::forward<G>(g)) {}
    };

    using Invoker = R (*)(const Delegate&, Args...);

    template <class C, class M>
    static R CallMember(const Delegate& d, Args... args)
    {
        M fn;
        std::memcpy(&fn, d.m_Storage, sizeof(M));
        C* object = const_cast<C*>(static_cast<const C*>(d.m_Target));
        return static_cast<R>((object->*fn)(std::forward<Args>(args)...));
    }

    template <class C, auto Fn>
    static R CallFixedMember(const Delegate& d, Args... args)
    {
        C* object = const_cast<C*>(static_cast<const C*>(d.m_Target));
        return static_cast<R>((object->*Fn)(std::forward<Args>(args)...));
    }

    template <class C, class T, class M> void StoreMember(T* target, M fn)
    {
        assert(target && "Delegate: bind a member function to a live object, not to null");
        assert(fn && "Delegate: the member function pointer is null");
        static_assert(sizeof(M) <= kInlineSize, "member function pointer does not fit the delegate");
        // Identity is taken on the member's class, so (derived*, &Base::F) and (base*, &Base::F)
        // name the same pair.
        const C* object = target;
        m_Target = object;
        std::memcpy(m_Storage, &fn, sizeof(M));
        m_Kind = Kind::Member;
    }

    template <class FP>
    static R CallFunction(const Delegate& d, Args... args)
    {
        FP fn;
        std::memcpy(&fn, d.m_Storage, sizeof(FP));
        return static_cast<R>(fn(std::forward<Args>(args)...));
    }

    template <class F>
    static R CallInline(const Delegate& d, Args... args)
    {
        // A stack copy: the stored bytes may move (a listener list growing) during the call.
        alignas(F) unsigned char local[sizeof(F)];
        std::memcpy(local, d.m_Storage, sizeof(F));
        const F& fn = *std::launder(reinterpret_cast<const F*>(local));
        return static_cast<R>(std::invoke(fn, std::forward<Args>(args)...));
    }

    template <class F>
    static R CallHeap(const Delegate& d, Args... args)
    {
        HeapBlock<F>* block = static_cast<HeapBlock<F>*>(d.Heap());
        ++block->refs; // outlives the delegate if the call releases it
        struct Hold {
            HeapBlock<F>* b;
            ~Hold()
            {
                if (--b->refs == 0)
                    delete b;
            }
        } hold{block};
        return static_cast<R>(std::invoke(block->fn, std::forward<Args>(args)...));
    }

    template <class F> void StoreCallable(F&& f)
    {
        using D = std::decay_t<F>;
        if constexpr (kStoredInline<D>) {
            ::new (static_cast<void*>(m_Storage)) D(std::forward<F>(f));
            m_Invoke = &CallInline<D>;
        } else {
            HeapBase* block = new HeapBlock<D>(std::forward<F>(f));
            std::memcpy(m_Storage, &block, sizeof(block));
            m_Invoke = &CallHeap<D>;
            m_OnHeap = true;
        }
        m_Kind = Kind::Callable;
    }

    HeapBase* Heap() const
    {
        HeapBase* block;
        std::memcpy(&block, m_Storage, sizeof(block));
        return block;
    }

    void CopyFields(const Delegate& other)
    {
        m_Invoke = other.m_Invoke;
        m_Target = other.m_Target;
        std::memcpy(m_Storage, other.m_Storage, kInlineSize);
        m_Kind = other.m_Kind;
        m_OnHeap = other.m_OnHeap;
    }
    void CopyFrom(const Delegate& other)
    {
        CopyFields(other);
        if (m_OnHeap)
            ++Heap()->refs;
    }
    void StealFrom(Delegate& other)
    {
        CopyFields(other);
        other.Clear();
    }
    void Clear()
    {
        m_Invoke = nullptr;
        m_Target = nullptr;
        std::memset(m_Storage, 0, kInlineSize);
        m_Kind = Kind::Empty;
        m_OnHeap = false;
    }
    void Release()
    {
        if (m_OnHeap) {
            HeapBase* block = Heap();
            if (--block->refs == 0)
                delete block;
        }
        Clear();
    }

    Invoker m_Invoke = nullptr;
    const void* m_Target = nullptr; // bound object (Member) or key (Keyed); null otherwise
    alignas(void*) unsigned char m_Storage[kInlineSize] = {};
    Kind m_Kind = Kind::Empty;
    bool m_OnHeap = false;
};

} // namespace Ordvane
