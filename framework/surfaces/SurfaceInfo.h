#pragma once
// One kind of surface (wood, concrete, carpet...): the textures and material names that
// identify it and its six contact effects. A data asset: one JSON file under content/Surfaces/
// (format in docs/surface-format.md), named after its file ("Surfaces/Wood.json" is "Wood").
// Assets are read once per path and shared; the SurfaceManager works on private copies that
// keep the asset's name, so surfaces are compared by name, never by identity. The instance id
// of a copy is part of its pool ids. Main thread only.
#include "framework/audio/SoundPlayer.h"
#include "framework/surfaces/SurfaceEffects.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Platform {
class GameObject;
}

namespace Ordvane {

class SurfaceInfo final : public Platform::Object {
public:
    // The sound and the optional visual of one kind of contact.
    struct EffectPair {
        SoundPlayer AudioEffect;                           // no clips: silent
        Platform::Ref<Platform::GameObject> VisualEffect;  // template root with particle systems; optional
        std::string VisualEffectPath;                      // content path of that template ("" for none)
    };

    // The asset at a content path, read on first use and shared afterwards. Null when the file
    // cannot be read or holds no JSON object (logged with the file); bad fields inside are
    // logged and skipped, the rest of the surface is kept.
    static std::shared_ptr<SurfaceInfo> Load(std::string_view contentPath);
    // A surface from a parsed document; `file` names it in messages. Null for a non-object.
    static std::shared_ptr<SurfaceInfo> FromJson(const Platform::Json& doc, std::string name, const std::string& file);
    // Forgets the shared assets (content reload, tests).
    static void ClearCache();

    // A private copy: same name and data, its own instance id, texture set not yet filled.
    std::shared_ptr<SurfaceInfo> Clone() const;

    // Fills the texture set from RegisteredTextures (and the name set from RegisteredMaterials).
    void CacheTextures();
    // Set lookups; false before CacheTextures.
    bool HasTexture(const Platform::Texture2D* texture) const;
    bool HasMaterial(std::string_view materialName) const;

    // The slot of an effect kind; null for Hit (no slot).
    const EffectPair* GetEffectPair(SurfaceEffects effect) const;
    EffectPair* GetEffectPair(SurfaceEffects effect);

    // Data -----------------------------------------------------------------------------------
    std::vector<std::shared_ptr<Platform::Texture2D>> RegisteredTextures; // identify by texture
    std::vector<std::string> RegisteredMaterials; // identify by material name (exact), after textures
    EffectPair SoftFootstepEffect;
    EffectPair HardFootstepEffect;
    EffectPair FallImpactEffect;
    EffectPair BulletHitEffect;
    EffectPair SlashEffect;
    EffectPair StabEffect;

private:
    // True while every visual template it refers to is still loaded (templates go with a
    // content reload; the shared asset is then read again).
    bool VisualsAlive() const;

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::unordered_set<const Platform::Texture2D*> m_CachedTextures;
    std::unordered_set<std::string, NameHash, std::equal_to<>> m_CachedMaterials;
};

} // namespace Ordvane

namespace Platform {

// Surface fields in scene data (SurfaceIdentity.m_Surface, SurfaceManager.m_DefaultSurface): the
// content path of the asset ("Surfaces/Wood.json"), or null for none.
template <> struct FieldTraits<std::shared_ptr<Ordvane::SurfaceInfo>> {
    static bool Read(std::shared_ptr<Ordvane::SurfaceInfo>& v, const Json& j, LoadContext& ctx, std::string& err);
};

} // namespace Platform
