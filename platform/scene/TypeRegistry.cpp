/*
 * Holds the tables of registered types and turns JSON values into typed fields while a scene
 * loads. Lookups of fields, methods and ancestry walk from a type up its base chain. The readers
 * return false with a reason in `err`, while LoadContext counts and logs problems with the object,
 * component and field they belong to. A reference to an id cannot be resolved while objects are
 * still being created, so ReadRef queues a fixup that looks the id up later; template references
 * are loaded on the spot. The context has to outlive its queued fixups, which keep a pointer to
 * it.
 */
#include "platform/scene/TypeRegistry.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Platform {

// A function-local static is built at first use, so the table is ready for callers in other files
// whatever order their static initialisers run in. The other tables here do the same.
std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>>& TypeRegistry::ByType()
{
    static std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> m;
    return m;
}

std::unordered_map<std::string, const TypeInfo*, std::hash<std::string>, std::equal_to<>>& TypeRegistry::ByName()
{
    static std::unordered_map<std::string, const TypeInfo*, std::hash<std::string>, std::equal_to<>> m;
    return m;
}

const TypeInfo* TypeRegistry::Find(std::string_view name)
{
    auto& m = ByName();
    // std::hash<std::string> does not accept a string_view, so the lookup needs a real string. An
    // unknown name gives null.
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : it->second;
}

std::vector<std::string>& TypeRegistry::NameClashes()
{
    static std::vector<std::string> clashes;
    return clashes;
}

namespace {
std::vector<std::string>& Layers()
{
    static std::vector<std::string> layers;
    return layers;
}
} // namespace

// Names are kept in the order they are noted, with no check for repeats; MissingLayerHint prints
// them in that order.
void TypeRegistry::NoteRegisteredLayer(std::string_view layer) { Layers().emplace_back(layer); }

const std::vector<std::string>& TypeRegistry::RegisteredLayers() { return Layers(); }

std::string TypeRegistry::MissingLayerHint()
{
    const auto& layers = Layers();
    if (std::find(layers.begin(), layers.end(), "shell") != layers.end())
        return {}; // the whole game is registered: the name itself is wrong
    // Starts with a space so that it can be appended straight to an error message. Two layers a
    // and b are listed as "a, b".
    std::string text = " (this program registered the types of: ";
    if (layers.empty())
        text += "none";
    for (size_t i = 0; i < layers.size(); ++i)
        text += (i ? ", " : "") + layers[i];
    return text + "; a type of another layer needs that layer's registration call, platform/Registration.h)";
}

namespace detail {
void RegistrationUnit::Run(const char* unit) const
{
    if (!first) {
        // Only possible when a registration call runs from a static initialiser, before this
        // file's own have filled its list: call it from main (or a test's main) instead.
        std::fprintf(stderr, "fatal: the registration steps of %s ran before static initialisation "
                             "finished; call the layer's Register...Types() from main\n", unit);
        std::abort();
    }
    for (const RegistrationStep* s = first; s; s = s->next)
        s->run();
}
} // namespace detail

std::vector<const TypeInfo*> TypeRegistry::All()
{
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : ByName())
        out.push_back(t);
    // An unordered map has no stable order; sorting by name gives callers the same list each time.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const
{
    // Starts at the most derived type, so a field there hides one of the same name in a base. The
    // result points into that type's own list and is valid only while the list is unchanged.
    for (const TypeInfo* t = this; t; t = t->base())
        for (const auto& f : t->fields)
            if (f.name == field)
                return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const
{
    for (const TypeInfo* t = this; t; t = t->base())
        for (const auto& m : t->methods)
            if (m.name == method)
                return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo* other) const
{
    // Types are compared by address, and a type counts as being itself.
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == other)
            return true;
    return false;
}

void TypeInfo::CopyFields(Component& dst, const Component& src, const RemapContext& r) const
{
    // Base fields are copied first, then this type's own, each through its own copy function with
    // the remap context passed along. Both components must be of this type or derived from it.
    if (const TypeInfo* b = base())
        b->CopyFields(dst, src, r);
    for (const auto& f : fields)
        f.copy(dst, src, r);
}

namespace {
// Builds the place named in a message: object 'Door', Light.range with a component set, or object
// 'Door', range without one.
std::string Where(const LoadContext& ctx, std::string_view field)
{
    std::string where = "object '" + ctx.object + "'";
    if (!ctx.component.empty())
        where += ", " + ctx.component;
    if (!field.empty())
        where += (ctx.component.empty() ? ", " : ".") + std::string(field);
    return where;
}
} // namespace

