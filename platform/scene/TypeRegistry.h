#pragma once
// Component types register their name, their data fields (the `m_` names scenes and templates
// set) and their methods callable by name (timed invocations, animation events, buttons).
//
//     // in the header, inside the class:          HH_COMPONENT(DoorNormal)
//     // in the source:
//     HH_REGISTER_COMPONENT(DoorNormal, Platform::Behaviour)
//     void DoorNormal::RegisterType(Platform::TypeBuilder<DoorNormal>& t)
//     {
//         t.Field("m_Speed", &DoorNormal::m_Speed).Range(0, 20).Unit("m/s");
//         t.Method("OpenDoor", &DoorNormal::OpenDoor);
//     }
//
// Defaults are the members' initialisers. Plain records used as fields register with HH_RECORD.
// A numeric, vector or colour field declares an inclusive range (each component) and a unit on the
// same line, a vector also a length range; a value read outside is clamped into it with a warning
// naming file, object, component, field (and axis), value and range. One that has no range says
// why (`.Unbounded("…")`). docs/field-reference.md is generated from these declarations
// (hh_fieldref), which refuses a rangeable field with neither.
//
// The types of a layer register when its registration call runs (platform/Registration.h and
// its peers in framework/, game/, shell/; each call registers the layers below first), which
// main and the test executables make before anything loads. The build generates those calls
// from the HH_REGISTER_* lines it finds in each library's sources (cmake/HollowHouse.cmake).
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/math/AnimationCurve.h"
#include "platform/scene/FieldMeta.h"
#include "platform/scene/Object.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform {

class Component;
class GameObject;
using Json = nlohmann::json;

// Which engine hooks a type overrides, so the loop only calls those that do something.
enum CallbackMask : uint32_t {
    CallsUpdate = 1u << 0,
    CallsFixedUpdate = 1u << 1,
    CallsLateUpdate = 1u << 2,
    CallsAll = 0xFFFFFFFFu,
};

// A reference resolved once the whole file is created. It belongs to one field of one component
// (`owner`, `field`): when that field is read again, its earlier fix-ups are dropped, since they
// point into storage the new read replaced.
struct LoadFixup {
    const void* owner = nullptr;
    std::string field;
    std::function<void()> run;
    void operator()() const
    {
        if (run)
            run();
    }
};

// Reading one file: where errors point to, and references resolved after every object exists.
struct LoadContext {
    std::string file;
    std::string object;  // name of the object being read, for messages
    std::string component;
    std::string field;
    const void* fieldOwner = nullptr;             // the component whose `field` is being read
    std::unordered_map<std::string, Object*> ids; // "id" of objects and components in the file
    std::vector<LoadFixup> fixups;                // run once the whole file is created
    std::set<std::pair<const void*, std::string>> fixupFields; // (owner, field) of the fix-ups, to skip scans
    std::string subPath; // inside `field`: "[2].Damage" while a record in a list is read
    int errors = 0;
    int warnings = 0;

    // Forgets the pending fix-ups of `owner`'s `field`, before that field is read again.
    void DropFixups(const void* owner, std::string_view field);

    // Logs "<file>: object '<object>', <component>.<field>: <what>" at error level.
    void Error(std::string_view field, std::string_view what);
    // The same at warning level.
    void Warning(std::string_view field, std::string_view what);
    // Warns once per number that was clamped into `range`; `field` is the label ("m_Speed",
    // "m_Recoil.Kick").
    void WarnClamped(std::string_view field, const FieldRange& range, const std::string& unit,
                     const std::vector<OutOfRange>& clamped);
    // Loads (once) and returns the root of a template file by content path; null on failure.
    GameObject* Asset(const std::string& path);
};

// Copying a live object: references into the copied subtree are redirected to the copy.
struct RemapContext {
    std::unordered_map<const Object*, Object*> map;
    template <class T> T* Remap(T* p) const
    {
        if (!p)
            return nullptr;
        const Object* o = detail::AsObject(p);
        auto it = map.find(o);
        if (it == map.end())
            return p;
        return dynamic_cast<T*>(it->second);
    }
};

