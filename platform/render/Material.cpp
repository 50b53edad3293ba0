/*
 * Builds shared materials and textures from JSON, with one cache for each, keyed by the dumped
 * JSON text. FromJson tries its cache, then hands an inline object or the contents of a file to
 * Describe, which fills a new material and calls TextureFromJson for the main texture. Only
 * successes are cached; a failure returns null with the error text set, and the next call tries
 * again.
 */
#include "platform/render/Material.h"

#include "platform/render/ProceduralTextures.h"
#include "platform/resources/Resources.h"

#include <cmath>
#include <map>
#include <set>

namespace Platform {

namespace {
// Made on first use, so it is ready even if another file's static asks for a material during
// start-up. The map holds owning pointers: an entry lives until ClearCache, even with no other
// user.
std::map<std::string, std::shared_ptr<Material>>& MaterialCache()
{
    static std::map<std::string, std::shared_ptr<Material>> c;
    return c;
}
std::map<std::string, std::shared_ptr<Texture2D>>& TextureCache()
{
    static std::map<std::string, std::shared_ptr<Texture2D>> c;
    return c;
}

bool ReadColor(const Json& j, Color& out, std::string& err, const char* key)
{
    LoadContext ctx;
    if (FieldTraits<Color>::Read(out, j, ctx, err))
        return true;
    err = std::string(key) + ": " + err;
    return false;
}

bool ReadNumber(const Json& j, float& out, std::string& err, const char* key, float lo, float hi)
{
    // The type test must come first, since get<double> throws on a string. Both bounds are
    // allowed, and out keeps its old value on failure.
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < lo || j.get<double>() > hi) {
        err = std::string(key) + ": expected a number in " + std::to_string(lo) + ".." + std::to_string(hi);
        return false;
    }
    out = j.get<float>();
    return true;
}

// A new key must go into both the set and the chain below: one added to the set alone is accepted
// and silently ignored, because ok starts out true.
std::shared_ptr<Material> Describe(const Json& j, std::string& err)
{
    static const std::set<std::string> keys = {"color", "mainTexture", "tiling", "offset", "emission", "specular",
                                               "shininess", "unlit", "doubleSided", "blend", "name"};
    auto m = std::make_shared<Material>();
    LoadContext ctx;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        bool ok = true;
        if (!keys.count(k)) { err = "unknown material key '" + k + "'"; return nullptr; }
        if (k == "color") ok = ReadColor(v, m->color, err, "color");
        else if (k == "emission") ok = ReadColor(v, m->emissionColor, err, "emission");
        else if (k == "mainTexture") ok = (m->mainTexture = Material::TextureFromJson(v, err)) != nullptr;
        else if (k == "tiling") ok = FieldTraits<Vector2>::Read(m->mainTextureScale, v, ctx, err);
        else if (k == "offset") ok = FieldTraits<Vector2>::Read(m->mainTextureOffset, v, ctx, err);
        else if (k == "specular") ok = ReadNumber(v, m->specular, err, "specular", 0.f, 1.f);
        else if (k == "shininess") ok = ReadNumber(v, m->shininess, err, "shininess", 1.f, 256.f);
        else if (k == "unlit") ok = FieldTraits<bool>::Read(m->unlit, v, ctx, err);
        else if (k == "doubleSided") ok = FieldTraits<bool>::Read(m->doubleSided, v, ctx, err);
        else if (k == "blend") ok = FieldTraits<BlendMode>::Read(m->blend, v, ctx, err);
        else if (k == "name") ok = FieldTraits<std::string>::Read(m->name, v, ctx, err);
        if (!ok) {
            // ReadColor and ReadNumber already put the key in front, so it is added only when
            // missing: shininess 300 gives "shininess: expected a number in 1.000000..256.000000",
            // not the key twice.
            if (err.rfind(k, 0) != 0) err = k + ": " + err;
            return nullptr;
        }
    }
    return m;
}
} // namespace

std::shared_ptr<Material> Material::Default()
{
    // Held here rather than in the cache, so it survives ClearCache. A change to it shows on
    // everything that uses it.
    static std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>(Color(0.8f, 0.8f, 0.8f, 1.f));
        d->name = "Default-Material";
        return d;
    }();
    return m;
}

std::shared_ptr<Material> Material::FromJson(const Json& j, std::string& err)
{
    // A dumped path keeps its quotes while a dumped object starts with a brace, so the two kinds
    // of key cannot collide. A file and an inline copy of its contents therefore give two separate
    // materials.
    std::string key = j.dump();
    if (auto it = MaterialCache().find(key); it != MaterialCache().end())
        return it->second;
    std::shared_ptr<Material> m;
    if (j.is_string()) {
        JsonResult file = Resources::LoadJson(j.get<std::string>());
        if (!file.ok) { err = file.error; return nullptr; }
        if (!file.json.is_object()) { err = j.get<std::string>() + ": a material file must hold one JSON object"; return nullptr; }
        m = Describe(file.json, err);
        if (m && !file.json.contains("name")) m->name = j.get<std::string>();
    } else if (j.is_object()) {
        m = Describe(j, err);
    } else {
        err = "expected a material description object or a material file path";
    }
    if (m)
        MaterialCache()[key] = m;
    return m;
}

std::shared_ptr<Texture2D> Material::TextureFromJson(const Json& j, std::string& err)
{
    std::string key = j.dump();
    if (auto it = TextureCache().find(key); it != TextureCache().end())
        return it->second;
    std::shared_ptr<Texture2D> t;
    if (j.is_string()) {
        t = Texture2D::Load(j.get<std::string>());
        if (!t) err = "image '" + j.get<std::string>() + "' could not be loaded";
    } else if (j.is_object()) {
        t = ProceduralTextures::FromJson(j, err);
    } else {
        err = "expected an image path or {\"procedural\": ...}";
    }
    if (t)
        TextureCache()[key] = t;
    return t;
}

void Material::ClearCache()
{
    // Drops only the caches' own references: materials and textures in use stay alive, but the
    // same description read later gives a new object.
    MaterialCache().clear();
    TextureCache().clear();
}

} // namespace Platform
