#pragma once
// Surface appearance of a renderer: colour, main texture (with tiling and offset), emission,
// a simple specular term and the blend mode. Materials are shared through std::shared_ptr:
// every renderer holding the same pointer shows the same change ("shared material"); a
// renderer's material() call gives it its own instance first (see Renderer).
//
// Scene fields of type std::shared_ptr<Material> read either an inline description
//     {"color": [r,g,b,a], "mainTexture": "textures/x.png" | {"procedural": "Wood", ...},
//      "tiling": [x,y], "offset": [x,y], "emission": [r,g,b], "specular": 0.2,
//      "shininess": 32, "unlit": false, "doubleSided": false, "blend": "Opaque"|"Alpha"|"Additive"}
// or a content path of a file holding one ("materials/Plaster.json"). Identical descriptions
// and paths give the same shared material, as one asset used by many objects would.
#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <string>

namespace Platform {

enum class BlendMode { Opaque, Alpha, Additive };

class Material {
public:
    Material() = default;
    explicit Material(Color c) : color(c) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    Color color = Color::White();          // multiplies texture and vertex colours; alpha < 1 blends
    std::shared_ptr<Texture2D> mainTexture; // null samples white
    Vector2 mainTextureScale{1.f, 1.f};
    Vector2 mainTextureOffset{0.f, 0.f};
    Color emissionColor = Color::Black();   // added after lighting, not fogged away entirely
    float specular = 0.2f;                  // 0..1 strength of the highlight
    float shininess = 32.f;                 // Blinn-Phong exponent, 1..256
    bool unlit = false;                     // colour x texture only (text, particles, screens)
    bool doubleSided = false;               // no back-face culling
    BlendMode blend = BlendMode::Opaque;
    std::string name = "Material";

    // Drawn in the blended, back-to-front pass.
    bool IsTransparent() const { return blend != BlendMode::Opaque || color.a < 1.f; }

    // The grey-white lit material of renderers that have none.
    static std::shared_ptr<Material> Default();
    // See the header comment; null with `error` set on a bad description.
    static std::shared_ptr<Material> FromJson(const Json& j, std::string& error);
    // A texture from a path (PNG under content/) or a procedural description; cached.
    static std::shared_ptr<Texture2D> TextureFromJson(const Json& j, std::string& error);
    // Drops the caches of described materials and textures (content reload, tests).
    static void ClearCache();
};

template <> struct FieldTraits<std::shared_ptr<Material>> {
    static bool Read(std::shared_ptr<Material>& v, const Json& j, LoadContext&, std::string& err)
    {
        if (j.is_null()) { v = nullptr; return true; }
        v = Material::FromJson(j, err);
        return v != nullptr;
    }
};
template <> struct FieldTraits<std::shared_ptr<Texture2D>> {
    static bool Read(std::shared_ptr<Texture2D>& v, const Json& j, LoadContext&, std::string& err)
    {
        if (j.is_null()) { v = nullptr; return true; }
        v = Material::TextureFromJson(j, err);
        return v != nullptr;
    }
};

HH_ENUM_NAMES(BlendMode, "Opaque", "Alpha", "Additive");

} // namespace Platform