// Registration steps ---------------------------------------------------------------------------
// A library source that registers types is compiled with HH_REGISTRATION_UNIT set to a name of
// its own (the build does it, cmake/HollowHouse.cmake): each HH_REGISTER_* line then adds one
// step to the file's list, and the function of that name, called by the layer's generated
// registration call, runs them in the order they are written. Sources outside the libraries
// (tests, tools) register from static initialisers instead.
namespace detail {
struct RegistrationStep;
struct RegistrationUnit {
    RegistrationStep* first = nullptr;
    RegistrationStep* last = nullptr;
    // Runs every step once; `unit` names the file in the error when it holds none.
    void Run(const char* unit) const;
};
struct RegistrationStep {
    RegistrationStep(RegistrationUnit& unit, void (*fn)()) : run(fn)
    {
        (unit.last ? unit.last->next : unit.first) = this;
        unit.last = this;
    }
    void (*run)() = nullptr;
    RegistrationStep* next = nullptr;
};
} // namespace detail

} // namespace Platform

#define HH_REGISTER_STR2(x) #x
#define HH_REGISTER_STR(x) HH_REGISTER_STR2(x)
#if defined(HH_REGISTRATION_UNIT)
namespace {
// This file's steps, filled by static initialisers before main (constant-initialised itself).
constinit ::Platform::detail::RegistrationUnit HH_ThisRegistrationUnit;
} // namespace
void HH_REGISTRATION_UNIT();
void HH_REGISTRATION_UNIT() { HH_ThisRegistrationUnit.Run(HH_REGISTER_STR(HH_REGISTRATION_UNIT)); }
#define HH_REGISTRATION_STEP(fn)                                                                     \
    static ::Platform::detail::RegistrationStep HH_REGISTER_CAT(HH_RegistrationStep_, __LINE__){     \
        ::HH_ThisRegistrationUnit, &fn};
#elif defined(HH_LAYER_LIBRARY)
#define HH_REGISTRATION_STEP(fn)                                                                     \
    static_assert(false, "this library source registers a type the build has not listed yet: "       \
                         "re-run cmake (cmake --preset dev) so its layer's registration calls it");
#else
#define HH_REGISTRATION_STEP(fn) static const bool HH_REGISTER_CAT(HH_RegistrationStep_, __LINE__) = (fn(), true);
#endif

