/*
 * Turns surface JSON into SurfaceInfo assets and answers lookups on them. Load tries a cache keyed
 * by path, reads the file on a miss and passes it to FromJson, which routes each key to the reader
 * for textures, names or an effect pair. Errors inside the document are reported to the load
 * context and parsing carries on. One table of member pointers ties the effect fields to their
 * JSON keys and enum values, and serves parsing, cloning, slot lookup and the check for unloaded
 * visuals.
 */
#include "framework/surfaces/SurfaceInfo.h"

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"

#include <filesystem>
#include <map>

namespace Ordvane {

namespace {

// A row's position in kSlots is the enum value GetEffectPair indexes with, so reordering rows
// would hand out the wrong effect.
struct Slot {
    const char* field;
    SurfaceInfo::EffectPair SurfaceInfo::*pair;
};

// In slot order (SurfaceEffects values 0..5).
constexpr Slot kSlots[] = {
    {"SoftFootstepEffect", &SurfaceInfo::SoftFootstepEffect}, {"HardFootstepEffect", &SurfaceInfo::HardFootstepEffect},
    {"FallImpactEffect", &SurfaceInfo::FallImpactEffect},     {"BulletHitEffect", &SurfaceInfo::BulletHitEffect},
    {"SlashEffect", &SurfaceInfo::SlashEffect},               {"StabEffect", &SurfaceInfo::StabEffect},
};

// Keys are the paths exactly as given, so two spellings of one path become two assets. The
// transparent std::less<> lets Load search with a string_view.
std::map<std::string, std::shared_ptr<SurfaceInfo>, std::less<>>& Cache()
{
    static std::map<std::string, std::shared_ptr<SurfaceInfo>, std::less<>> cache;
    return cache;
}

void ReadPair(SurfaceInfo::EffectPair& pair, const std::string& slot, const Platform::Json& j, Platform::LoadContext& ctx)
{
    if (!j.is_object()) {
        ctx.Error(slot, "expected an object with AudioEffect and VisualEffect");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string field = slot + "." + it.key();
        if (it.key() == "AudioEffect") {
            // Read into a local first, so a failed read leaves the pair's sound as it was.
            SoundPlayer audio;
            std::string err;
            if (Platform::FieldTraits<SoundPlayer>::Read(audio, it.value(), ctx, err))
                pair.AudioEffect = std::move(audio);
            else
                ctx.Error(field, err);
        } else if (it.key() == "VisualEffect") {
            if (it.value().is_null())
                continue;
            if (!it.value().is_string()) {
                ctx.Error(field, "expected a template path or null");
                continue;
            }
            const std::string path = it.value().get<std::string>();
            // The path is stored only together with a loaded template. VisualsAlive reads a path
            // without a live template as an unloaded visual, so keeping the path after a failed
            // load would make each Load read the file again.
            if (Platform::GameObject* visual = Platform::SceneLoader::LoadTemplate(path)) {
                pair.VisualEffect = visual;
                pair.VisualEffectPath = path;
            } else {
                ctx.Error(field, "template '" + path + "' could not be loaded");
            }
        } else {
            ctx.Error(field, "unknown field");
        }
    }
}

void ReadTextures(std::vector<std::shared_ptr<Platform::Texture2D>>& out, const Platform::Json& j, Platform::LoadContext& ctx)
{
    if (!j.is_array()) {
        ctx.Error("RegisteredTextures", "expected an array of textures");
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        std::string err;
        // Skipped entries close up: if entry 1 of 3 fails, entry 2 lands at position 1, while
        // messages keep the index from the file.
        if (auto texture = Platform::Material::TextureFromJson(j[i], err))
            out.push_back(std::move(texture));
        else
            ctx.Error("RegisteredTextures[" + std::to_string(i) + "]", err);
    }
}

void ReadNames(std::vector<std::string>& out, const Platform::Json& j, Platform::LoadContext& ctx)
{
    if (!j.is_array()) {
        ctx.Error("RegisteredMaterials", "expected an array of material names");
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (j[i].is_string())
            out.push_back(j[i].get<std::string>());
        else
            ctx.Error("RegisteredMaterials[" + std::to_string(i) + "]", "expected a string");
    }
}

} // namespace

std::shared_ptr<SurfaceInfo> SurfaceInfo::FromJson(const Platform::Json& doc, std::string name, const std::string& file)
{
    Platform::LoadContext ctx;
    ctx.file = file;
    ctx.object = name;
    ctx.component = "SurfaceInfo";
    if (!doc.is_object()) {
        ctx.Error("document", "expected an object describing one surface");
        return nullptr;
    }
    auto surface = std::make_shared<SurfaceInfo>();
    surface->setName(std::move(name));
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (key == "RegisteredTextures") {
            ReadTextures(surface->RegisteredTextures, it.value(), ctx);
            continue;
        }
        if (key == "RegisteredMaterials") {
            ReadNames(surface->RegisteredMaterials, it.value(), ctx);
            continue;
        }
        bool known = false;
        for (const Slot& slot : kSlots)
            if (key == slot.field) {
                // slot.pair names a member, not an object; applied to *surface it gives that
                // surface's own pair, so the key "SlashEffect" fills surface->SlashEffect.
                ReadPair((*surface).*slot.pair, key, it.value(), ctx);
                known = true;
            }
        if (!known)
            ctx.Error(key, "unknown field");
    }
    return surface;
}