void LoadContext::Error(std::string_view field, std::string_view what)
{
    ++errors;
    Log::Errorf("{}: {}: {}", file, Where(*this, field), what);
}

void LoadContext::Warning(std::string_view field, std::string_view what)
{
    // Counted apart from errors, so a clamped value does not raise the error count.
    ++warnings;
    Log::Warningf("{}: {}: {}", file, Where(*this, field), what);
}

void LoadContext::WarnClamped(std::string_view field, const FieldRange& range, const std::string& unit,
                              const std::vector<OutOfRange>& clamped)
{
    // Only reports; the values have already been clamped by the time they arrive. A value of 5 in
    // a field limited to 0.5..2.5 with unit m reads "5 is outside 0.5..2.5 m; clamped to 2.5".
    for (const OutOfRange& c : clamped) {
        // A length carries its own range text; it shares the field's unit.
        const std::string outside = c.range.empty() ? RangeText(range, unit)
                                    : unit.empty()  ? c.range
                                                    : c.range + " " + unit;
        Warning(std::string(field) + c.where,
            fmt::format("{} is outside {}; clamped to {}", c.value, outside, c.clampedTo));
    }
}

std::string RangeText(const FieldRange& r, const std::string& unit)
{
    std::string s = fmt::format("{}..{}", r.min, r.max);
    return unit.empty() ? s : s + " " + unit;
}

std::vector<RecordInfo>& RecordTypes()
{
    static std::vector<RecordInfo> all;
    return all;
}

std::string detail::ReadableTypeName(const std::type_info& t)
{
    int status = 0;
    // The demangler returns a malloc'd buffer that the caller must free. If it fails, the raw name
    // is used, and freeing null does nothing.
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string s = status == 0 && d ? d : t.name();
    std::free(d);
    // The longer "std::__cxx11::" has to come before "std::", or stripping the short one first
    // would leave "__cxx11::" behind. Platform::GameObject comes out as GameObject.
    for (const char* ns : {"Platform::", "Ordvane::", "HollowHouse::", "std::__cxx11::", "std::"}) {
        for (size_t p = s.find(ns); p != std::string::npos; p = s.find(ns, p))
            s.erase(p, std::string_view(ns).size());
    }
    return s;
}

void LoadContext::DropFixups(const void* owner, std::string_view fieldName)
{
    // fixupFields records which owner and field pairs have queued fixups, so a field without any
    // skips the scan of the whole queue. Fixups queued with a null owner are not recorded there
    // and cannot be dropped this way.
    if (!owner || fixupFields.erase({owner, std::string(fieldName)}) == 0)
        return;
    fixups.erase(std::remove_if(fixups.begin(), fixups.end(),
                     [&](const LoadFixup& f) { return f.owner == owner && f.field == fieldName; }),
        fixups.end());
}

GameObject* LoadContext::Asset(const std::string& path) { return SceneLoader::LoadTemplate(path); }

bool FieldTraits<Quaternion>::Read(Quaternion& q, const Json& j, LoadContext& ctx, std::string& err)
{
    if (j.is_object() && j.contains("quat")) {
        Vector4 v;
        if (!FieldTraits<Vector4>::Read(v, j["quat"], ctx, err))
            return false;
        // The JSON order is x, y, z, w, but the constructor takes w first.
        Quaternion r(v.w, v.x, v.y, v.z);
        float len = glm::length(r);
        if (len < 1e-6f) { err = "zero quaternion"; return false; }
        // Any usable length is accepted and normalised: [0, 0, 0, 2] becomes the identity. The
        // output is written only on success, so a failed read leaves the field as it was.
        q = r / len;
        return true;
    }
    Vector3 e;
    if (!FieldTraits<Vector3>::Read(e, j, ctx, err)) {
        // Replaces the vector reader's message, which would not mention the quaternion form.
        err = "expected Euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}";
        return false;
    }
    q = Math::Euler(e);
    return true;
}

bool FieldTraits<Color>::Read(Color& c, const Json& j, LoadContext&, std::string& err)
{
    auto hex = [](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    };
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') { err = "expected \"#RRGGBB\" or \"#RRGGBBAA\""; return false; }
        float ch[4] = {1, 1, 1, 1};
        // Each channel takes two digits after the '#': 7 characters give three passes, 9 give
        // four, and a missing alpha stays 1. In "#FF8000", FF is 255 and gives 1, 80 is 128 and
        // gives about 0.502, and 00 gives 0.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
            if (hi < 0 || lo < 0) { err = "bad hexadecimal colour '" + s + "'"; return false; }
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        c = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) { err = "expected [r, g, b(, a)] or \"#RRGGBB\""; return false; }
    float ch[4] = {1, 1, 1, 1};
    // Array channels are taken as written, with no division by 255 and no clamping to 0..1.
    for (size_t i = 0; i < j.size(); ++i)
        if (!detail::ReadFloat(j[i], ch[i], err)) return false;
    c = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

