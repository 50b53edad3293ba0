/*
 * Builds game objects from JSON and copies existing ones. Load reads a scene document by creating
 * objects and components recursively, gathering ids and fix-ups in a LoadContext, then running the
 * fix-ups once every object has been made. LoadTemplate does the same for a template file, keeping
 * the result as an inactive original that CreateObject copies through InstantiateInto. Copying
 * also has two passes: CloneTree makes the tree and a map from old to new, then fields are copied
 * through that map. Both paths work inside a Lifecycle batch, so objects wake only when fully
 * wired.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"

#include <functional>
#include <map>
#include <set>

namespace Platform {

// Declared up here because CreateObject needs it to place a template copy in the scene being
// loaded, which need not be the active one.
GameObject* InstantiateInto(GameObject* original, Scene* target, Transform* parent, bool worldPositionStays);

namespace {

// Shared by the whole process. `byPath` holds Refs, so a template that has been destroyed reads as
// empty and LoadTemplate builds it again.
struct TemplateStore {
    std::map<std::string, Ref<GameObject>> byPath;
    std::map<const GameObject*, bool> intendedActive; // template root -> its own "active"
    std::set<std::string> loading;                    // guards against a template containing itself
};

TemplateStore& Templates()
{
    static TemplateStore s;
    return s;
}

// A key outside this set is reported, though the object is still built. A new key handled in
// CreateObject has to be added here as well.
const std::set<std::string> kObjectKeys = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                           "scale", "components", "children", "template", "set", "add"};

// Returns false both for a missing key and for a bad value, and only the latter is an error. The
// caller then leaves the transform alone, so a template copy keeps the template's value.
bool ReadTransformValue(const Json& o, const char* key, Vector3& out, LoadContext& ctx)
{
    if (!o.contains(key))
        return false;
    std::string err;
    if (!FieldTraits<Vector3>::Read(out, o[key], ctx, err)) {
        ctx.Error(key, err);
        return false;
    }
    return true;
}

// Records the "id" of an object or component. A second use of the same id in one file is an
// error naming it; the first keeps the id, so references do not silently change target.
void RegisterId(const Json& id, Object* o, LoadContext& ctx)
{
    if (!id.is_string()) {
        ctx.Error("id", "expected a string");
        return;
    }
    // emplace does not overwrite: for a known id it returns the existing entry, which is where the
    // message takes the id from.
    auto [it, added] = ctx.ids.emplace(id.get<std::string>(), o);
    if (!added)
        ctx.Error("id", "duplicate id '" + it->first + "': references keep meaning its first use");
}

// Serves both "components" and "set". Keys arrive in sorted order, not file order, because
// nlohmann::json keeps objects in a std::map; a field's Load cannot count on one written above it
// in the file having been read. A bad field is reported and the rest are still read.
void ReadComponentFields(Component& c, const Json& cj, LoadContext& ctx)
{
    const TypeInfo* type = c.type();
    for (auto it = cj.begin(); it != cj.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || key == "id")
            continue;
        if (key == "enabled") {
            auto* b = dynamic_cast<Behaviour*>(&c);
            if (!it->is_boolean())
                ctx.Error(key, "expected true or false");
            else if (!b)
                ctx.Error(key, "this component has no enabled switch");
            else
                b->setEnabled(it->get<bool>());
            continue;
        }
        const FieldInfo* f = type ? type->FindField(key) : nullptr;
        if (!f) {
            ctx.Error(key, "unknown field");
            continue;
        }
        // A field set twice (in "components", then by "set"): the second read replaces the first,
        // whose fix-ups would write into the storage it freed.
        ctx.DropFixups(&c, key);
        // Names the field being read for the duration of Load only. Both are reset afterwards so
        // that nothing later is attributed to this field.
        ctx.field = key;
        ctx.fieldOwner = &c;
        std::string err;
        if (!f->Load(c, *it, ctx, err, key))
            ctx.Error(key, err);
        ctx.field.clear();
        ctx.fieldOwner = nullptr;
    }
}

// A bad entry is reported and skipped, while the others are still created. `ctx.component` names
// the current entry for error messages, so it is cleared at the start of each entry and at the
// end.
void ReadComponents(GameObject* go, const Json& list, LoadContext& ctx)
{
    if (!list.is_array()) {
        ctx.Error("components", "expected an array");
        return;
    }
    for (const Json& cj : list) {
        ctx.component.clear();
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.Error("components", "each component needs a \"type\"");
            continue;
        }
        std::string typeName = cj["type"].get<std::string>();
        ctx.component = typeName;
        const TypeInfo* t = TypeRegistry::Find(typeName);
        if (!t || !t->create) {
            ctx.Error("", "unknown component type '" + typeName + "'" + TypeRegistry::MissingLayerHint());
            continue;
        }
        Component* c = t->create(*go);
        if (cj.contains("id"))
            RegisterId(cj["id"], c, ctx);
        ReadComponentFields(*c, cj, ctx);
    }
    ctx.component.clear();
}

// "set": [{"path": "Child/Sub", "type": "Comp", "<field>": value}] overrides fields of a template
// instance's components ("path" empty or missing = the instance root).
void ApplyOverrides(GameObject* go, const Json& list, LoadContext& ctx)
{
    if (!list.is_array()) {
        ctx.Error("set", "expected an array");
        return;
    }
    for (const Json& o : list) {
        if (!o.is_object() || !o.contains("type") || !o["type"].is_string()) {
            ctx.Error("set", "each override needs a \"type\"");
            continue;
        }
        if (o.contains("path") && !o["path"].is_string()) {
            ctx.Error("set", "\"path\" must be a string");
            continue;
        }
        std::string path = o.value("path", std::string());
        Transform* t = path.empty() ? go->transform() : go->transform()->Find(path);
        if (!t) {
            ctx.Error("set", "no child '" + path + "' in the template");
            continue;
        }
        const TypeInfo* type = TypeRegistry::Find(o["type"].get<std::string>());
        Component* target = nullptr;
        // Takes the first component whose type is, or derives from, the named one. With two
        // matches on one object, only the first receives the override. An unknown type name
        // matches nothing and ends in the error below.
        for (auto& c : t->gameObject()->components())
            if (type && c->type() && c->type()->IsA(type)) {
                target = c.get();
                break;
            }
        ctx.component = o["type"].get<std::string>();
        if (!target) {
            ctx.Error("set", "no component '" + ctx.component + "' at '" + path + "'");
            ctx.component.clear();
            continue;
        }
        // Works on a copy without "path", which ReadComponentFields would otherwise report as an
        // unknown field; "type" it skips by itself.
        Json fields = o;
        fields.erase("path");
        ReadComponentFields(*target, fields, ctx);
        ctx.component.clear();
    }
}

// "add": [{"path": "Child/Sub", "components": [...]}] appends components to objects inside a
// template instance (the scripts of a generated level's placeholders).
void AddToDescendants(GameObject* go, const Json& list, LoadContext& ctx)
{
    if (!list.is_array()) {
        ctx.Error("add", "expected an array");
        return;
    }
    // Kept so that errors can name the nested object and the name can be restored after each
    // entry: for object "Level" and path "Door", messages refer to "Level/Door".
    const std::string object = ctx.object;
    for (const Json& a : list) {
        if (!a.is_object() || !a.contains("components")) {
            ctx.Error("add", "each entry needs \"components\" (and a \"path\")");
            continue;
        }
        if (a.contains("path") && !a["path"].is_string()) {
            ctx.Error("add", "\"path\" must be a string");
            continue;
        }
        std::string path = a.value("path", std::string());
        Transform* t = path.empty() ? go->transform() : go->transform()->Find(path);
        if (!t) {
            ctx.Error("add", "no child '" + path + "' in the template");
            continue;
        }
        ctx.object = object + "/" + path;
        ReadComponents(t->gameObject(), a["components"], ctx);
        ctx.object = object;
    }
}

// Creates one object with its children, or returns null when `o` is not an object or its template
// fails to load; in that case its children are not created either. Other errors are reported and
// leave that setting as it was. The caller must have a batch open and must run the fix-ups
// afterwards.
GameObject* CreateObject(Scene& scene, const Json& o, LoadContext& ctx, Transform* parent)
{
    if (!o.is_object()) {
        ctx.object = "?";
        ctx.Error("", "an object must be a JSON object");
        return nullptr;
    }
    std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "GameObject";
    ctx.object = name;
    ctx.component.clear();
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!kObjectKeys.count(it.key()))
            ctx.Error(it.key(), "unknown object key");

    GameObject* go = nullptr;
    if (o.contains("template")) {
        GameObject* tpl = o["template"].is_string() ? SceneLoader::LoadTemplate(o["template"].get<std::string>()) : nullptr;
        ctx.object = name;
        if (!tpl) {
            ctx.Error("template", "template could not be loaded");
            return nullptr;
        }
        // The copy comes with the template's name, pose and active state, and the keys read below
        // replace just what they mention. Ids inside the template file were gathered in
        // LoadTemplate's own context, so they do not enter this one.
        go = InstantiateInto(tpl, &scene, parent, false);
        if (o.contains("name"))
            go->setName(name);
    } else {
        go = GameObject::Create(name, &scene);
        if (parent)
            go->transform()->SetParent(parent, false);
    }
    if (o.contains("id"))
        RegisterId(o["id"], go, ctx);
    if (o.contains("tag")) {
        if (o["tag"].is_string()) go->setTag(o["tag"].get<std::string>());
        else ctx.Error("tag", "expected a string");
    }
    if (o.contains("layer")) {
        // The type is checked before get<int>, which throws on a non-number such as a string.
        if (o["layer"].is_number_integer() && o["layer"].get<int>() >= 0 && o["layer"].get<int>() < 32)
            go->setLayer(o["layer"].get<int>());
        else
            ctx.Error("layer", "expected an integer 0..31");
    }
    Vector3 v;
    if (ReadTransformValue(o, "position", v, ctx)) go->transform()->setLocalPosition(v);
    if (ReadTransformValue(o, "scale", v, ctx)) go->transform()->setLocalScale(v);
    if (o.contains("rotation")) {
        Quaternion q;
        std::string err;
        if (FieldTraits<Quaternion>::Read(q, o["rotation"], ctx, err)) go->transform()->setLocalRotation(q);
        else ctx.Error("rotation", err);
    }
    if (o.contains("active")) {
        if (o["active"].is_boolean()) go->SetActive(o["active"].get<bool>());
        else ctx.Error("active", "expected true or false");
    }
    // The order matters: "set" can reach components that "components" has just made, but not those
    // that "add" makes later. "children" comes last, so paths in "set" and "add" are looked up
    // before those children exist.
    if (o.contains("components"))
        ReadComponents(go, o["components"], ctx);
    if (o.contains("set"))
        ApplyOverrides(go, o["set"], ctx);
    if (o.contains("add"))
        AddToDescendants(go, o["add"], ctx);
    if (o.contains("children")) {
        if (!o["children"].is_array())
            ctx.Error("children", "expected an array");
        else
            for (const Json& child : o["children"])
                CreateObject(scene, child, ctx, go->transform());
    }
    return go;
}

} // namespace

// Returns only the top-level objects that could be made, so the result may be shorter than the
// input. Fix-ups are left in `ctx` for the caller to run.
std::vector<GameObject*> SceneLoader::CreateObjects(Scene& scene, const Json& objects, LoadContext& ctx, Transform* parent)
{
    std::vector<GameObject*> roots;
    if (!objects.is_array()) {
        ctx.object = "(file)";
        ctx.Error("objects", "expected an array of objects");
        return roots;
    }
    for (const Json& o : objects)
        if (GameObject* go = CreateObject(scene, o, ctx, parent))
            roots.push_back(go);
    return roots;
}

// Returns the number of errors, and a faulty object does not stop the others from loading. A
// document that is not an object is refused before anything is created.
int SceneLoader::Load(Scene& scene, const Json& doc, const std::string& file)
{
    LoadContext ctx;
    ctx.file = file;
    if (!doc.is_object()) {
        ctx.object = "(file)";
        ctx.Error("", "a scene must be a JSON object with \"objects\"");
        return ctx.errors;
    }
    if (doc.contains("settings")) {
        if (doc["settings"].is_object()) scene.settings() = doc["settings"];
        else { ctx.object = "(file)"; ctx.Error("settings", "expected an object"); }
    }
    Lifecycle::BeginBatch();
    if (doc.contains("objects"))
        CreateObjects(scene, doc["objects"], ctx, nullptr);
    // Run after all objects exist, so the first object may refer to an id that the fifth one
    // defines, and before EndBatch, so Awake finds the references in place.
    for (auto& f : ctx.fixups)
        f();
    Lifecycle::EndBatch();
    return ctx.errors;
}

GameObject* SceneLoader::LoadTemplate(const std::string& path)
{
    TemplateStore& store = Templates();
    // The Ref is tested as well as the entry, since the cached template may have been destroyed in
    // the meantime.
    if (auto it = store.byPath.find(path); it != store.byPath.end() && it->second)
        return it->second.get();
    // Catches loops of any length: if A uses B and B uses A, the inner request for A finds its
    // path here and gets null. That nested object is reported and left out, while the outer
    // templates are still finished.
    if (store.loading.count(path)) {
        Log::Errorf("{}: template refers to itself", path);
        return nullptr;
    }
    JsonResult r = Resources::LoadJson(path);
    if (!r.ok) {
        Log::Error(r.error);
        return nullptr;
    }
    const Json* objJson = r.json.is_object() && r.json.contains("object") ? &r.json["object"] : nullptr;
    if (!objJson) {
        Log::Errorf("{}: a template must be a JSON object with one \"object\"", path);
        return nullptr;
    }
    // Inserted only after the early returns, so a file that fails to load does not stay marked as
    // loading.
    store.loading.insert(path);
    LoadContext ctx;
    ctx.file = path;
    // Templates live inactive in the persistent scene: they never wake and lookups skip them.
    Lifecycle::BeginBatch();
    Scene& scene = *SceneManager::PersistentScene();
    // The root is forced inactive in a copy of the JSON, and the file's own "active" (true if
    // missing) is remembered, so that InstantiateInto can give it to the copies.
    Json rootJson = *objJson;
    bool active = true;
    if (rootJson.contains("active") && rootJson["active"].is_boolean())
        active = rootJson["active"].get<bool>();
    rootJson["active"] = false;
    GameObject* root = nullptr;
    Json arr = Json::array({rootJson});
    auto roots = CreateObjects(scene, arr, ctx, nullptr);
    if (!roots.empty())
        root = roots.front();
    for (auto& f : ctx.fixups)
        f();
    Lifecycle::EndBatch();
    store.loading.erase(path);
    if (!root)
        return nullptr;
    store.byPath[path] = root;
    store.intendedActive[root] = active;
    return root;
}

// Destroys the cached originals; copies already made from them are separate objects and stay. A
// later LoadTemplate reads the file again.
void SceneLoader::ClearTemplates()
{
    TemplateStore& store = Templates();
    for (auto& [p, ref] : store.byPath)
        if (ref)
            DestroyImmediate(ref.get());
    store.byPath.clear();
    store.intendedActive.clear();
}

// Looks at the root, so an object deep inside a template counts too. Null gives false.
bool SceneLoader::IsTemplate(const GameObject* go)
{
    const GameObject* root = go ? go->transform()->root()->gameObject() : nullptr;
    return root && Templates().intendedActive.count(root);
}

// Instantiate ------------------------------------------------------------------------------------
namespace {

// Copies objects and creates components, but leaves component fields for later: `comps` lists the
// pairs still to be filled, and `remap` leads from each copied object, transform and component to
// its counterpart. Children are visited after their parent, so `t` exists when they attach to it.
GameObject* CloneTree(const GameObject* src, Transform* parent, RemapContext& remap,
                      std::vector<std::pair<Component*, const Component*>>& comps, Scene& scene)
{
    GameObject* copy = GameObject::Create(src->name(), &scene);
    copy->setTag(src->tag());
    copy->setLayer(src->layer());
    Transform* t = copy->transform();
    t->setLocalPosition(src->transform()->localPosition());
    t->setLocalRotation(src->transform()->localRotation());
    t->setLocalScale(src->transform()->localScale());
    // With false the local pose set above is kept as it is, so the copied child sits relative to
    // its new parent as the source did.
    if (parent)
        t->SetParent(parent, false);
    copy->SetActive(src->activeSelf());
    remap.map[src] = copy;
    remap.map[src->transform()] = t;
    // The transform is skipped because Create has already given the copy one, mapped above.
    // Components marked for destruction are left out, as are such children below.
    for (const auto& c : src->components()) {
        if (c.get() == src->transform() || c->IsDestroyRequested())
            continue;
        const TypeInfo* type = c->type();
        if (!type || !type->create) {
            Log::Errorf("Instantiate: component of '{}' has no registered type and is not copied", src->name());
            continue;
        }
        Component* nc = type->create(*copy);
        // The static_cast holds because `nc` was created from the same type as the source, which
        // was just found to be a Behaviour.
        if (auto* sb = dynamic_cast<const Behaviour*>(c.get()))
            static_cast<Behaviour*>(nc)->setEnabled(sb->enabled());
        remap.map[c.get()] = nc;
        comps.emplace_back(nc, c.get());
    }
    for (Transform* child : src->transform()->children())
        if (!child->gameObject()->IsDestroyRequested())
            CloneTree(child->gameObject(), t, remap, comps, scene);
    return copy;
}

} // namespace

// Copies a whole tree and returns its root, or null when the original is not alive. The copy is
// built without a parent and attached at the end, after its fields are filled.
GameObject* InstantiateInto(GameObject* original, Scene* target, Transform* parent, bool worldPositionStays)
{
    if (!IsAlive(original)) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    RemapContext remap;
    std::vector<std::pair<Component*, const Component*>> comps;
    Lifecycle::BeginBatch();
    // An explicit target wins, then the parent's scene, then the active scene.
    Scene& scene = target ? *target : parent ? *parent->gameObject()->scene() : *SceneManager::GetActiveScene();
    GameObject* copy = CloneTree(original, nullptr, remap, comps, scene);
    // A template root is stored inactive, so its copy gets the active state written in the file.
    // Other originals are not found here and pass on their own state.
    auto& intended = Templates().intendedActive;
    if (auto it = intended.find(original); it != intended.end())
        copy->SetActive(it->second);
    // Needs the finished map: a field in the first object may refer to a component in the last,
    // and must end up at the copy of that component.
    for (auto& [dst, src] : comps)
        dst->type()->CopyFields(*dst, *src, remap);
    if (parent) {
        // The copy has no parent yet, so its local position is also its world position. With local
        // (1,0,0) and an unrotated, unscaled parent at (10,0,0), true keeps it at world (1,0,0),
        // while false puts it at world (11,0,0).
        if (worldPositionStays) {
            copy->transform()->SetParent(parent, true);
        } else {
            copy->transform()->SetParent(parent, false);
        }
    }
    Lifecycle::EndBatch();
    return copy;
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays)
{
    return InstantiateInto(original, nullptr, parent, worldPositionStays);
}

// Position and rotation are in world space, even with a parent. The original is checked here as
// well because InstantiateInto returns null for a dead one and the copy is used without a further
// check.
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent)
{
    if (!IsAlive(original)) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    // Place before waking so Awake/OnEnable see the final pose.
    Lifecycle::BeginBatch();
    // InstantiateInto opens and closes its own batch inside this one, and waking waits for the
    // outer EndBatch. Passing false keeps the local scale; position and rotation are overwritten
    // next.
    GameObject* copy = Instantiate(original, parent, false);
    copy->transform()->setPosition(position);
    copy->transform()->setRotation(rotation);
    Lifecycle::EndBatch();
    return copy;
}

} // namespace Platform