std::shared_ptr<SurfaceInfo> SurfaceInfo::Load(std::string_view contentPath)
{
    auto& cache = Cache();
    if (auto it = cache.find(contentPath); it != cache.end()) {
        // An entry whose visual templates were unloaded is dropped and read anew. The erase is
        // needed because emplace below would keep an existing entry. Holders of the old pointer
        // keep the old object.
        if (it->second->VisualsAlive())
            return it->second;
        cache.erase(it);
    }
    Platform::JsonResult file = Platform::Resources::LoadJson(contentPath);
    if (!file.ok) {
        Platform::Log::Error("[SurfaceInfo] - The surface could not be read: " + file.error);
        return nullptr;
    }
    // The folder is lost here, so files with the same stem in different folders give surfaces that
    // compare as equal by name.
    std::string name = std::filesystem::path(std::string(contentPath)).stem().string();
    auto surface = FromJson(file.json, std::move(name), std::string(contentPath));
    // A failure is not cached, so the next Load of this path tries the file again.
    if (surface)
        cache.emplace(std::string(contentPath), surface);
    return surface;
}

void SurfaceInfo::ClearCache() { Cache().clear(); }

bool SurfaceInfo::VisualsAlive() const
{
    // An empty path means the slot has no visual, so its null reference is no sign of an unloaded
    // template.
    for (const Slot& slot : kSlots) {
        const EffectPair& pair = this->*slot.pair;
        if (!pair.VisualEffectPath.empty() && !pair.VisualEffect)
            return false;
    }
    return true;
}

std::shared_ptr<SurfaceInfo> SurfaceInfo::Clone() const
{
    auto copy = std::make_shared<SurfaceInfo>();
    copy->setName(name());
    // The copy shares the texture objects, which HasTexture relies on since it compares addresses.
    // CacheTextures must run on the copy before any lookup.
    copy->RegisteredTextures = RegisteredTextures;
    copy->RegisteredMaterials = RegisteredMaterials;
    for (const Slot& slot : kSlots)
        (*copy).*slot.pair = this->*slot.pair;
    return copy;
}

void SurfaceInfo::CacheTextures()
{
    // Both sets are rebuilt from the lists, so call this again after changing either one. The raw
    // pointers stay valid as long as RegisteredTextures holds their owners.
    m_CachedTextures.clear();
    for (const auto& texture : RegisteredTextures)
        if (texture)
            m_CachedTextures.insert(texture.get());
    m_CachedMaterials.clear();
    m_CachedMaterials.insert(RegisteredMaterials.begin(), RegisteredMaterials.end());
}

bool SurfaceInfo::HasTexture(const Platform::Texture2D* texture) const
{
    return texture && m_CachedTextures.contains(texture);
}

bool SurfaceInfo::HasMaterial(std::string_view materialName) const
{
    // The match is exact, case included; the transparent hash and comparison avoid building a
    // string for each lookup.
    return m_CachedMaterials.contains(materialName);
}

const SurfaceInfo::EffectPair* SurfaceInfo::GetEffectPair(SurfaceEffects effect) const
{
    // A negative value turns into a huge size_t, so one comparison covers both ends: Stab (5)
    // gives the last slot, Hit (6) gives null.
    const auto i = static_cast<size_t>(effect);
    return i < std::size(kSlots) ? &(this->*kSlots[i].pair) : nullptr;
}

SurfaceInfo::EffectPair* SurfaceInfo::GetEffectPair(SurfaceEffects effect)
{
    // std::as_const selects the const overload; without it this method would call itself forever.
    return const_cast<EffectPair*>(std::as_const(*this).GetEffectPair(effect));
}

} // namespace Ordvane

namespace Platform {

bool FieldTraits<std::shared_ptr<Ordvane::SurfaceInfo>>::Read(std::shared_ptr<Ordvane::SurfaceInfo>& v, const Json& j,
                                                              LoadContext&, std::string& err)
{
    // Cleared first, so a failed read leaves null and not the previous surface.
    v = nullptr;
    if (j.is_null())
        return true;
    if (!j.is_string()) {
        err = "expected a surface path (\"Surfaces/Wood.json\") or null";
        return false;
    }
    v = Ordvane::SurfaceInfo::Load(j.get<std::string>());
    if (!v) {
        err = "surface '" + j.get<std::string>() + "' could not be loaded";
        return false;
    }
    return true;
}

} // namespace Platform