namespace detail {

bool ReadFloat(const Json& j, float& out, std::string& err)
{
    if (!j.is_number()) { err = "expected a number"; return false; }
    double d = j.get<double>();
    // Checked as a double before narrowing; the limit lies just under the largest float, about
    // 3.4e38, so the cast below cannot overflow.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) { err = "number out of range"; return false; }
    out = static_cast<float>(d);
    return true;
}

GameObject* AsGameObject(Object* o)
{
    // dynamic_cast passes null through, so a null object falls to the final return.
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}

Component* FindComponentByCast(Object* o, const std::function<bool(Component*)>& matches)
{
    GameObject* go = AsGameObject(o);
    if (!go) return nullptr;
    // The first match in component order wins. The search covers the whole game object even when
    // `o` is one of its components.
    for (const auto& c : go->components())
        if (matches(c.get())) return c.get();
    return nullptr;
}

bool ReadRef(const Json& j, LoadContext& ctx, std::string& err, std::function<bool(Object*)> assign)
{
    if (!j.is_object() || (!j.contains("ref") && !j.contains("asset"))) {
        err = "expected null, {\"ref\": \"<id>\"} or {\"asset\": \"<template>\"}";
        return false;
    }
    // When both keys are present, "asset" wins and "ref" is ignored.
    if (j.contains("asset")) {
        if (!j["asset"].is_string()) { err = "asset must be a content path"; return false; }
        // Templates do not depend on the objects being loaded, so they can be assigned now, and a
        // failure is reported through `err`.
        GameObject* root = ctx.Asset(j["asset"].get<std::string>());
        if (!root) { err = "template '" + j["asset"].get<std::string>() + "' could not be loaded"; return false; }
        if (!assign(root)) { err = "template '" + j["asset"].get<std::string>() + "' has no object of the field's type"; return false; }
        return true;
    }
    if (!j["ref"].is_string()) { err = "ref must be an id string"; return false; }
    std::string id = j["ref"].get<std::string>();
    // {"ref": id, "path": "a/b"}: an object below the one named by id (inside a template copy).
    std::string path;
    if (j.contains("path")) {
        if (!j["path"].is_string()) { err = "path must be a string"; return false; }
        path = j["path"].get<std::string>();
    }
    // Targets may come later in the file: resolve once everything exists.
    LoadContext* c = &ctx;
    // Copied because the context moves on to other objects and fields before the fixup runs.
    std::string object = ctx.object, component = ctx.component, field = ctx.field;
    // Keeps the index in step with the queue, so that DropFixups can find this entry.
    if (ctx.fieldOwner)
        ctx.fixupFields.emplace(ctx.fieldOwner, field);
    ctx.fixups.push_back({ctx.fieldOwner, field, [c, id, path, object, component, field, assign = std::move(assign)] {
        auto it = c->ids.find(id);
        std::string saveObject = c->object, saveComponent = c->component;
        // Error reads its location from the context, so the place that holds the reference is put
        // back for the message and the current one restored afterwards.
        c->object = object;
        c->component = component;
        Object* target = it == c->ids.end() ? nullptr : it->second;
        if (target && !path.empty()) {
            GameObject* base = AsGameObject(target);
            // The path is followed from the game object that the id names or, if the id names a
            // component, from the one it sits on. The result is a game object, which `assign` must
            // fit to the field's type.
            Transform* t = base ? base->transform()->Find(path) : nullptr;
            target = t ? static_cast<Object*>(t->gameObject()) : nullptr;
        }
        // An unknown id also leaves the target null, so it is tested first to get its own message.
        // The last case runs `assign`, which returns false when the target does not suit the
        // field.
        if (it == c->ids.end())
            c->Error(field, "dangling reference '" + id + "'");
        else if (!target)
            c->Error(field, "no object '" + path + "' below '" + id + "'");
        else if (!assign(target))
            c->Error(field, "reference '" + id + "' is not of the field's type");
        c->object = saveObject;
        c->component = saveComponent;
    }});
    // True here means only that the reference is well formed and queued; a wrong id is reported
    // when the fixup runs.
    return true;
}

} // namespace detail
} // namespace Platform
