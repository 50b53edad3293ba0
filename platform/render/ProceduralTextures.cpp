/*
 * Paints textures on the CPU, one colour function per pattern, and builds them from JSON
 * descriptions. Each pattern passes a lambda to Generate, which evaluates it at the pixel centres,
 * converts the colours to bytes and wraps them in a Texture2D. Irregularity comes from TiledNoise,
 * where different seed offsets give the layers of one pattern separate noise. FromJson gathers
 * mistakes from its value readers in one error string, builds the pattern and, if nothing went
 * wrong, runs Weather over its pixels in place.
 */
#include "platform/render/ProceduralTextures.h"

#include "platform/math/Noise.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Platform {

namespace {

Color32 To32(const Color& c)
{
    // Clamping first lets Scale overshoot: a channel of 1.2 saturates at 255 instead of wrapping
    // in the byte. Rounding takes 0.5 to 128.
    auto ch = [](float v) { return static_cast<unsigned char>(std::lround(Math::Clamp01(v) * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
Color Scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Noise that tiles with a period of `period` lattice cells (Perlin repeats every 256 cells, so
// blending four shifted samples gives a seamless tile for any period).
float TiledNoise(float u, float v, float period, float seed)
{
    // The weights make opposite edges meet: at u = 0 only a and c count, and a reads x = 0; at u =
    // 1 only b and d count, and with period 4 b reads 4 - 4 = 0, the same lattice point. v works
    // alike.
    float x = u * period, y = v * period;
    float off = seed * 17.31f;
    float a = Noise::Perlin(x + off, y + off);
    float b = Noise::Perlin(x - period + off, y + off);
    float c = Noise::Perlin(x + off, y - period + off);
    float d = Noise::Perlin(x - period + off, y - period + off);
    return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

constexpr int kMaxSize = 2048;      // pixels on a side (16 MiB of RGBA at most)
constexpr int kMaxSeed = 1 << 20;   // seeds beyond alias anyway: the noise lattice repeats

// A number of the description as a float: a double beyond float's range would be undefined to
// convert, so it is clamped first (to ±1e30, far beyond any meaningful value here).
float ToFloat(const nlohmann::json& v)
{
    const double d = v.get<double>();
    return static_cast<float>(std::isfinite(d) ? std::clamp(d, -1e30, 1e30) : 0.0);
}

std::shared_ptr<Texture2D> Generate(int size, const char* name, const std::function<Color(float u, float v)>& fn)
{
    size = std::clamp(size, 1, kMaxSize);
    std::vector<Color32> px(static_cast<size_t>(size) * static_cast<size_t>(size));
    // Sampling at centres keeps u and v strictly inside 0..1: size 4 gives 0.125, 0.375, 0.625 and
    // 0.875. Patterns rely on this when they cast u * count to an index, which therefore stays
    // below count.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            px[static_cast<size_t>(y * size + x)] =
                To32(fn((static_cast<float>(x) + 0.5f) / static_cast<float>(size), (static_cast<float>(y) + 0.5f) / static_cast<float>(size)));
    auto t = Texture2D::FromPixels(size, size, std::move(px));
    t->setName(name);
    return t;
}

} // namespace

std::shared_ptr<Texture2D> ProceduralTextures::Checker(int size, int cells, Color a, Color b)
{
    cells = std::clamp(cells, 1, kMaxSize);
    auto t = Generate(size, "Checker", [&](float u, float v) {
        int cx = static_cast<int>(u * static_cast<float>(cells)), cy = static_cast<int>(v * static_cast<float>(cells));
        return ((cx + cy) & 1) ? b : a;
    });
    t->filterMode = FilterMode::Point;
    return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::Noise(int size, float scale, Color a, Color b, int seed)
{
    // The lower bound matters too: with a period of 0 each pixel would sample the same point and
    // the texture would be flat.
    float period = std::clamp(std::round(scale), 1.f, 256.f); // Perlin repeats every 256 cells
    return Generate(size, "Noise", [&](float u, float v) { return Mix(a, b, TiledNoise(u, v, period, static_cast<float>(seed))); });
}

std::shared_ptr<Texture2D> ProceduralTextures::Wood(int size, int planks, Color light, Color dark, int seed)
{
    // At least one board, because tone divides by the count.
    planks = std::clamp(planks, 1, kMaxSize);
    return Generate(size, "Wood", [&](float u, float v) {
        float p = u * static_cast<float>(planks);
        int plank = static_cast<int>(p);
        float across = p - static_cast<float>(plank);
        // Wide arithmetic: an authored seed may be anywhere in the int range.
        float s = static_cast<float>(static_cast<int64_t>(seed) * 31 + static_cast<int64_t>(plank) * 7);
        // Grain: rings bent by noise, running along v.
        float warp = TiledNoise(across * 0.25f, v, 4.f, s) * 6.f;
        float rings = 0.5f + 0.5f * std::sin((across * 9.f + warp) * 3.14159f);
        float tone = 0.85f + 0.3f * TiledNoise(0.f, static_cast<float>(plank) / static_cast<float>(planks), 8.f, s);
        Color c = Scale(Mix(dark, light, 0.35f + 0.65f * rings), tone);
        // Distance to the nearer long edge. Both neighbours darken their own side: at the defaults
        // a board is 32 pixels wide, 0.025 covers one pixel centre (0.5 / 32 = 0.016), and the
        // seam is two pixels wide.
        float seam = std::min(across, 1.f - across);
        if (seam < 0.025f)
            c = Scale(dark, 0.45f);
        return c;
    });
}

std::shared_ptr<Texture2D> ProceduralTextures::Plaster(int size, Color base, int seed)
{
    return Generate(size, "Plaster", [&](float u, float v) {
        float s = static_cast<float>(seed);
        // Subtracting 0.5 lets the noise darken as well as lighten: 0.7 in both layers gives a
        // factor of 1 + 0.05 + 0.024 = 1.074.
        float blotch = TiledNoise(u, v, 4.f, s) - 0.5f;
        float fine = TiledNoise(u, v, 32.f, s + 5.f) - 0.5f;
        return Scale(base, 1.f + blotch * 0.25f + fine * 0.12f);
    });
}

std::shared_ptr<Texture2D> ProceduralTextures::Carpet(int size, Color base, Color accent, int seed)
{
    return Generate(size, "Carpet", [&](float u, float v) {
        float s = static_cast<float>(seed);
        float fibre = TiledNoise(u, v, 64.f, s) - 0.5f;
        // Diamonds: |x| + |y| bands in each of 4 x 4 cells.
        float cu = u * 4.f - std::floor(u * 4.f) - 0.5f, cv = v * 4.f - std::floor(v * 4.f) - 0.5f;
        // d is 0 in the middle of a cell and 0.5 where a diamond would touch the cell's sides, so
        // the 0.3..0.38 band is a closed outline inside its cell.
        float d = std::fabs(cu) + std::fabs(cv);
        Color c = (d > 0.3f && d < 0.38f) ? accent : base;
        float border = std::min(std::min(u, 1.f - u), std::min(v, 1.f - v));
        if (border < 0.03f)
            c = accent;
        return Scale(c, 1.f + fibre * 0.35f);
    });
}

std::shared_ptr<Texture2D> ProceduralTextures::Wallpaper(int size, Color base, Color accent, int stripes, float peel, float stain, int seed)
{
    stripes = std::clamp(stripes, 1, 64);
    peel = Math::Clamp01(peel);
    stain = Math::Clamp01(stain);
    const Color plaster{0.55f, 0.54f, 0.5f};
    return Generate(size, "Wallpaper", [&](float u, float v) {
        const float s = static_cast<float>(seed);
        // The print: alternating bands, a thin line between them, a sprig in every other band.
        const float band = u * static_cast<float>(stripes);
        const int bi = static_cast<int>(band);
        const float across = band - static_cast<float>(bi);
        Color c = (bi & 1) ? Scale(base, 0.88f) : base;
        if (across < 0.04f || across > 0.96f)
            c = Mix(c, accent, 0.6f);
        if (bi & 1) {
            // Two sprig cells per stripe along v, so 8 stripes give 16 sprigs down each odd band.
            // cu and fv are both 0 at the sprig's centre; the factor 1.6 narrows it to 0.1375 of
            // the band on each side.
            const float cu = across - 0.5f, cv = v * static_cast<float>(stripes) * 2.f;
            const float fv = cv - std::floor(cv) - 0.5f;
            if (std::fabs(cu) * 1.6f + std::fabs(fv) < 0.22f)
                c = accent;
        }
        c = Scale(c, 1.f + (TiledNoise(u, v, 48.f, s + 3.f) - 0.5f) * 0.1f);
        // Stains: blotches that darken towards brown, with a darker tide line round each.
        const float blot = TiledNoise(u, v, 2.f, s + 11.f) * 0.8f + TiledNoise(u, v, 9.f, s + 13.f) * 0.2f;
        // More stain lowers the threshold, so blotches grow: at 0.3 it is 0.614, and a blot of 0.7
        // gives wet = 0.086 * 5 = 0.43.
        const float wet = Math::Clamp01((blot - (0.68f - stain * 0.22f)) * 5.f);
        const float rim = wet > 0.f && wet < 0.12f ? 0.88f : 1.f;
        c = Scale(Mix(c, Color(c.r * 0.6f, c.g * 0.5f, c.b * 0.36f), wet * 0.75f), rim);
        // Peeling: where the tear noise passes its threshold the paper is gone; just inside the
        // tear the paper curls (lighter, its back showing), just outside a shadow.
        const float tear = TiledNoise(u, v, 3.f, s + 23.f) * 0.8f + TiledNoise(u, v, 24.f, s + 29.f) * 0.2f;
        const float edge = tear - (0.7f - peel * 0.25f);
        // Without the peel test, peel 0 would still tear the paper wherever the noise exceeds 0.7.
        // Returning here leaves the bare plaster without print or stain.
        if (peel > 0.f && edge > 0.f)
            return Scale(plaster, 0.85f + (TiledNoise(u, v, 32.f, s + 31.f) - 0.5f) * 0.3f);
        // The bands rely on the order of the tests: edge > -0.012 also holds inside the hole,
        // which has already returned.
        if (peel > 0.f && edge > -0.012f)
            return Mix(c, Color(0.78f, 0.74f, 0.64f), 0.7f);
        if (peel > 0.f && edge > -0.03f)
            return Scale(c, 0.7f);
        return c;
    });
}

std::shared_ptr<Texture2D> ProceduralTextures::Cobweb(int size, int seed)
{
    auto t = Generate(size, "Cobweb", [&](float u, float v) {
        // The web hangs from the middle of the top edge (u = 0.5, v = 1); threads fan downwards.
        const float x = (u - 0.5f) * 2.f, y = 1.f - v;
        const float r = std::sqrt(x * x + y * y);
        const float a = std::atan2(y, x); // 0..pi
        const float s = static_cast<float>(seed);
        const int threads = 10;
        // Ten threads leave nine gaps over the half circle, so whole values of spoke, 0 to 9, are
        // the threads; the first and last run along the top edge.
        const float spoke = a / (3.14159265f / static_cast<float>(threads - 1));
        // Multiplying by r turns the angular gap into a distance, so threads keep their width
        // instead of widening like wedges.
        const float ds = std::fabs(spoke - std::round(spoke)) * r * 4.f;
        // Rings sag between the threads: their radius grows midway between two spokes.
        const float sag = std::sin((spoke - std::floor(spoke)) * 3.14159f) * 0.03f;
        const float ring = (r - sag) * 7.f + TiledNoise(u, v, 8.f, s) * 0.8f;
        const float dr = std::fabs(ring - std::round(ring));
        float alpha = 0.f;
        if (ds < 0.035f)
            alpha = 0.85f;
        // Near the centre ring can round to 0 and fill a blob, hence the lower limit on r. The max
        // keeps a thread's stronger alpha where a ring crosses it.
        if (dr < 0.05f && r > 0.08f)
            alpha = std::max(alpha, 0.55f);
        // Torn in places and fading out towards the web's edge.
        if (TiledNoise(u, v, 6.f, s + 7.f) < 0.32f)
            alpha *= 0.15f;
        // Full strength up to about r = 0.72, 0.45 at r = 0.9 and nothing from 1.05, so the lower
        // corners stay empty.
        alpha *= Math::Clamp01((1.05f - r) * 3.f);
        return Color(0.85f, 0.85f, 0.82f, alpha);
    });
    t->wrapMode = TextureWrapMode::Clamp;
    return t;
}

void ProceduralTextures::Weather(Texture2D& texture, float dust, float grime, int seed)
{
    dust = Math::Clamp01(dust);
    grime = Math::Clamp01(grime);
    // Leaves the texture untouched, which lets FromJson call this for each pattern.
    if (dust <= 0.f && grime <= 0.f)
        return;
    const int w = texture.width(), h = texture.height();
    std::vector<Color32> px = texture.pixels();
    const float s = static_cast<float>(seed) + 101.f;
    const Color fluff{0.52f, 0.5f, 0.46f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w), v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            Color32& p = px[static_cast<size_t>(y * w + x)];
            Color c{p.r / 255.f, p.g / 255.f, p.b / 255.f, p.a / 255.f};
            // Noise under 0.35 stays free of dust and 0.85 is full: 0.6 gives drift 0.5, which at
            // dust 1 mixes in 30% fluff.
            const float drift = Math::Clamp01((TiledNoise(u, v, 4.f, s) * 0.7f + TiledNoise(u, v, 32.f, s + 1.f) * 0.3f - 0.35f) * 2.f);
            // The target takes the pixel's own alpha, so the mix can't change transparency.
            c = Mix(c, Color(fluff.r, fluff.g, fluff.b, c.a), drift * dust * 0.6f);
            const float blot = Math::Clamp01((TiledNoise(u, v, 6.f, s + 2.f) - 0.55f) * 4.f);
            c = Scale(c, 1.f - blot * grime * 0.5f);
            p = To32(c);
        }
    texture.SetPixels(std::move(px));
}

std::shared_ptr<Texture2D> ProceduralTextures::SoftParticle(int size)
{
    auto t = Generate(size, "SoftParticle", [](float u, float v) {
        // r reaches 1 at the middle of each side and more in the corners, where the clamp gives
        // alpha 0. Squaring softens the falloff: r = 0.5 gives 0.25.
        float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.f;
        float a = Math::Clamp01(1.f - r);
        return Color(1, 1, 1, a * a);
    });
    t->wrapMode = TextureWrapMode::Clamp;
    return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::FromJson(const nlohmann::json& j, std::string& error)
{
    // error must be empty on entry: the check near the end treats a leftover message as a failure.
    if (!j.is_object() || !j.contains("procedural") || !j["procedural"].is_string()) {
        error = "a procedural texture needs \"procedural\": \"Checker\" | \"Noise\" | \"Wood\" | \"Plaster\" | \"Carpet\" | \"Wallpaper\" | \"Cobweb\" | \"Particle\"";
        return nullptr;
    }
    // A bad value records its message and yields the default, so reading goes on; the null return
    // comes later, and the last message recorded wins.
    auto num = [&](const char* key, float def) {
        if (!j.contains(key))
            return def;
        if (!j[key].is_number() || !std::isfinite(j[key].get<double>())) {
            error = std::string("\"") + key + "\" must be a number";
            return def;
        }
        return ToFloat(j[key]);
    };
    // Whole numbers are clamped while still wide: casting a float beyond int's range is undefined.
    auto whole = [&](const char* key, float def, int lo, int hi) {
        // Fractions round down, so 3.7 becomes 3 and -0.5 becomes -1. num has already replaced
        // non-finite values, so floor and clamp see a real number.
        const double v = std::floor(static_cast<double>(num(key, def)));
        return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    };
    auto col = [&](const char* key, Color def) {
        if (!j.contains(key))
            return def;
        const auto& c = j[key];
        if (!c.is_array() || (c.size() != 3 && c.size() != 4) ||
            !std::all_of(c.begin(), c.end(), [](const nlohmann::json& e) { return e.is_number(); })) {
            error = std::string("\"") + key + "\" must be [r, g, b] or [r, g, b, a] in 0..1";
            return def;
        }
        return Color(ToFloat(c[0]), ToFloat(c[1]), ToFloat(c[2]), c.size() == 4 ? ToFloat(c[3]) : 1.f);
    };
    const std::string kind = j["procedural"].get<std::string>();
    const int size = whole("size", kind == "Checker" || kind == "Noise" ? 64.f : kind == "Particle" ? 32.f : kind == "Wallpaper" ? 256.f : 128.f, 1, kMaxSize);
    const int seed = whole("seed", 0.f, -kMaxSeed, kMaxSeed);
    std::shared_ptr<Texture2D> t;
    if (kind == "Checker")
        t = Checker(size, whole("cells", 8.f, 1, kMaxSize), col("colorA", {0.8f, 0.8f, 0.8f}), col("colorB", {0.3f, 0.3f, 0.3f}));
    else if (kind == "Noise")
        t = Noise(size, num("scale", 8.f), col("colorA", Color::Black()), col("colorB", Color::White()), seed);
    else if (kind == "Wood")
        t = Wood(size, whole("planks", 4.f, 1, kMaxSize), col("light", {0.55f, 0.38f, 0.22f}), col("dark", {0.32f, 0.2f, 0.11f}), seed);
    else if (kind == "Plaster")
        t = Plaster(size, col("base", {0.72f, 0.69f, 0.62f}), seed);
    else if (kind == "Carpet")
        t = Carpet(size, col("base", {0.35f, 0.08f, 0.08f}), col("accent", {0.6f, 0.45f, 0.2f}), seed);
    else if (kind == "Wallpaper")
        t = Wallpaper(size, col("base", {0.5f, 0.42f, 0.32f}), col("accent", {0.62f, 0.55f, 0.4f}), whole("stripes", 8.f, 1, 64),
                      Math::Clamp01(num("peel", 0.2f)), Math::Clamp01(num("stain", 0.3f)), seed);
    else if (kind == "Cobweb")
        t = Cobweb(size, seed);
    else if (kind == "Particle")
        t = SoftParticle(size);
    else
        error = "unknown procedural texture '" + kind + "'";
    const float dust = num("dust", 0.f), grime = num("grime", 0.f);
    // Checked only after dust and grime are read, so a bad value in either also discards the built
    // texture.
    if (!error.empty())
        return nullptr;
    if (t)
        Weather(*t, dust, grime, seed);
    return t;
}

} // namespace Platform
