#pragma once
// Textures generated in code for the house (no image assets needed): checker, noise, wood
// planks, wall plaster, patterned carpet and a soft round particle. Every pattern is a pure
// function of its parameters and seed, so the same call gives the same pixels on every machine.
// Sizes are clamped to 1..2048 pixels; patterns tile seamlessly where noted.
#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Platform {

class ProceduralTextures {
public:
    // `cells` x `cells` squares alternating a and b (tiles).
    static std::shared_ptr<Texture2D> Checker(int size = 64, int cells = 8, Color a = {0.8f, 0.8f, 0.8f}, Color b = {0.3f, 0.3f, 0.3f});
    // Perlin noise blended from a to b; `scale` lattice cells across the texture (tiles).
    static std::shared_ptr<Texture2D> Noise(int size = 64, float scale = 8.f, Color a = Color::Black(), Color b = Color::White(), int seed = 0);
    // Floor boards: `planks` boards across, grain rings, dark seams.
    static std::shared_ptr<Texture2D> Wood(int size = 128, int planks = 4, Color light = {0.55f, 0.38f, 0.22f}, Color dark = {0.32f, 0.2f, 0.11f}, int seed = 0);
    // Wall plaster: low-contrast blotches and speckle around `base` (tiles).
    static std::shared_ptr<Texture2D> Plaster(int size = 128, Color base = {0.72f, 0.69f, 0.62f}, int seed = 0);
    // Carpet: woven fibre noise with a diamond motif in `accent`.
    static std::shared_ptr<Texture2D> Carpet(int size = 128, Color base = {0.35f, 0.08f, 0.08f}, Color accent = {0.6f, 0.45f, 0.2f}, int seed = 0);
    // Old wallpaper: `stripes` bands across with a small diamond sprig in `accent`, torn away in
    // patches (`peel` 0..1 of the wall) to the grey plaster under it, each tear rimmed by its curled
    // edge, and water stains (`stain` 0..1) darkening it in blotches with tide lines (tiles).
    static std::shared_ptr<Texture2D> Wallpaper(int size = 256, Color base = {0.5f, 0.42f, 0.32f}, Color accent = {0.62f, 0.55f, 0.4f},
                                                int stripes = 8, float peel = 0.2f, float stain = 0.3f, int seed = 0);
    // A cobweb: threads fanning down from the middle of the top edge (where it hangs) with sagging
    // rings between them, white on transparent, torn in places and thinning towards the rim.
    static std::shared_ptr<Texture2D> Cobweb(int size = 128, int seed = 0);
    // Dust settled on a texture: grey fluff in noisy drifts (`dust` 0..1) and dark grime in
    // blotches (`grime` 0..1); alpha kept. Applied in place to any pattern's pixels.
    static void Weather(Texture2D& texture, float dust, float grime, int seed);
    // White disc fading to transparent at the rim (particles).
    static std::shared_ptr<Texture2D> SoftParticle(int size = 32);

    // From a scene description: {"procedural": "Wood", "size": 128, "seed": 2, ...} with the
    // optional keys of each pattern ("cells", "scale", "planks", "colorA", "colorB", "light",
    // "dark", "base", "accent", "stripes", "peel", "stain") and, for every pattern, "dust" and
    // "grime" (Weather). Null with `error` set for an unknown pattern or a bad value.
    static std::shared_ptr<Texture2D> FromJson(const nlohmann::json& j, std::string& error);
};

} // namespace Platform