namespace Platform {

// Field codecs ---------------------------------------------------------------------------------
template <class T, class = void> struct FieldTraits; // specialised below; records via HH_RECORD
template <class T, class = void> struct FieldCopy;   // copies a field for Instantiate

// Enumerations accept an integer or, with names declared through HH_ENUM_NAMES, a name.
// Use HH_ENUM_NAMES in the enumeration's own namespace (it is found by argument lookup):
//     namespace Ordvane { HH_ENUM_NAMES(DamageType, "Generic", "Cut", "Hit", "Stab", "Bullet"); }
#define HH_ENUM_NAMES(E, ...)                                                     \
    [[maybe_unused]] inline constexpr auto HH_EnumNamesOf(E*) { return std::array{__VA_ARGS__}; }
template <class E> struct EnumNames {
    static constexpr bool defined = requires { HH_EnumNamesOf(static_cast<E*>(nullptr)); };
    static constexpr auto Names() { return HH_EnumNamesOf(static_cast<E*>(nullptr)); }
};

template <class T> struct RecordTable; // per record type: its field list

namespace detail {
template <class Owner> struct FieldEntry {
    std::string name;
    std::function<bool(Owner&, const Json&, LoadContext&, std::string&)> read;
    std::function<void(Owner&, const Owner&, const RemapContext&)> copy;
    std::string (*typeName)() = nullptr;
    std::function<std::string(const Owner&)> show;
    FieldRange range;
    std::string unit;
    // Clamps the field into `range`, adding each number that was outside; set by Range().
    std::function<void(Owner&, const FieldRange&, std::vector<OutOfRange>&)> clamp;
    // A vector's length range (Length()): `saveLength` keeps the value before a read, which
    // `clampLength` gives back to a zero vector (up to four floats, unused ones zero).
    FieldRange length;
    std::function<Vector4(const Owner&)> saveLength;
    std::function<void(Owner&, const Vector4&, const FieldRange&, std::vector<OutOfRange>&)> clampLength;
    std::string unbounded; // why a rangeable field has no range (Unbounded())
    bool rangeable = false;

    // Reads the field from `j`, then clamps it into its ranges with a warning labelled `label`.
    bool Load(Owner& o, const Json& j, LoadContext& ctx, std::string& err, std::string_view label) const
    {
        const Vector4 before = saveLength ? saveLength(o) : Vector4(0.f);
        if (!read(o, j, ctx, err))
            return false;
        if (clamp || clampLength) {
            std::vector<OutOfRange> clamped;
            if (clamp)
                clamp(o, range, clamped);
            if (clampLength)
                clampLength(o, before, length, clamped);
            if (!clamped.empty())
                ctx.WarnClamped(label, range, unit, clamped);
        }
        return true;
    }
    // The field for the reference; `defaults` null when the owner type cannot be made.
    FieldDoc Describe(Owner* defaults) const
    {
        FieldDoc d{name, typeName ? typeName() : "", unit, "", range, length, unbounded, rangeable, {}};
        if (defaults) {
            d.value = show ? show(*defaults) : "";
            if (clamp)
                clamp(*defaults, range, d.defaultOutOfRange);
            if (clampLength)
                clampLength(*defaults, saveLength(*defaults), length, d.defaultOutOfRange);
        }
        return d;
    }
};
template <class Owner, class M, class Class, class Read, class Copy>
FieldEntry<Owner> MakeFieldEntry(std::string name, M Class::*member, Read read, Copy copy)
{
    FieldEntry<Owner> e;
    e.name = std::move(name);
    e.read = std::move(read);
    e.copy = std::move(copy);
    e.typeName = &TypeNameOf<M>;
    e.show = [member](const Owner& o) { return ShowValue(static_cast<const Class&>(o).*member); };
    e.rangeable = IsRangeable<M>();
    return e;
}
// What TypeBuilder::Field and RecordBuilder::Field return: declares the range and unit of the
// field just added, and goes on to the next field or method of the same builder.
template <class Builder, class Owner, class Class, class M> class FieldDecl {
public:
    FieldDecl(Builder& b, FieldEntry<Owner>& e, M Class::*member) : m_Builder(b), m_Entry(e), m_Member(member) {}
    // Inclusive bounds in the field's unit; a loaded value outside them is clamped with a warning.
    FieldDecl& Range(double min, double max)
    {
        static_assert(IsRangeable<M>(), "Range() is for numbers, float vectors and lists of those");
        if (!HH_ASSERT(min <= max, "give Range(min, max) its smaller bound first"))
            return *this;
        m_Entry.range = {min, max, true};
        m_Entry.clamp = [member = m_Member](Owner& o, const FieldRange& r, std::vector<OutOfRange>& out) {
            ClampInto(static_cast<Class&>(o).*member, r, "", out);
        };
        return *this;
    }
    // Inclusive bounds of a vector's length, in the field's unit: a longer vector is scaled down
    // to `max`, a shorter one up to `min`, a zero one keeps the value it had (it has no
    // direction); each with a warning. For directions and axes that must not be zero.
    FieldDecl& Length(double min, double max)
    {
        static_assert(IsFloatVector<M>, "Length() is for Vector2, Vector3 and Vector4 fields");
        if (!HH_ASSERT(0 <= min && min <= max, "give Length(min, max) a non-negative smaller bound first"))
            return *this;
        m_Entry.length = {min, max, true};
        m_Entry.saveLength = [member = m_Member](const Owner& o) {
            Vector4 v(0.f);
            const M& m = static_cast<const Class&>(o).*member;
            for (int i = 0; i < M::length(); ++i)
                v[i] = m[i];
            return v;
        };
        m_Entry.clampLength = [member = m_Member](Owner& o, const Vector4& before, const FieldRange& r,
                                  std::vector<OutOfRange>& out) {
            M b;
            for (int i = 0; i < M::length(); ++i)
                b[i] = before[i];
            ClampLength(static_cast<Class&>(o).*member, b, r, out);
        };
        return *this;
    }
    // Declares that the field has no range on purpose and says why, as the reference prints it:
    // "a layer mask: any bits", "an index the code checks against its list".
    FieldDecl& Unbounded(std::string why)
    {
        static_assert(IsRangeable<M>(), "Unbounded() is for the fields Range() could bound");
        m_Entry.unbounded = std::move(why);
        return *this;
    }
    // The unit of the field's numbers as the reference prints it: "m/s", "s", "degrees", "0..1".
    FieldDecl& Unit(std::string unit)
    {
        m_Entry.unit = std::move(unit);
        return *this;
    }
    template <class... A> auto Field(A&&... a) { return m_Builder.Field(std::forward<A>(a)...); }
    template <class... A> Builder& Method(A&&... a) { return m_Builder.Method(std::forward<A>(a)...); }

private:
    Builder& m_Builder;
    FieldEntry<Owner>& m_Entry;
    M Class::*m_Member;
};
template <class T> inline constexpr bool IsRef = false;
template <class T> inline constexpr bool IsRef<Ref<T>> = true;
bool ReadFloat(const Json& j, float& out, std::string& err);
// Resolves {"ref": id} after the file is created (or {"asset": path} at once) and hands the target
// to `assign`, which answers false when the target has the wrong type (logged by the loader).
bool ReadRef(const Json& j, LoadContext& ctx, std::string& err, std::function<bool(Object*)> assign);
GameObject* AsGameObject(Object* o);
Component* FindComponentByCast(Object* o, const std::function<bool(Component*)>& matches);
} // namespace detail

template <> struct FieldTraits<bool> {
    static bool Read(bool& v, const Json& j, LoadContext&, std::string& err)
    {
        if (!j.is_boolean()) { err = "expected true or false"; return false; }
        v = j.get<bool>();
        return true;
    }
};
template <class T> struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(T& v, const Json& j, LoadContext&, std::string& err)
    {
        if (!j.is_number_integer()) { err = "expected an integer"; return false; }
        if constexpr (std::is_unsigned_v<T>) {
            if (j.is_number_unsigned() || j.get<int64_t>() >= 0) { v = j.get<T>(); return true; }
            err = "expected a non-negative integer";
            return false;
        }
        v = j.get<T>();
        return true;
    }
};
template <> struct FieldTraits<float> {
    static bool Read(float& v, const Json& j, LoadContext&, std::string& err) { return detail::ReadFloat(j, v, err); }
};
template <> struct FieldTraits<double> {
    static bool Read(double& v, const Json& j, LoadContext&, std::string& err)
    {
        float f;
        if (!detail::ReadFloat(j, f, err)) return false;
        v = j.get<double>();
        return true;
    }
};
template <> struct FieldTraits<std::string> {
    static bool Read(std::string& v, const Json& j, LoadContext&, std::string& err)
    {
        if (!j.is_string()) { err = "expected a string"; return false; }
        v = j.get<std::string>();
        return true;
    }
};
template <int N> bool ReadFloats(const Json& j, float* out, std::string& err)
{
    if (!j.is_array() || j.size() != N) { err = "expected an array of " + std::to_string(N) + " numbers"; return false; }
    for (int i = 0; i < N; ++i)
        if (!detail::ReadFloat(j[i], out[i], err)) return false;
    return true;
}
template <> struct FieldTraits<Vector2> {
    static bool Read(Vector2& v, const Json& j, LoadContext&, std::string& err) { return ReadFloats<2>(j, &v.x, err); }
};
template <> struct FieldTraits<Vector3> {
    static bool Read(Vector3& v, const Json& j, LoadContext&, std::string& err) { return ReadFloats<3>(j, &v.x, err); }
};
template <> struct FieldTraits<Vector4> {
    static bool Read(Vector4& v, const Json& j, LoadContext&, std::string& err) { return ReadFloats<4>(j, &v.x, err); }
};
// Rotations: [x, y, z] Euler degrees, or {"quat": [x, y, z, w]}.
template <> struct FieldTraits<Quaternion> {
    static bool Read(Quaternion& q, const Json& j, LoadContext& ctx, std::string& err);
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldTraits<Color> {
    static bool Read(Color& c, const Json& j, LoadContext& ctx, std::string& err);
};
// Curves: [[t, v], [t, v, in, out], ...] or {"keys": [...]} (platform/math/AnimationCurve.h).
template <> struct FieldTraits<AnimationCurve> {
    static bool Read(AnimationCurve& v, const Json& j, LoadContext&, std::string& err)
    {
        AnimationCurve curve = AnimationCurve::FromJson(j, err);
        if (!err.empty())
            return false;
        v = std::move(curve);
        return true;
    }
};
template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& v, const Json& j, LoadContext&, std::string& err)
    {
        if (j.is_number_integer()) { v = static_cast<E>(j.get<int64_t>()); return true; }
        if constexpr (EnumNames<E>::defined) {
            if (j.is_string()) {
                const auto s = j.get<std::string>();
                constexpr auto names = EnumNames<E>::Names();
                for (size_t i = 0; i < names.size(); ++i)
                    if (s == names[i]) { v = static_cast<E>(i); return true; }
                err = "unknown value '" + s + "'";
                return false;
            }
        }
        err = "expected an enumeration value";
        return false;
    }
};
template <class T> struct FieldTraits<std::vector<T>> {
    static bool Read(std::vector<T>& v, const Json& j, LoadContext& ctx, std::string& err)
    {
        if (!j.is_array()) { err = "expected an array"; return false; }
        v.clear();
        v.reserve(j.size()); // references inside point at elements: no reallocation after this
        const size_t outer = ctx.subPath.size();
        for (size_t i = 0; i < j.size(); ++i) {
            v.emplace_back();
            if constexpr (!std::is_arithmetic_v<T>) { // records inside name their element in warnings
                ctx.subPath.resize(outer);
                ctx.subPath += "[" + std::to_string(i) + "]";
            }
            const bool ok = FieldTraits<T>::Read(v.back(), j[i], ctx, err);
            ctx.subPath.resize(outer);
            if (!ok) {
                err = "[" + std::to_string(i) + "] " + err;
                return false;
            }
        }
        return true;
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const RemapContext& r)
    {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            FieldCopy<T>::Copy(dst[i], src[i], r);
    }
};
// References: null, {"ref": "<id in this file>"} or {"asset": "<template path>"}; a component
// reference may name an object, whose component of the field's type is taken.
template <class T> struct FieldTraits<Ref<T>> {
    static bool Read(Ref<T>& v, const Json& j, LoadContext& ctx, std::string& err)
    {
        v = nullptr;
        if (j.is_null()) return true;
        Ref<T>* slot = &v;
        return detail::ReadRef(j, ctx, err, [slot](Object* o) {
            *slot = Cast(o);
            return slot->get() != nullptr;
        });
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, const RemapContext& r) { dst = r.Remap(src.get()); }
    static T* Cast(Object* o)
    {
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::AsGameObject(o);
        } else {
            if (auto* t = dynamic_cast<T*>(o)) return t;
            Component* c = detail::FindComponentByCast(o, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
            return c ? dynamic_cast<T*>(c) : nullptr;
        }
    }
};

