/*
 * Turns a JSON model description into named meshes and compares two finished models. Build walks
 * the parts in order and hands each entry of "shapes" to AddShape, which generates a Shape by
 * lathe, sweep or box, then subdivides, relaxes and displaces it. Emit writes it into the shared
 * Part once per placement, settling triangle winding and normals there, and ToMesh converts the
 * filled Part to floats. Generators therefore need not care about winding, but must supply a rough
 * outward hint with each vertex. The readers throw through Fail on bad input, and Build turns the
 * exception into an error text with no parts.
 */
#include "MeshGen.h"

#include "platform/core/Math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <stdexcept>
#include <tuple>

namespace MeshGen {

namespace {

using Json = nlohmann::json;
using glm::dvec2;
using glm::dvec3;
using glm::dvec4;
constexpr double kPi = std::numbers::pi;

// The location is built up by the callers as they descend, so a message reads like
// "parts[0].shapes[2].box: needs a positive size". Build catches the exception and stores that
// text in the result.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw std::runtime_error(where + ": " + what); }

// ---- Reading the description --------------------------------------------------------------

double Num(const Json& j, const char* key, double fallback, const std::string& where, double lo = -1e4, double hi = 1e4)
{
    // The key must be tested first: operator[] on a const Json has no defined result for a missing
    // key. On a value that is not an object, contains gives false, so the fallback is used.
    if (!j.contains(key))
        return fallback;
    if (!j[key].is_number())
        Fail(where + "." + key, "must be a number");
    const double v = j[key].get<double>();
    // The limits are inclusive and apply to given values only; the fallback is returned unchecked,
    // so callers must pass one that suits them.
    if (!std::isfinite(v) || v < lo || v > hi)
        Fail(where + "." + key, "must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}
// Fractions are accepted and rounded, halves away from zero: 2.5 becomes 3. The range is tested
// before rounding, and since both limits are whole numbers the rounded value cannot leave it.
int Whole(const Json& j, const char* key, int fallback, const std::string& where, int lo, int hi)
{
    return static_cast<int>(std::lround(Num(j, key, fallback, where, lo, hi)));
}
// Reads a list whose length must lie in minCount..maxCount, both inclusive; passing the same count
// twice demands an exact length, which lets callers index the result without a further check.
std::vector<double> Numbers(const Json& v, size_t minCount, size_t maxCount, const std::string& where)
{
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
        Fail(where, "must be a list of " + std::to_string(minCount) + ".." + std::to_string(maxCount) + " numbers");
    std::vector<double> out;
    for (const Json& e : v) {
        if (!e.is_number() || !std::isfinite(e.get<double>()) || std::fabs(e.get<double>()) > 1e4)
            Fail(where, "must hold numbers within ±10000");
        out.push_back(e.get<double>());
    }
    return out;
}
dvec3 Vec3(const Json& j, const char* key, dvec3 fallback, const std::string& where)
{
    if (!j.contains(key))
        return fallback;
    const auto v = Numbers(j[key], 3, 3, where + "." + key);
    return {v[0], v[1], v[2]};
}
dvec4 Colour(const Json& j, const char* key, dvec4 fallback, const std::string& where)
{
    if (!j.contains(key))
        return fallback;
    // Three numbers mean an opaque colour, with alpha filled in as 1. The components are not
    // clamped to 0..1 here.
    const auto v = Numbers(j[key], 3, 4, where + "." + key);
    return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0};
}
// A number, or a list giving one value per point of a path (interpolated between them).
std::vector<double> PerPoint(const Json& j, const char* key, double fallback, size_t points, const std::string& where)
{
    if (!j.contains(key))
        return std::vector<double>(points, fallback);
    // A single number is spread over the whole path, so callers handle one form only: a vector
    // with exactly `points` entries, which AtPoint interpolates.
    if (j[key].is_number())
        return std::vector<double>(points, Num(j, key, fallback, where, 0, 100));
    auto v = Numbers(j[key], points, points, where + "." + key + " (one per path point)");
    for (double d : v)
        if (d < 0)
            Fail(where + "." + key, "must not be negative");
    return v;
}

// ---- Noise --------------------------------------------------------------------------------

// 3D gradient noise, about -1..1, from a permutation shuffled by the seed (a fixed generator,
// so the same seed gives the same field everywhere).
class Noise3 {
public:
    explicit Noise3(uint32_t seed)
    {
        // Starts from the identity and only swaps entries below, so the table remains a
        // permutation of 0..255 whatever the seed.
        for (int i = 0; i < 256; ++i)
            m_Perm[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        // Unsigned arithmetic wraps by definition, which keeps the sequence the same on every
        // platform. Changing a constant here or in the loop would change the noise of existing
        // descriptions.
        uint32_t s = seed * 2654435761u + 12345u;
        for (int i = 255; i > 0; --i) {
            s = s * 1664525u + 1013904223u;
            // Fisher-Yates shuffle from the top down. The low bits of a generator of this kind
            // repeat with short periods, so the index is taken from the bits above the lowest
            // eight.
            std::swap(m_Perm[static_cast<size_t>(i)], m_Perm[(s >> 8) % static_cast<uint32_t>(i + 1)]);
        }
    }
    double operator()(dvec3 p) const
    {
        // Floor rather than truncation keeps cells uniform across zero: p.x = -0.25 gives cell -1
        // and offset 0.75, where truncation would give cell 0 and a negative offset.
        const dvec3 f = glm::floor(p);
        const dvec3 d = p - f;
        // The mask wraps the cell into the table, also for negative cells (-1 becomes 255), so the
        // field repeats every 256 cells along each axis.
        const int xi = static_cast<int>(f.x) & 255, yi = static_cast<int>(f.y) & 255, zi = static_cast<int>(f.z) & 255;
        // Smooth blend weight with zero slope at 0 and 1, so neighbouring cells join without a
        // crease. fade(0.5) = 0.125 * (0.5 * -12 + 10) = 0.5.
        auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
        const dvec3 u{fade(d.x), fade(d.y), fade(d.z)};
        // Chains three table lookups, adding one coordinate at each step, so the result depends on
        // all three. Masking again is needed because a table value plus a coordinate can exceed
        // 255.
        auto hash = [&](int x, int y, int z) {
            return m_Perm[static_cast<size_t>((m_Perm[static_cast<size_t>((m_Perm[static_cast<size_t>(x & 255)] + y) & 255)] + z) & 255)];
        };
        // Dot product of the offset with one of twelve directions pointing to the edge midpoints
        // of a cube. It needs no multiplication, as the components are only 0, 1 or -1.
        auto grad = [](uint8_t h, dvec3 v) {
            switch (h % 12) {
            case 0: return v.x + v.y;
            case 1: return -v.x + v.y;
            case 2: return v.x - v.y;
            case 3: return -v.x - v.y;
            case 4: return v.x + v.z;
            case 5: return -v.x + v.z;
            case 6: return v.x - v.z;
            case 7: return -v.x - v.z;
            case 8: return v.y + v.z;
            case 9: return -v.y + v.z;
            case 10: return v.y - v.z;
            default: return -v.y - v.z;
            }
        };
        double corners[2][2][2];
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                for (int c = 0; c < 2; ++c)
                    corners[a][b][c] = grad(hash(xi + a, yi + b, zi + c), d - dvec3(a, b, c));
        auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
        // Blends the eight corners along x, then y, then z. The digits in the names are the y and
        // z corner: x10 is y = 1, z = 0.
        const double x00 = lerp(corners[0][0][0], corners[1][0][0], u.x), x10 = lerp(corners[0][1][0], corners[1][1][0], u.x);
        const double x01 = lerp(corners[0][0][1], corners[1][0][1], u.x), x11 = lerp(corners[0][1][1], corners[1][1][1], u.x);
        return lerp(lerp(x00, x10, u.y), lerp(x01, x11, u.y), u.z);
    }

private:
    std::array<uint8_t, 256> m_Perm{};
};

// ---- One shape ----------------------------------------------------------------------------

// A shape under construction: `hint` is each vertex's rough outward direction, used to turn every
// triangle to face outwards (clockwise seen from outside) and kept through the transforms.
struct Shape {
    // pos, hint and uv run in parallel, one entry per vertex. A hint need not have unit length;
    // only its direction matters.
    std::vector<dvec3> pos, hint;
    std::vector<dvec2> uv;
    // Three vertex indices per triangle. The winding is provisional: Emit flips a triangle that
    // disagrees with its hints.
    std::vector<int> tri;
    bool flat = false; // normals per vertex as generated (sharp boxes), not welded by position

    // The arguments are taken by value, so a caller may pass an element of pos or uv itself, as
    // the caps in Sweep do, even though push_back can move those arrays.
    int Add(dvec3 p, dvec3 h, dvec2 t)
    {
        pos.push_back(p);
        hint.push_back(h);
        uv.push_back(t);
        return static_cast<int>(pos.size()) - 1;
    }
    // Takes the corners in order round the quad and splits it along the diagonal from a to c.
    void Quad(int a, int b, int c, int d) { tri.insert(tri.end(), {a, b, c, a, c, d}); }
};

// Rows of `cols` vertices each, joined into quads (generators duplicate a closed shape's seam
// column, so the last column meets the first by position).
void Grid(Shape& s, int first, int rows, int cols)
{
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            // With first = 0 and cols = 9, row 1 and column 2 give a = 11 and the quad 11, 20, 21,
            // 12. Vertices must have been added row by row without gaps for this to hold.
            const int a = first + r * cols + c;
            s.Quad(a, a + cols, a + cols + 1, a + 1);
        }
}

// Profile points [radius, y] or [radius, y, x, z] (the ring's centre moved off the axis), in
// either direction; radius 0 closes a pole.
Shape Lathe(const std::vector<dvec4>& profile, int segments, double arcDegrees, dvec2 radiusScale)
{
    Shape s;
    const int rows = static_cast<int>(profile.size());
    double rmax = 0;
    for (const dvec4& p : profile)
        rmax = std::max(rmax, p.x);
    // Described bottom up the outside lies right of travel; top down it lies left. The profile
    // closed along the axis turns counter-clockwise (radius right, y up) in the first case.
    double area = 0;
    for (int i = 0; i < rows; ++i) {
        const dvec4& a = profile[static_cast<size_t>(i)];
        const dvec4& b = profile[static_cast<size_t>((i + 1) % rows)];
        area += a.x * b.y - b.x * a.y;
    }
    const double side = area < 0 ? -1.0 : 1.0;
    double along = 0;
    for (int i = 0; i < rows; ++i) {
        const dvec4& p = profile[static_cast<size_t>(i)];
        // v is the distance travelled along the profile, so textures keep their scale on slopes.
        // Only radius and height count; a shift of the ring's centre adds nothing.
        if (i > 0)
            along += glm::length(dvec2(p.x, p.y) - dvec2(profile[static_cast<size_t>(i - 1)].x, profile[static_cast<size_t>(i - 1)].y));
        // Neighbours are clamped at the ends, so the first and last rows take their direction from
        // the one segment they touch, while inner rows use the span across both.
        const dvec4& prev = profile[static_cast<size_t>(std::max(0, i - 1))];
        const dvec4& next = profile[static_cast<size_t>(std::min(rows - 1, i + 1))];
        const dvec2 tangent = dvec2(next.x - prev.x, next.y - prev.y);
        // A quarter turn to the right of travel: the tangent (0, 1) gives (1, 0), and `side` sets
        // the sign. If both neighbours coincide there is no direction to normalise, so the hint
        // points straight away from the axis.
        const dvec2 outward = glm::length(tangent) > 0 ? side * glm::normalize(dvec2(tangent.y, -tangent.x)) : dvec2(1, 0);
        // segments + 1 columns: for a full turn the last lies on the first, but carries its own u
        // so the texture does not run backwards across the final quad.
        for (int k = 0; k <= segments; ++k) {
            const double phi = arcDegrees * kPi / 180.0 * k / segments;
            const double cx = std::cos(phi), sz = std::sin(phi);
            const dvec3 at{p.z + p.x * cx * radiusScale.x, p.y, p.w + p.x * sz * radiusScale.y};
            // u is the arc length at the largest profile radius, on narrower rows too, so texture
            // columns stay upright: rmax 0.5 and a full turn give u from 0 to about 3.14. The hint
            // ignores radiusScale, which is good enough for choosing a side.
            s.Add(at, {outward.x * cx, outward.y, outward.x * sz}, {arcDegrees / 360.0 * 2 * kPi * rmax * k / segments, along});
        }
    }
    Grid(s, 0, rows, segments + 1);
    return s;
}

// A position on the path with three directions of unit length at right angles to each other. The
// cross-section is laid out in the plane of n and b.
struct Frame {
    dvec3 at, tangent, n, b;
};

// Catmull-Rom through the points, `samples` steps per segment, with parallel-transported frames
// whose first normal leans towards `up`. `t` is each sample's position along the point list
// (0..points-1) for per-point values.
std::vector<Frame> SweepFrames(const std::vector<dvec3>& pts, int samples, dvec3 up, std::vector<double>& t)
{
    std::vector<Frame> out;
    const int n = static_cast<int>(pts.size());
    // Clamping lets the loop ask for points beyond both ends; the first and last segments then
    // replace those with extrapolated ones.
    auto P = [&](int i) { return pts[static_cast<size_t>(std::clamp(i, 0, n - 1))]; };
    for (int seg = 0; seg + 1 < n; ++seg)
        for (int k = 0; k < samples || (seg + 2 == n && k == samples); ++k) {
            const double u = static_cast<double>(k) / samples;
            dvec3 p0 = P(seg - 1), p1 = P(seg), p2 = P(seg + 1), p3 = P(seg + 2);
            // The missing neighbour is mirrored through the end point, so the curve leaves it
            // along the path. A path of two points gets both replacements and becomes an evenly
            // sampled straight line.
            if (seg == 0)
                p0 = p1 * 2.0 - p2;
            if (seg + 2 >= n)
                p3 = p2 * 2.0 - p1;
            const double u2 = u * u, u3 = u2 * u;
            const dvec3 at = 0.5 * ((2.0 * p1) + (-p0 + p2) * u + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * u2 + (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * u3);
            // The derivative of the line above with respect to u. It vanishes where points
            // coincide, and the fallback direction below prevents a division by zero length.
            const dvec3 d = 0.5 * ((-p0 + p2) + 2.0 * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * u + 3.0 * (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * u2);
            out.push_back({at, glm::length(d) > 1e-12 ? glm::normalize(d) : dvec3(0, 1, 0), {}, {}});
            t.push_back(seg + u);
        }
    for (size_t i = 0; i < out.size(); ++i) {
        Frame& f = out[i];
        // Each frame starts from the previous normal and drops the part along the new tangent, so
        // the section turns no more than the path demands. A fixed up vector would make it spin
        // where the path passes near that direction.
        dvec3 n = i == 0 ? up : out[i - 1].n;
        n -= f.tangent * glm::dot(n, f.tangent);
        // Nothing is left when the normal was parallel to the tangent or `up` was zero. A world
        // axis is chosen instead: y, or x when the tangent is itself close to y, so the second
        // projection cannot vanish too.
        if (glm::length(n) < 1e-9) {
            n = std::fabs(f.tangent.y) < 0.9 ? dvec3(0, 1, 0) : dvec3(1, 0, 0);
            n -= f.tangent * glm::dot(n, f.tangent);
        }
        f.n = glm::normalize(n);
        // Left-handed space: the cross product's direction follows the engine's convention.
        f.b = glm::cross(f.tangent, f.n);
    }
    return out;
}

double AtPoint(const std::vector<double>& v, double t)
{
    // At the last point both indices meet, so nothing is read past the end. For values {0.1, 0.3},
    // t = 0.25 gives 0.1 + 0.2 * 0.25 = 0.15.
    const size_t i = std::min(static_cast<size_t>(t), v.size() - 1);
    const size_t j = std::min(i + 1, v.size() - 1);
    return v[i] + (v[j] - v[i]) * (t - static_cast<double>(i));
}

// A tube ("circle": `sides` round, radius per point, squashed by `flatten`) or a flat strip
// ("strip": width per point across the frame's normal, `thickness` thick) along the path.
Shape Sweep(const Json& j, const std::string& where)
{
    if (!j.contains("path") || !j["path"].is_array() || j["path"].size() < 2 || j["path"].size() > 64)
        Fail(where + ".path", "must be a list of 2..64 points [x, y, z]");
    std::vector<dvec3> pts;
    for (size_t i = 0; i < j["path"].size(); ++i) {
        const auto v = Numbers(j["path"][i], 3, 3, where + ".path[" + std::to_string(i) + "]");
        pts.push_back({v[0], v[1], v[2]});
    }
    const int samples = Whole(j, "samples", 4, where, 1, 32);
    const std::string section = j.value("section", std::string("circle"));
    const dvec3 up = Vec3(j, "up", {0, 0, -1}, where);
    std::vector<double> t;
    const std::vector<Frame> frames = SweepFrames(pts, samples, up, t);
    const std::vector<double> radius = PerPoint(j, "radius", 0.05, pts.size(), where);
    const std::vector<double> width = PerPoint(j, "width", 0.2, pts.size(), where);
    const double thickness = Num(j, "thickness", 0.01, where, 0.0005, 1);
    // Only the circle uses this: it scales the ring along n and b before the radius is applied.
    // The hints remain those of the round ring.
    const dvec2 flatten = j.contains("flatten") ? [&] { auto v = Numbers(j["flatten"], 2, 2, where + ".flatten"); return dvec2(v[0], v[1]); }()
                                                : dvec2(1, 1);
    // The section: points with their outward directions, in the frame's (n, b) plane.
    std::vector<std::pair<dvec2, dvec2>> ring;
    if (section == "circle") {
        const int sides = Whole(j, "sides", 8, where, 3, 64);
        // One extra point closes the ring: it repeats the first position with the full u, as in
        // Lathe.
        for (int k = 0; k <= sides; ++k) {
            const double a = 2 * kPi * k / sides;
            ring.push_back({{std::cos(a) * flatten.x, std::sin(a) * flatten.y}, {std::cos(a), std::sin(a)}});
        }
    } else if (section == "strip") {
        // Four flat sides, each with its own two edge points (sharp edges).
        const std::array<dvec2, 4> corner{dvec2(-1, -1), dvec2(1, -1), dvec2(1, 1), dvec2(-1, 1)};
        const std::array<dvec2, 4> side{dvec2(0, -1), dvec2(1, 0), dvec2(0, 1), dvec2(-1, 0)};
        for (int k = 0; k < 4; ++k) {
            ring.push_back({corner[static_cast<size_t>(k)], side[static_cast<size_t>(k)]});
            ring.push_back({corner[static_cast<size_t>((k + 1) % 4)], side[static_cast<size_t>(k)]});
        }
    } else {
        Fail(where + ".section", "must be \"circle\" or \"strip\"");
    }
    Shape s;
    double along = 0;
    const int cols = static_cast<int>(ring.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (i > 0)
            along += glm::length(f.at - frames[i - 1].at);
        // t[i] is the place along the point list rather than a distance, so per-point values are
        // reached exactly at their points, however unevenly those are spaced. w and h are halves,
        // matching the ±1 corners.
        const double r = AtPoint(radius, t[i]), w = AtPoint(width, t[i]) * 0.5, h = thickness * 0.5;
        for (int k = 0; k < cols; ++k) {
            const auto& [p, nrm] = ring[static_cast<size_t>(k)];
            const dvec2 scaled = section == "circle" ? p * r : dvec2(p.x * w, p.y * h);
            // Across the section u is in model units: a circle of radius 0.05 runs from 0 to about
            // 0.314, a strip 0.2 wide from 0 to 0.2.
            const double u = section == "circle" ? static_cast<double>(k) / (cols - 1) * 2 * kPi * r : (p.x * 0.5 + 0.5) * w * 2;
            s.Add(f.at + f.n * scaled.x + f.b * scaled.y, f.n * nrm.x + f.b * nrm.y, {u, along});
        }
    }
    const int rows = static_cast<int>(frames.size());
    if (section == "circle")
        Grid(s, 0, rows, cols);
    else
        for (int r = 0; r + 1 < rows; ++r)
            for (int k = 0; k < cols; k += 2) {
                const int a = r * cols + k;
                s.Quad(a, a + cols, a + cols + 1, a + 1);
            }
    // Strips are closed at both ends unless told otherwise, tubes are left open. Relax holds the
    // rim of an uncapped tube in place, as its edges belong to one triangle each.
    if (j.value("caps", section == "strip")) {
        for (int end = 0; end < 2; ++end) {
            const Frame& f = frames[end == 0 ? 0 : frames.size() - 1];
            const dvec3 out = end == 0 ? -f.tangent : f.tangent;
            const int rowStart = end == 0 ? 0 : (rows - 1) * cols;
            // A fan round a new centre. The rim is added again with the cap's own hint, since the
            // wall's hints point sideways and could not tell which way the cap faces.
            const int centre = s.Add(f.at, out, {0, 0});
            for (int k = 0; k < cols; ++k) {
                const int a = s.Add(s.pos[static_cast<size_t>(rowStart + k)], out, s.uv[static_cast<size_t>(rowStart + k)]);
                if (k > 0)
                    s.tri.insert(s.tri.end(), {centre, a - 1, a});
            }
        }
    }
    return s;
}

// Coordinates along one box axis of half length `half`: the bevel's rows (spaced for even
// angles once rounded) at both ends and `cellsPerMetre` rows between.
std::vector<double> BoxAxis(double half, double bevel, double cellsPerMetre)
{
    const double inner = half - bevel;
    std::vector<double> c;
    // Rows per rounded edge: a chamfer for a small bevel, a quarter round in three for a big one.
    const int steps = bevel <= 0 ? 0 : bevel < 0.012 ? 1 : bevel < 0.07 ? 2 : 3;
    // Tangent spacing gives even angles after Box projects the rows onto the round, up to 45
    // degrees where the next face takes over. With half 0.5 and bevel 0.05, two steps give -0.5
    // and about -0.4707, followed by the flat part from -0.45.
    for (int k = steps; k >= 1; --k)
        c.push_back(-inner - bevel * std::tan(kPi / 4 * k / steps));
    // At least one cell, so a density of 0 still spans the face. A flat length of 1 at 4 cells per
    // metre gives 4 cells, hence 5 rows.
    const int cells = std::max(1, static_cast<int>(std::ceil(2 * inner * cellsPerMetre)));
    for (int k = 0; k <= cells; ++k)
        c.push_back(-inner + 2 * inner * k / cells);
    // Without a bevel the end rows are set to exactly ±half, the same value Box uses for the
    // face's own axis, so edges of neighbouring faces coincide.
    if (bevel <= 0) {
        c.front() = -half;
        c.back() = half;
    }
    for (int k = 1; k <= steps; ++k)
        c.push_back(inner + bevel * std::tan(kPi / 4 * k / steps));
    return c;
}

Shape Box(dvec3 size, double bevel, double cellsPerMetre)
{
    Shape s;
    const dvec3 half = size * 0.5;
    // The bevel stays just below half the shortest side, so the inner box keeps some size: a side
    // of 0.1 with bevel 1 is cut to 0.04995. A negative value becomes 0.
    bevel = std::clamp(bevel, 0.0, std::min({half.x, half.y, half.z}) * 0.999);
    // Sharp boxes must not be welded for shading: the three faces meeting at a corner would
    // otherwise share one averaged normal.
    s.flat = bevel <= 0;
    const dvec3 inner = half - dvec3(bevel);
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {-1, 1}) {
            // The two axes spanning the face, taken cyclically: for axis 1 (y) they are 2 and 0.
            // Opposite faces come out with the same winding, which Emit then corrects for one of
            // them.
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const auto us = BoxAxis(half[ua], bevel, cellsPerMetre), vs = BoxAxis(half[va], bevel, cellsPerMetre);
            const int first = static_cast<int>(s.pos.size());
            for (double v : vs)
                for (double u : us) {
                    dvec3 p(0);
                    p[axis] = sign * half[axis];
                    p[ua] = u;
                    p[va] = v;
                    dvec3 n(0);
                    n[axis] = sign;
                    if (bevel > 0) {
                        // The nearest point of the inner box is the centre of the rounding, and
                        // the vertex is set at bevel distance from it. On the flat part that
                        // returns the point itself; for a unit cube with bevel 0.05 the corner
                        // moves from 0.5 to about 0.479 on each axis.
                        const dvec3 c = glm::clamp(p, -inner, inner);
                        n = glm::normalize(p - c);
                        p = c + n * bevel;
                    }
                    // v runs along the face's longer side: wood grain follows a board's length.
                    const dvec2 t = half[ua] > half[va] ? dvec2(v + half[va], u + half[ua]) : dvec2(u + half[ua], v + half[va]);
                    s.Add(p, n, t);
                }
            Grid(s, first, static_cast<int>(vs.size()), static_cast<int>(us.size()));
        }
    return s;
}

// ---- Shape operations -----------------------------------------------------------------------

// Each triangle split in four at its edge midpoints (shared between neighbours by index).
void Subdivide(Shape& s)
{
    std::map<std::pair<int, int>, int> mid;
    auto midpoint = [&](int a, int b) {
        // Ordering the pair makes a-b and b-a the same edge, so the second triangle finds the
        // midpoint made by the first. Edges along a seam have different indices and get a midpoint
        // on each side, at the same place.
        const auto key = std::minmax(a, b);
        auto it = mid.find(key);
        if (it != mid.end())
            return it->second;
        const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
        const int m = s.Add((s.pos[ia] + s.pos[ib]) * 0.5, s.hint[ia] + s.hint[ib], (s.uv[ia] + s.uv[ib]) * 0.5);
        mid.emplace(key, m);
        return m;
    };
    std::vector<int> out;
    out.reserve(s.tri.size() * 4);
    for (size_t i = 0; i + 2 < s.tri.size(); i += 3) {
        const int a = s.tri[i], b = s.tri[i + 1], c = s.tri[i + 2];
        const int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
        // Three corner triangles and the middle one, each keeping the winding of the original.
        out.insert(out.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
    }
    s.tri = std::move(out);
}

// Vertices at the same place (seams, poles, box edges) share one id.
std::vector<int> Weld(const std::vector<dvec3>& pos)
{
    std::map<std::tuple<int64_t, int64_t, int64_t>, int> ids;
    std::vector<int> id(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        // Positions are rounded to steps of 0.00001 and compared as integers. 0.000004 and 0 share
        // a key, while two points either side of a rounding boundary do not, however close they
        // are.
        const auto key = std::make_tuple(std::llround(pos[i].x * 1e5), std::llround(pos[i].y * 1e5), std::llround(pos[i].z * 1e5));
        // emplace leaves an existing entry alone and returns it. New ids are handed out as 0, 1, 2
        // and so on without gaps, which Relax relies on when it takes the largest id plus one as
        // the count.
        id[i] = ids.emplace(key, static_cast<int>(ids.size())).first->second;
    }
    return id;
}

// Laplacian relaxation: each welded point moves halfway to the mean of its neighbours, `passes`
// times; points on an open edge stay where they are.
void Relax(Shape& s, int passes)
{
    // Working on welded points keeps seams and box edges closed: duplicates move as one, and a
    // seam does not look like an open edge.
    const std::vector<int> id = Weld(s.pos);
    const int groups = id.empty() ? 0 : *std::max_element(id.begin(), id.end()) + 1;
    std::vector<std::vector<int>> near(static_cast<size_t>(groups));
    std::map<std::pair<int, int>, int> edgeUse;
    for (size_t i = 0; i + 2 < s.tri.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            const int a = id[static_cast<size_t>(s.tri[i + static_cast<size_t>(e)])], b = id[static_cast<size_t>(s.tri[i + static_cast<size_t>((e + 1) % 3)])];
            // Triangles at a pole have two corners in one place; without this a point would count
            // as its own neighbour.
            if (a == b)
                continue;
            // Neighbours are recorded on the edge's first use only, so each weighs the same in the
            // mean; the count goes on to show which edges have a single triangle.
            if (++edgeUse[std::minmax(a, b)] == 1) {
                near[static_cast<size_t>(a)].push_back(b);
                near[static_cast<size_t>(b)].push_back(a);
            }
        }
    std::vector<bool> pinned(static_cast<size_t>(groups), false);
    for (const auto& [edge, uses] : edgeUse)
        if (uses == 1)
            pinned[static_cast<size_t>(edge.first)] = pinned[static_cast<size_t>(edge.second)] = true;
    std::vector<dvec3> at(static_cast<size_t>(groups));
    for (size_t i = 0; i < s.pos.size(); ++i)
        at[static_cast<size_t>(id[i])] = s.pos[i];
    for (int p = 0; p < passes; ++p) {
        // New positions go into a copy, so each pass reads only the previous one and the result
        // does not depend on vertex order.
        std::vector<dvec3> next = at;
        for (size_t g = 0; g < at.size(); ++g) {
            if (pinned[g] || near[g].empty())
                continue;
            dvec3 mean(0);
            for (int n : near[g])
                mean += at[static_cast<size_t>(n)];
            next[g] = glm::mix(at[g], mean / static_cast<double>(near[g].size()), 0.5);
        }
        at = std::move(next);
    }
    for (size_t i = 0; i < s.pos.size(); ++i)
        s.pos[i] = at[static_cast<size_t>(id[i])];
}

// Moves every point by a 3D noise vector (fractal: octaves at doubling frequency, halving
// amount). A function of the position alone, so welded seams stay closed.
void Displace(Shape& s, const Json& j, const std::string& where)
{
    const double amount = Num(j, "amount", 0.01, where, 0, 1);
    const double frequency = Num(j, "frequency", 4, where, 0.01, 1000);
    const int octaves = Whole(j, "octaves", 2, where, 1, 6);
    const dvec3 axes = Vec3(j, "axes", {1, 1, 1}, where);
    const Noise3 noise(static_cast<uint32_t>(Whole(j, "seed", 0, where, 0, 1 << 20)));
    for (dvec3& p : s.pos) {
        dvec3 d(0);
        double a = amount, f = frequency;
        // With amount 0.01 and 2 octaves the steps are 0.01 and 0.005, so a point moves by about
        // 0.015 at most along an axis before `axes` scales it; a 0 there keeps that axis still.
        for (int o = 0; o < octaves; ++o, a *= 0.5, f *= 2) {
            const dvec3 q = p * f;
            // Three reads of one field at offset places serve as the three components. Without the
            // offsets they would be equal and every point would move along the same diagonal.
            d += a * dvec3(noise(q), noise(q + dvec3(31.7, 11.3, 5.9)), noise(q + dvec3(-7.1, 43.9, 19.3)));
        }
        p += d * axes;
    }
}

// Applied as scale first, then rotation, then position. A negative scale mirrors.
struct Placed {
    dvec3 position{0}, scale{1};
    glm::dquat rotation{1, 0, 0, 0};
};

Placed ReadPlacement(const Json& j, const std::string& where)
{
    Placed p;
    p.position = Vec3(j, "position", {0, 0, 0}, where);
    p.scale = Vec3(j, "scale", {1, 1, 1}, where);
    const glm::quat q = Platform::Math::Euler(Platform::Vector3(Vec3(j, "rotation", {0, 0, 0}, where)));
    // The glm constructor takes w first. The angles go through the platform's own Euler
    // conversion, so a description turns the same way as the rest of the engine.
    p.rotation = glm::dquat(q.w, q.x, q.y, q.z);
    return p;
}

// The finished part being filled: one sub-mesh list per material index.
struct Part {
    std::vector<dvec3> pos, nrm;
    std::vector<dvec2> uv;
    std::vector<dvec4> col;
    // Indexed by sub-mesh, each list holding triangle indices into the vertex arrays above, which
    // all sub-meshes share.
    std::vector<std::vector<int>> sub;
};

// Puts one shape into the part through the placements: orients its triangles outwards, computes
// its normals (welded unless flat) and its colours.
void Emit(Part& part, const Shape& s, const std::vector<Placed>& places, int subMesh, dvec4 tint, const Json& gradient,
          const std::string& where)
{
    int gAxis = 1;
    dvec4 gFrom(1), gTo(1);
    dvec2 gRange(0, 1);
    if (!gradient.is_null()) {
        gAxis = Whole(gradient, "axis", 1, where + ".gradient", 0, 2);
        gFrom = Colour(gradient, "from", {1, 1, 1, 1}, where + ".gradient");
        gTo = Colour(gradient, "to", {1, 1, 1, 1}, where + ".gradient");
        if (gradient.contains("range")) {
            const auto r = Numbers(gradient["range"], 2, 2, where + ".gradient.range");
            gRange = {r[0], r[1]};
        } else {
            // Without a given range the gradient spans the shape's own extent along the axis,
            // measured before placement.
            double lo = 1e9, hi = -1e9;
            for (const dvec3& p : s.pos) {
                lo = std::min(lo, p[gAxis]);
                hi = std::max(hi, p[gAxis]);
            }
            gRange = {lo, hi};
        }
    }
    for (const Placed& pl : places) {
        // A mirroring placement needs nothing special: winding is set from the hints below.
        Shape t = s;
        for (size_t i = 0; i < t.pos.size(); ++i) {
            t.pos[i] = pl.position + pl.rotation * (t.pos[i] * pl.scale);
            // Directions across a surface scale inversely to the surface: with scale (2, 1, 1) the
            // hint (1, 1, 0) becomes (0.5, 1, 0). A negative scale flips the hint along with the
            // shape, which is how mirrored copies still face outwards.
            t.hint[i] = pl.rotation * (t.hint[i] / pl.scale);
        }
        // Taken before this placement's vertices are appended. The triangle loop already writes
        // indices base + a for vertices that the later loop adds in the same order, so neither
        // loop may skip a vertex.
        const int base = static_cast<int>(part.pos.size());
        // The id decides which vertices share a normal. Flat uses the vertex index, so smoothing
        // remains only where triangles share an index. Welding covers one placement at a time, so
        // separate copies and shapes keep their own normals where they touch.
        const std::vector<int> id = t.flat ? [&] { std::vector<int> v(t.pos.size()); for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(i); return v; }()
                                           : Weld(t.pos);
        std::vector<dvec3> groupAcc(t.pos.size(), dvec3(0));
        // Lower sub-meshes may be left empty: a lone shape with subMesh 2 makes three lists, the
        // first two without triangles, so the numbers still match the materials.
        if (static_cast<int>(part.sub.size()) <= subMesh)
            part.sub.resize(static_cast<size_t>(subMesh) + 1);
        for (size_t i = 0; i + 2 < t.tri.size(); i += 3) {
            int a = t.tri[i], b = t.tri[i + 1], c = t.tri[i + 2];
            const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b), ic = static_cast<size_t>(c);
            // The length of the cross product is twice the triangle's area. It is summed without
            // normalising, so larger triangles weigh more in the vertex normal.
            dvec3 f = glm::cross(t.pos[ib] - t.pos[ia], t.pos[ic] - t.pos[ia]);
            if (glm::dot(f, f) < 1e-16)
                continue; // slivers at poles and zero-width edges
            // The three hints together vote on the outward side. Swapping two corners reverses the
            // winding, and f must turn with it or the normal would oppose the triangle.
            if (glm::dot(f, t.hint[ia] + t.hint[ib] + t.hint[ic]) < 0) {
                std::swap(b, c);
                f = -f;
            }
            for (int v : {a, b, c})
                groupAcc[static_cast<size_t>(id[static_cast<size_t>(v)])] += f;
            part.sub[static_cast<size_t>(subMesh)].insert(part.sub[static_cast<size_t>(subMesh)].end(), {base + a, base + b, base + c});
        }
        for (size_t i = 0; i < t.pos.size(); ++i) {
            const dvec3 n = groupAcc[static_cast<size_t>(id[i])];
            part.pos.push_back(t.pos[i]);
            // A vertex whose triangles were dropped has no sum and takes its hint instead. The
            // tiny addition along y avoids normalising a zero vector.
            part.nrm.push_back(glm::length(n) > 0 ? glm::normalize(n) : glm::normalize(t.hint[i] + dvec3(0, 1e-9, 0)));
            part.uv.push_back(t.uv[i]);
            dvec4 c = tint;
            if (!gradient.is_null()) {
                const double span = gRange.y - gRange.x;
                // Reads the unplaced shape, so each copy gets the same gradient wherever it
                // stands. A reversed range works: 1 to 0 at 0.25 gives -0.75 / -1 = 0.75. A span
                // of zero uses the "from" colour.
                const double k = span != 0 ? std::clamp((s.pos[i][gAxis] - gRange.x) / span, 0.0, 1.0) : 0.0;
                c *= glm::mix(gFrom, gTo, k);
            }
            part.col.push_back(c);
        }
    }
}

void AddShape(Part& part, const Json& j, const std::string& where)
{
    if (!j.is_object())
        Fail(where, "must be an object");
    Shape s;
    // The first key found in this order decides the generator; a second one in the same shape is
    // ignored.
    if (j.contains("lathe")) {
        const Json& prof = j["lathe"];
        if (!prof.is_array() || prof.size() < 2 || prof.size() > 128)
            Fail(where + ".lathe", "must be a list of 2..128 profile points [radius, y] or [radius, y, x, z]");
        std::vector<dvec4> pts;
        for (size_t i = 0; i < prof.size(); ++i) {
            const auto v = Numbers(prof[i], 2, 4, where + ".lathe[" + std::to_string(i) + "]");
            // Three numbers would give an x without a z, so only lengths 2 and 4 pass.
            if (v.size() == 3 || v[0] < 0)
                Fail(where + ".lathe[" + std::to_string(i) + "]", "needs a radius of at least 0, and x and z together");
            pts.push_back({v[0], v[1], v.size() == 4 ? v[2] : 0, v.size() == 4 ? v[3] : 0});
        }
        dvec2 rs(1, 1);
        if (j.contains("radiusScale")) {
            const auto v = Numbers(j["radiusScale"], 2, 2, where + ".radiusScale");
            rs = {v[0], v[1]};
        }
        s = Lathe(pts, Whole(j, "segments", 16, where, 3, 128), Num(j, "arc", 360, where, 1, 360), rs);
    } else if (j.contains("ellipsoid")) {
        const auto r = Numbers(j["ellipsoid"], 3, 3, where + ".ellipsoid");
        const int rings = Whole(j, "rings", 8, where, 2, 64);
        std::vector<dvec4> pts;
        for (int i = 0; i <= rings; ++i) {
            const double a = kPi * i / rings;
            // A half circle of radius 1 from the bottom pole up. The x and z radii enter through
            // radiusScale, which lets one profile describe an ellipsoid with three different axes.
            pts.push_back({std::sin(a), -std::cos(a) * r[1], 0, 0});
        }
        s = Lathe(pts, Whole(j, "segments", 16, where, 3, 128), 360, {r[0], r[2]});
    } else if (j.contains("sweep")) {
        s = Sweep(j["sweep"], where + ".sweep");
    } else if (j.contains("box")) {
        const auto b = Numbers(j["box"], 3, 3, where + ".box");
        if (b[0] <= 0 || b[1] <= 0 || b[2] <= 0)
            Fail(where + ".box", "needs a positive size");
        s = Box({b[0], b[1], b[2]}, Num(j, "bevel", 0, where, 0, 10), Num(j, "grid", 0, where, 0, 100));
    } else {
        Fail(where, "needs one of \"lathe\", \"ellipsoid\", \"sweep\" or \"box\"");
    }
    // Checked as it grows, so a runaway description stops before it takes the machine's memory.
    auto bounded = [&] {
        if (s.pos.size() > Platform::MeshFile::kMaxVertices)
            Fail(where, "the shape grows past " + std::to_string(Platform::MeshFile::kMaxVertices) + " vertices");
    };
    bounded();
    // The triangle count grows fourfold per step: a plain box goes from 12 to 768 after three. The
    // limit is tested after each one.
    for (int k = Whole(j, "subdivide", 0, where, 0, 3); k > 0; --k) {
        Subdivide(s);
        bounded();
    }
    // The order matters: relaxing after the noise would smooth it away again, and both need the
    // extra points from subdividing to have something to move.
    if (j.contains("relax"))
        Relax(s, Whole(j, "relax", 0, where, 0, 50));
    if (j.contains("noise"))
        Displace(s, j["noise"], where + ".noise");
    // This can only switch flat on. "flat": false leaves a box without a bevel as it is.
    if (j.value("flat", false))
        s.flat = true;

    const Placed own = ReadPlacement(j, where);
    std::vector<Placed> places;
    if (j.contains("copies")) {
        if (!j["copies"].is_array() || j["copies"].empty() || j["copies"].size() > 64)
            Fail(where + ".copies", "must be a list of 1..64 placements");
        for (size_t i = 0; i < j["copies"].size(); ++i) {
            const Placed c = ReadPlacement(j["copies"][i], where + ".copies[" + std::to_string(i) + "]");
            // The shape's own placement comes first and the copy's is applied on top. Own position
            // (1, 0, 0) with a copy scaled by 2 at (0, 3, 0), unrotated, lands at (2, 3, 0).
            places.push_back({c.position + c.rotation * (own.position * c.scale), own.scale * c.scale, c.rotation * own.rotation});
        }
    } else {
        places.push_back(own);
    }
    if (j.value("mirrorX", false)) {
        // The count is fixed before the loop because the loop appends to the same list; otherwise
        // it would go on mirroring its own output.
        const size_t n = places.size();
        for (size_t i = 0; i < n; ++i) {
            Placed m = places[i];
            m.position.x = -m.position.x;
            m.scale.x = -m.scale.x;
            // A rotation seen in a mirror: y and z turn the other way.
            m.rotation = glm::dquat(m.rotation.w, m.rotation.x, -m.rotation.y, -m.rotation.z);
            places.push_back(m);
        }
    }
    const int subMesh = Whole(j, "subMesh", 0, where, 0, static_cast<int>(Platform::MeshFile::kMaxSubMeshes) - 1);
    Emit(part, s, places, subMesh, Colour(j, "tint", {1, 1, 1, 1}, where), j.value("gradient", Json()), where);
    // Checked again for the part as a whole, since placements multiply a shape's vertices and
    // several shapes add up.
    if (part.pos.size() > Platform::MeshFile::kMaxVertices)
        Fail(where, "the part grows past " + std::to_string(Platform::MeshFile::kMaxVertices) + " vertices");
}

std::shared_ptr<Platform::Mesh> ToMesh(const Part& p, const std::string& name)
{
    auto m = std::make_shared<Platform::Mesh>(name);
    std::vector<Platform::Vector3> pos, nrm;
    std::vector<Platform::Vector2> uv;
    std::vector<Platform::Color> col;
    // Geometry is worked out in double precision and narrowed to float only here, after welding
    // and normals are done.
    for (size_t i = 0; i < p.pos.size(); ++i) {
        pos.emplace_back(p.pos[i]);
        nrm.emplace_back(p.nrm[i]);
        uv.emplace_back(p.uv[i]);
        col.emplace_back(static_cast<float>(p.col[i].r), static_cast<float>(p.col[i].g), static_cast<float>(p.col[i].b),
                         static_cast<float>(p.col[i].a));
    }
    m->setVertices(std::move(pos));
    m->setNormals(std::move(nrm));
    m->setUv(std::move(uv));
    m->setColors(std::move(col));
    // At least one sub-mesh is declared, and the count is set before any triangles are assigned to
    // one.
    m->setSubMeshCount(static_cast<int>(std::max<size_t>(1, p.sub.size())));
    for (size_t s = 0; s < p.sub.size(); ++s)
        m->SetTriangles(p.sub[s], static_cast<int>(s));
    return m;
}

// A copy mirrored across x: positions and normals flip, and so does every triangle's winding.
std::shared_ptr<Platform::Mesh> Mirrored(const Platform::Mesh& m, const std::string& name)
{
    auto out = std::make_shared<Platform::Mesh>(m);
    out->setName(name);
    std::vector<Platform::Vector3> pos = m.vertices(), nrm = m.normals();
    for (auto& v : pos)
        v.x = -v.x;
    for (auto& v : nrm)
        v.x = -v.x;
    out->setVertices(std::move(pos));
    out->setNormals(std::move(nrm));
    out->setUv(m.uv());
    out->setColors(m.colors());
    for (int s = 0; s < m.subMeshCount(); ++s) {
        std::vector<int> tri = m.GetTriangles(s);
        // Flipping x alone would turn every triangle inside out. Swapping the last two corners
        // restores the outward side without changing the order of triangles or vertices.
        for (size_t i = 0; i + 2 < tri.size(); i += 3)
            std::swap(tri[i + 1], tri[i + 2]);
        out->SetTriangles(tri, s);
    }
    return out;
}

} // namespace

Result Build(const nlohmann::json& d)
{
    Result r;
    try {
        if (!d.is_object() || !d.contains("parts") || !d["parts"].is_array() || d["parts"].empty() ||
            d["parts"].size() > Platform::MeshFile::kMaxParts)
            Fail("model", "needs \"parts\": a list of 1.." + std::to_string(Platform::MeshFile::kMaxParts) + " parts");
        for (size_t i = 0; i < d["parts"].size(); ++i) {
            const Json& pj = d["parts"][i];
            const std::string where = "parts[" + std::to_string(i) + "]";
            if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string() || pj["name"].get<std::string>().empty() ||
                pj["name"].get<std::string>().size() > Platform::MeshFile::kMaxNameLength)
                Fail(where + ".name", "needs a name of 1.." + std::to_string(Platform::MeshFile::kMaxNameLength) + " characters");
            const std::string name = pj["name"].get<std::string>();
            // Names must be unique because "mirror" finds its source by name.
            for (const auto& done : r.parts)
                if (done.name == name)
                    Fail(where + ".name", "'" + name + "' names an earlier part too");
            if (pj.contains("mirror")) {
                // The named earlier part seen in a mirror across x (left arm to right arm).
                const std::string of = pj["mirror"].is_string() ? pj["mirror"].get<std::string>() : std::string();
                // Only parts already built are searched, so a part cannot mirror itself or form a
                // loop. A mirrored part may in turn be the source of a later one.
                const auto it = std::find_if(r.parts.begin(), r.parts.end(), [&](const auto& p) { return p.name == of; });
                if (it == r.parts.end())
                    Fail(where + ".mirror", "must name an earlier part");
                r.parts.push_back({name, Mirrored(*it->mesh, name)});
                // "mirror" takes precedence: any "shapes" in the same part are not read.
                continue;
            }
            if (!pj.contains("shapes") || !pj["shapes"].is_array() || pj["shapes"].empty())
                Fail(where + ".shapes", "needs a list of shapes");
            Part part;
            for (size_t k = 0; k < pj["shapes"].size(); ++k)
                AddShape(part, pj["shapes"][k], where + ".shapes[" + std::to_string(k) + "]");
            if (part.pos.empty())
                Fail(where, "holds no triangles");
            r.parts.push_back({name, ToMesh(part, name)});
        }
        r.ok = true;
    } catch (const std::exception& e) {
        // Parts finished before the failure are discarded, so a caller gets a whole model or none.
        // Errors thrown by the JSON library, such as a wrong type given to value(), end up here as
        // well.
        r.parts.clear();
        r.error = e.what();
    }
    return r;
}

// Parts, vertices and triangles are compared in order, so the same geometry listed differently
// counts as different. `why` describes the first difference and is left untouched when the models
// match.
bool SameModel(const std::vector<Platform::MeshFilePart>& a, const std::vector<Platform::MeshFilePart>& b, float tolerance, std::string& why)
{
    if (a.size() != b.size()) {
        why = std::to_string(a.size()) + " parts against " + std::to_string(b.size());
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const Platform::Mesh &x = *a[i].mesh, &y = *b[i].mesh;
        const std::string at = "part '" + a[i].name + "'";
        if (a[i].name != b[i].name || x.vertexCount() != y.vertexCount() || x.subMeshCount() != y.subMeshCount()) {
            why = at + ": name, vertex count or sub-mesh count differ ('" + b[i].name + "')";
            return false;
        }
        // Indices are compared exactly; the tolerance applies only to positions, normals and uvs.
        for (int s = 0; s < x.subMeshCount(); ++s)
            if (x.subMeshIndices(s) != y.subMeshIndices(s)) {
                why = at + ": the triangles of sub-mesh " + std::to_string(s) + " differ";
                return false;
            }
        // Compares component by component, so the tolerance bounds each coordinate rather than the
        // distance. It indexes v by the length of u, so both lists must be equally long.
        auto close = [&](auto& u, auto& v) {
            for (size_t k = 0; k < u.size(); ++k)
                for (int c = 0; c < u[k].length(); ++c)
                    if (std::fabs(u[k][c] - v[k][c]) > tolerance)
                        return false;
            return true;
        };
        if (!close(x.vertices(), y.vertices()) || !close(x.normals(), y.normals()) || !close(x.uv(), y.uv())) {
            why = at + ": vertex positions, normals or uvs differ by more than " + std::to_string(tolerance);
            return false;
        }
        for (size_t k = 0; k < x.colors().size(); ++k) {
            const Platform::Color &p = x.colors()[k], &q = y.colors()[k];
            // Colours have their own fixed limit of 0.01 per channel, independent of the caller's
            // tolerance.
            if (std::fabs(p.r - q.r) > 0.01f || std::fabs(p.g - q.g) > 0.01f || std::fabs(p.b - q.b) > 0.01f || std::fabs(p.a - q.a) > 0.01f) {
                why = at + ": vertex colours differ";
                return false;
            }
        }
    }
    return true;
}

} // namespace MeshGen