// Default copy: plain assignment (values, strings, curves, shared data).
template <class T, class> struct FieldCopy {
    static void Copy(T& dst, const T& src, const RemapContext&) { dst = src; }
};
template <class T> struct FieldCopy<T, std::void_t<decltype(FieldTraits<T>::Copy)>> {
    static void Copy(T& dst, const T& src, const RemapContext& r) { FieldTraits<T>::Copy(dst, src, r); }
};

// Record types (plain structs used as fields) ------------------------------------------------
template <class R> class RecordBuilder {
public:
    template <class M> detail::FieldDecl<RecordBuilder, R, R, M> Field(std::string name, M R::*member)
    {
        auto& fields = RecordTable<R>::fields;
        for (const auto& f : fields)
            HH_ASSERT(f.name != name, "register the record field '" + name + "' once");
        fields.push_back(detail::MakeFieldEntry<R>(std::move(name), member,
            [member](R& r, const Json& j, LoadContext& ctx, std::string& err) { return FieldTraits<M>::Read(r.*member, j, ctx, err); },
            [member](R& d, const R& s, const RemapContext& rc) { FieldCopy<M>::Copy(d.*member, s.*member, rc); }));
        return {*this, fields.back(), member};
    }
};
template <class R> struct RecordTable {
    static inline std::vector<detail::FieldEntry<R>> fields;
    static inline bool registered = false;
};
// Every record type, for the field reference.
struct RecordInfo {
    std::string name;
    std::function<std::vector<FieldDoc>()> describe; // fields with the defaults of `R{}`
};
std::vector<RecordInfo>& RecordTypes();
template <class R> std::vector<FieldDoc> DescribeRecord()
{
    std::vector<FieldDoc> out;
    R defaults{};
    for (const auto& f : RecordTable<R>::fields)
        out.push_back(f.Describe(&defaults));
    return out;
}
template <class R> struct FieldTraits<R, std::enable_if_t<R::HH_IsRecord>> {
    static bool Read(R& r, const Json& j, LoadContext& ctx, std::string& err)
    {
        if (!j.is_object()) { err = "expected an object"; return false; }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const detail::FieldEntry<R>* f = nullptr;
            for (const auto& e : RecordTable<R>::fields)
                if (e.name == it.key()) f = &e;
            if (!f) { err = "unknown field '" + it.key() + "'"; return false; }
            const size_t outer = ctx.subPath.size();
            ctx.subPath += "." + it.key();
            // A record read on its own (a data asset's entry) has no field around it.
            const std::string label = ctx.field.empty() ? ctx.subPath.substr(1) : ctx.field + ctx.subPath;
            const bool ok = f->Load(r, it.value(), ctx, err, label);
            ctx.subPath.resize(outer);
            if (!ok) { err = it.key() + ": " + err; return false; }
        }
        return true;
    }
    static void Copy(R& d, const R& s, const RemapContext& rc)
    {
        d = s;
        for (const auto& e : RecordTable<R>::fields)
            e.copy(d, s, rc);
    }
};
// Inside a record struct: HH_RECORD_TYPE(Name); in a source file:
//     HH_REGISTER_RECORD(Ns::Name, RegisterNameFields) { r.Field("Stiffness", &Ns::Name::Stiffness); }
#define HH_RECORD_TYPE(R) static constexpr bool HH_IsRecord = true
#define HH_REGISTER_RECORD(R, FN)                                                                     \
    static void FN(::Platform::RecordBuilder<R>& r);                                                  \
    static void FN##_register()                                                                       \
    {                                                                                                 \
        ::Platform::RecordBuilder<R> b;                                                               \
        FN(b);                                                                                        \
        ::Platform::RecordTable<R>::registered = true;                                                \
        ::Platform::RecordTypes().push_back({::Platform::TypeRegistry::ShortName(#R, true),           \
                                             &::Platform::DescribeRecord<R>});                        \
    }                                                                                                 \
    HH_REGISTRATION_STEP(FN##_register)                                                               \
    static void FN([[maybe_unused]] ::Platform::RecordBuilder<R>& r)

// Types ----------------------------------------------------------------------------------------
using FieldInfo = detail::FieldEntry<Component>;
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

struct TypeInfo {
    std::string name;
    // Resolved on use: a base type may register after the types derived from it (file order).
    const TypeInfo* (*baseFn)() = nullptr;
    const TypeInfo* base() const { return baseFn ? baseFn() : nullptr; }
    std::function<Component*(GameObject&)> create; // null for abstract bases
    // A free-standing default object (no game object, never awake): the field reference's
    // defaults. Null for abstract types.
    std::function<std::unique_ptr<Component>()> makeDefault;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    uint32_t callbacks = CallsAll;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeInfo* other) const;
    // Every field of this type and its bases, base fields first.
    void CopyFields(Component& dst, const Component& src, const RemapContext& r) const;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_Info(info) {}
    template <class M> detail::FieldDecl<TypeBuilder, Component, T, M> Field(std::string name, M T::*member)
    {
        for (const auto& f : m_Info.fields)
            HH_ASSERT(f.name != name, "register the field '" + name + "' of '" + m_Info.name + "' once");
        m_Info.fields.push_back(detail::MakeFieldEntry<Component>(std::move(name), member,
            [member](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
                return FieldTraits<M>::Read(static_cast<T&>(c).*member, j, ctx, err);
            },
            [member](Component& d, const Component& s, const RemapContext& r) {
                FieldCopy<M>::Copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member, r);
            }));
        return {*this, m_Info.fields.back(), member};
    }
    TypeBuilder& Method(std::string name, void (T::*method)())
    {
        m_Info.methods.push_back({std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, std::function<void(T&)> fn)
    {
        m_Info.methods.push_back({std::move(name), [fn](Component& c) { fn(static_cast<T&>(c)); }});
        return *this;
    }

private:
    TypeInfo& m_Info;
};

template <class T> constexpr uint32_t CallbackMaskOf()
{
    uint32_t m = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= CallsUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= CallsFixedUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= CallsLateUpdate;
    return m;
}

class TypeRegistry {
public:
    template <class T, class Base> static TypeInfo& Register(std::string name, bool concrete)
    {
        TypeInfo& info = Slot(typeid(T));
        HH_ASSERT(info.name.empty(), "register '" + name + "' once (one HH_REGISTER_COMPONENT per type)");
        info.name = std::move(name);
        info.baseFn = &Base::StaticTypeInfo;
        info.callbacks = CallbackMaskOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            if (concrete)
                info.create = [](GameObject& go) -> Component* { return CreateOn<T>(go); };
            info.makeDefault = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        // A name already taken by another type stays with that one (the lower layer's: layers
        // register bottom-up); the later type is still found by its C++ type.
        if (auto [it, added] = ByName().try_emplace(info.name, &info); !added && it->second != &info)
            NameClashes().push_back(info.name);
        return info;
    }
    template <class T> static const TypeInfo* Find()
    {
        auto it = ByType().find(typeid(T));
        return it == ByType().end() ? nullptr : it->second.get();
    }
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    // Names registered by two different types, in registration order (the first keeps the name).
    static std::vector<std::string>& NameClashes();

    // The layers whose registration call has run ("platform", "framework", ...), lowest first;
    // each generated registration call adds its own. An unknown type name is reported with them.
    static void NoteRegisteredLayer(std::string_view layer);
    static const std::vector<std::string>& RegisteredLayers();
    // Added to the error of an unknown type name: which layers' types this program registered,
    // when the whole game's are not (empty when they are).
    static std::string MissingLayerHint();
    // "Ns::Type" -> "Type"; with `keepOuter`, only the namespace goes ("Ns::Outer::Inner" ->
    // "Outer::Inner", for records nested in a class).
    static std::string ShortName(std::string_view qualified, bool keepOuter = false)
    {
        auto p = keepOuter ? qualified.find("::") : qualified.rfind("::");
        return std::string(p == std::string_view::npos ? qualified : qualified.substr(p + 2));
    }

private:
    template <class T> static Component* CreateOn(GameObject& go);
    static TypeInfo& Slot(std::type_index t)
    {
        auto& p = ByType()[t];
        if (!p) p = std::make_unique<TypeInfo>();
        return *p;
    }
    static std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>>& ByType();
    static std::unordered_map<std::string, const TypeInfo*, std::hash<std::string>, std::equal_to<>>& ByName();
};

// Inside a component class declaration.
#define HH_COMPONENT(T)                                                        \
public:                                                                        \
    static const ::Platform::TypeInfo* StaticTypeInfo();                       \
    static void RegisterType(::Platform::TypeBuilder<T>& t);                   \
                                                                               \
private:

// In the source file of a concrete (or abstract, with HH_REGISTER_ABSTRACT) component. The
// registered name is the class name without its namespace.
#define HH_REGISTER_CAT2(a, b) a##b
#define HH_REGISTER_CAT(a, b) HH_REGISTER_CAT2(a, b)
#define HH_REGISTER_IMPL(T, Base, concrete)                                                          \
    static void HH_REGISTER_CAT(HH_RegisterType_, __LINE__)()                                        \
    {                                                                                                \
        ::Platform::TypeBuilder<T> b(::Platform::TypeRegistry::Register<T, Base>(                     \
            ::Platform::TypeRegistry::ShortName(#T), concrete));                                     \
        T::RegisterType(b);                                                                          \
    }                                                                                                \
    HH_REGISTRATION_STEP(HH_REGISTER_CAT(HH_RegisterType_, __LINE__))                                \
    const ::Platform::TypeInfo* T::StaticTypeInfo() { return ::Platform::TypeRegistry::Find<T>(); }
#define HH_REGISTER_COMPONENT(T, Base) HH_REGISTER_IMPL(T, Base, true)
#define HH_REGISTER_ABSTRACT(T, Base) HH_REGISTER_IMPL(T, Base, false)
// Runs `fn` (a `static void fn()` of the same file) with the file's registrations, for what
// registers under another name or fills a registry of its own (animation property bindings).
#define HH_REGISTER_CALL(fn) HH_REGISTRATION_STEP(fn)

} // namespace Platform

// Registration creates components through GameObject::AddComponent: every file that registers a
// type gets its definition from here.
#include "platform/scene/GameObject.h"
