/*
 * Turns a kind, a style and overall sizes into a FurnitureModel: a list of JSON shapes plus the
 * materials they use. The two functions at the end start a fresh Piece, pick a builder from the
 * strings, and return what the builder left in it. Builders add their parts through Piece, which
 * rounds numbers, places boxes by their underside and gives each material a sub-mesh index.
 * Furniture stands on y = 0, centred on x and z, with its front towards -z. Pieces that vary take
 * their numbers from one seeded Rng, so adding or removing a draw changes whatever is drawn after
 * it.
 */
#include "FurnitureModels.h"

#include <algorithm>
#include <cmath>
#include <array>

namespace LevelGen {

namespace {

using Json = nlohmann::ordered_json;

// Four decimals keep the output short and steady: 0.123456 becomes 1234.56, rounds to 1235 and
// returns as 0.1235.
double R(double v)
{
    const double r = std::round(v * 10000.0) / 10000.0;
    // A tiny negative such as -0.00001 rounds to negative zero, which compares equal to 0.0.
    // Returning a plain 0.0 keeps "-0.0" out of the JSON.
    return r == 0.0 ? 0.0 : r;
}
Json V(double x, double y, double z) { return Json::array({R(x), R(y), R(z)}); }

// Collects one piece's shapes and gives each material it names a sub-mesh of its own.
struct Piece {
    // A shape's subMesh is an index into m.materials, so that list must not be reordered or
    // trimmed once shapes refer to it.
    FurnitureModel m;
    // Numbers follow first use. A clothed table whose material is not linen gets 0 for that
    // material and 1 for "linen", however many boards share the first.
    int Slot(const std::string& key)
    {
        for (size_t i = 0; i < m.materials.size(); ++i)
            if (m.materials[i] == key)
                return static_cast<int>(i);
        m.materials.push_back(key);
        return static_cast<int>(m.materials.size()) - 1;
    }
    // The returned reference lets a builder attach noise, grid or rotation to the shape just
    // stored. Finish with it before adding the next shape, because growing the list can move its
    // elements.
    Json& Add(Json s, const std::string& material)
    {
        s["subMesh"] = Slot(material);
        m.shapes.push_back(std::move(s));
        return m.shapes.back();
    }
    // A box with its minimum corner's y at `y0` (furniture is built from the floor up).
    Json& Box(double x, double y0, double z, double w, double h, double d, const std::string& material, double bevel = 0.006)
    {
        // The stored position is the centre, hence the half height: a board 0.045 thick at y0 =
        // 0.705 is centred at 0.7275. The bevel below is left out when under 0.005 is asked for or
        // a side is thinner than 0.025. Otherwise it is held to 45% of the shortest side so that
        // opposite roundings cannot meet: a mattress 0.12 high asking for 0.06 gets 0.054.
        Json s = {{"box", V(w, h, d)}, {"position", V(x, y0 + h / 2, z)}};
        // Rounding a thin board or a hairline edge shows at no distance the player sees it from.
        if (bevel >= 0.005 && std::min({w, h, d}) >= 0.025)
            s["bevel"] = R(std::min({bevel, w * 0.45, h * 0.45, d * 0.45}));
        return Add(std::move(s), material);
    }
    // A turned leg or post: `length` tall from y0, `r` its widest radius.
    Json& Turned(double x, double y0, double z, double length, double r, const std::string& material, bool finial = false)
    {
        // The profile is a list of (radius, height) pairs from the bottom up. It starts and ends
        // at radius 0, which closes both ends.
        Json prof = Json::array();
        auto p = [&](double rr, double yy) { prof.push_back(Json::array({R(rr), R(yy)})); };
        p(0, 0);
        p(r * 0.7, 0);
        p(r * 0.62, length * 0.06);
        p(r * 0.55, length * 0.32);
        p(r * 0.95, length * 0.42);
        p(r * 0.5, length * 0.52);
        p(r * 0.72, length * 0.78);
        p(r, length * 0.84);
        // Without a finial the full radius runs to the very top, giving a flat end to carry a
        // board. With one it stops at 93%, necks in at 95% and swells again at 98%, so a post of
        // 0.9 has its shoulder at 0.837.
        p(r, length * (finial ? 0.93 : 1.0));
        if (finial) {
            p(r * 0.5, length * 0.95);
            p(r * 0.9, length * 0.98);
        }
        p(0, length);
        return Add({{"lathe", prof}, {"segments", 8}, {"position", V(x, y0, z)}}, material);
    }
    Json& Tube(const std::vector<std::array<double, 3>>& path, double radius, const std::string& material, int sides = 8)
    {
        // The path is the centre line, so the surface lies `radius` outside the given points. The
        // ends are capped because many tubes finish in the open.
        Json pts = Json::array();
        for (const auto& q : path)
            pts.push_back(V(q[0], q[1], q[2]));
        return Add({{"sweep", {{"path", pts}, {"radius", R(radius)}, {"sides", sides}, {"caps", true}}}}, material);
    }
    // A round knob on the front (-z) face at (x, y), standing out `depth`.
    Json& Knob(double x, double y, double z, double r, const std::string& material)
    {
        // The profile is drawn standing up along y, and the -90 degree turn about x lays it
        // towards -z. It stands out by twice the radius: 0.028 for r = 0.014.
        Json prof = Json::array({Json::array({0, 0}), Json::array({R(r * 0.5), 0}), Json::array({R(r * 0.4), R(r * 0.8)}),
                                 Json::array({R(r), R(r * 1.3)}), Json::array({R(r * 0.8), R(r * 1.9)}), Json::array({0, R(r * 2)})});
        return Add({{"lathe", prof}, {"segments", 8}, {"position", V(x, y, z)}, {"rotation", V(-90, 0, 0)}}, material);
    }
};

// A small fixed generator so books and crates vary the same way on every run.
struct Rng {
    // The whole state. Copying an Rng would repeat its numbers, so builders take it by reference.
    unsigned s;
    double Next()
    {
        // Unsigned overflow is intended here: it wraps, and that wrap is part of the sequence.
        s = s * 1664525u + 1013904223u;
        // Takes bits 8 to 23, since the lowest bits of such a generator repeat quickly. Dividing
        // by 65535 makes both 0.0 and 1.0 possible results, which matters wherever the result is
        // scaled to an array index.
        return static_cast<double>((s >> 8) & 0xffff) / 65535.0;
    }
    double Range(double a, double b) { return a + (b - a) * Next(); }
};

// Legs at the corners, `inset` in from the edges.
void Legs(Piece& p, double w, double d, double length, double r, double inset, const std::string& mat)
{
    // The inset is measured to the leg's axis, so it must be at least the leg's radius or the leg
    // sticks out past the edge.
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            p.Turned(sx * (w / 2 - inset), 0, sz * (d / 2 - inset), length, r, mat);
}

// Also serves as the bench. The top's upper face lies exactly at h, with the apron and legs fitted
// beneath it.
void Table(Piece& p, double w, double h, double d, const std::string& mat, bool cloth)
{
    p.Box(0, h - 0.045, 0, w, 0.045, d, mat, 0.012);
    // Twelve percent of the shorter side, capped: a table 0.5 deep insets by 0.06, one 0.9 deep by
    // 0.07. The legs and the four apron boards share this line, so the boards run into the legs.
    const double inset = std::min(0.07, std::min(w, d) * 0.12);
    // A low table gets a shallower apron: 0.0675 at h = 0.45, while 0.75 would give 0.1125 and is
    // held to 0.09.
    const double apron = std::min(0.09, h * 0.15);
    p.Box(0, h - 0.045 - apron, -(d / 2 - inset), w - 2 * inset, apron, 0.02, mat, 0.004);
    p.Box(0, h - 0.045 - apron, d / 2 - inset, w - 2 * inset, apron, 0.02, mat, 0.004);
    p.Box(-(w / 2 - inset), h - 0.045 - apron, 0, 0.02, apron, d - 2 * inset, mat, 0.004);
    p.Box(w / 2 - inset, h - 0.045 - apron, 0, 0.02, apron, d - 2 * inset, mat, 0.004);
    // Leg radius is 5% of the shorter side within limits, so 0.6 gives 0.03 and 0.9 gives 0.04
    // instead of 0.045.
    Legs(p, w, d, h - 0.045, std::clamp(std::min(w, d) * 0.05, 0.018, 0.04), inset, mat);
    if (cloth) {
        // A cloth over the top whose hem hangs in folds a hand's width down each side.
        const double drop = std::min(0.3, h * 0.4), t = 0.006;
        // The cloth reaches 0.015 past each edge. The side panels are 0.006 thick and centred
        // 0.012 out, so their outer faces end at the same 0.015, and their height of drop + t
        // brings them level with the cloth's top.
        p.Box(0, h, 0, w + 0.03, t, d + 0.03, "linen", 0.003);
        Json fold = {{"amount", 0.012}, {"frequency", 7}, {"octaves", 2}, {"seed", 5}, {"axes", Json::array({1, 0.2, 1})}};
        // The grid goes in through the returned reference and the noise through shapes.back().
        // Both reach the same panel because nothing is added between the two lines; the same holds
        // for the other three sides.
        p.Box(0, h - drop, -(d / 2 + 0.012), w + 0.03, drop + t, t, "linen", 0)["grid"] = 10;
        p.m.shapes.back()["noise"] = fold;
        p.Box(0, h - drop, d / 2 + 0.012, w + 0.03, drop + t, t, "linen", 0)["grid"] = 10;
        p.m.shapes.back()["noise"] = fold;
        p.Box(-(w / 2 + 0.012), h - drop, 0, t, drop + t, d + 0.03, "linen", 0)["grid"] = 10;
        p.m.shapes.back()["noise"] = fold;
        p.Box(w / 2 + 0.012, h - drop, 0, t, drop + t, d + 0.03, "linen", 0)["grid"] = 10;
        p.m.shapes.back()["noise"] = fold;
    }
}

void Chair(Piece& p, double w, double h, double d, const std::string& mat)
{
    // The seat height is fixed and h is the height of the back, so h has to be well above 0.45. At
    // h = 0.9 the spindles run from 0.45 to 0.78.
    const double seat = 0.45;
    p.Box(0, seat - 0.045, -0.01, w, 0.045, d - 0.03, mat, 0.01);
    const double inset = 0.035, r = 0.02;
    for (int sx : {-1, 1}) {
        // The front legs stop at the underside of the seat, at 0.405.
        p.Turned(sx * (w / 2 - inset), 0, -(d / 2 - inset), seat - 0.045, r, mat);
        // Back legs run on up as the back's posts, ending in a finial.
        p.Turned(sx * (w / 2 - inset), 0, d / 2 - inset, h, r, mat, true);
        // A stretcher joining the front and back leg on this side. It uses the same inset as the
        // legs, so its ends are buried in them.
        p.Tube({{sx * (w / 2 - inset), 0.16, -(d / 2 - inset)}, {sx * (w / 2 - inset), 0.16, d / 2 - inset}}, 0.009, mat, 6);
    }
    // A curved top rail and spindles between it and the seat.
    const double z = d / 2 - inset;
    // The middle point sits 0.02 higher and 0.02 further back than the ends, which gives the rail
    // its bow.
    Json rail = {{"sweep", {{"path", Json::array({V(-(w / 2 - inset), h - 0.09, z), V(0, h - 0.07, z + 0.02), V(w / 2 - inset, h - 0.09, z)})},
                            {"section", "strip"}, {"width", 0.07}, {"thickness", 0.022}, {"up", V(0, 1, 0)}}}};
    p.Add(rail, mat);
    // Three spindles, 20% of the width apart: at w = 0.45 they stand at -0.09, 0 and 0.09. Their
    // tops lean back to follow the rail.
    for (int k = -1; k <= 1; ++k)
        p.Tube({{k * w * 0.2, seat, z}, {k * w * 0.2, (seat + h) / 2, z + 0.008}, {k * w * 0.2, h - 0.12, z + 0.012}}, 0.009, mat, 6);
}

void Sofa(Piece& p, double w, double h, double d, const std::string& mat, const std::string& acc)
{
    // Arms are 0.18 wide, but narrower on an armchair so that room is left to sit: w = 0.8 gives
    // 0.16.
    const double arm = std::min(0.18, w * 0.2);
    p.Box(0, 0.08, 0, w, 0.26, d, mat, 0.04);
    // Anything up to 1.5 wide gets a single cushion. A sofa 2.0 wide gets three, each (2.0 - 0.36)
    // / 3, about 0.547, less a small gap.
    const int cushions = w > 1.5 ? 3 : 1;
    const double cw = (w - 2 * arm) / cushions;
    for (int k = 0; k < cushions; ++k) {
        Json& c = p.Box(-w / 2 + arm + cw * (k + 0.5), 0.32, -0.06, cw - 0.012, 0.13, d - 0.26, acc, 0.05);
        // Seat cushions use seeds 3 + k and back cushions 9 + k. With at most three of each the
        // ranges do not meet, so no two cushions share a seed.
        c["noise"] = {{"amount", 0.008}, {"frequency", 6}, {"seed", 3 + k}};
        Json& b = p.Box(-w / 2 + arm + cw * (k + 0.5), 0.4, d / 2 - 0.16, cw - 0.02, h - 0.45, 0.16, acc, 0.06);
        b["noise"] = {{"amount", 0.01}, {"frequency", 5}, {"seed", 9 + k}};
        b["rotation"] = V(-8, 0, 0);
    }
    // The frame behind the cushions reaches the full height h, while the back cushions stop at h -
    // 0.05.
    p.Box(0, 0.3, d / 2 - 0.07, w, h - 0.3, 0.14, mat, 0.06);
    for (int s : {-1, 1})
        p.Box(s * (w / 2 - arm / 2), 0.08, -0.02, arm, 0.56 - 0.08, d - 0.04, mat, 0.08);
    // Feet 0.08 tall, matching the height at which the base and arms begin. Change one and the
    // other must follow.
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            p.Turned(sx * (w / 2 - 0.06), 0, sz * (d / 2 - 0.06), 0.08, 0.03, "woodDark");
}

void Bed(Piece& p, double w, double h, double d, const std::string& mat, const std::string& acc)
{
    // Head at +z, foot at -z; posts at the corners, a panelled headboard and a lower footboard.
    for (int sx : {-1, 1}) {
        // Post heights are fixed, because h describes the top of the mattress and not the bed's
        // full height.
        p.Turned(sx * (w / 2 - 0.03), 0, d / 2 - 0.03, 1.25, 0.04, mat, true);
        p.Turned(sx * (w / 2 - 0.03), 0, -(d / 2 - 0.03), 0.85, 0.04, mat, true);
        p.Box(sx * (w / 2 - 0.03), 0.18, 0, 0.04, 0.2, d - 0.1, mat, 0.008);
    }
    p.Box(0, 0.35, d / 2 - 0.03, w - 0.1, 0.72, 0.035, mat, 0.01);
    p.Box(0, 0.55, d / 2 - 0.05, w - 0.3, 0.38, 0.02, mat, 0.008);
    p.Box(0, 0.3, -(d / 2 - 0.03), w - 0.1, 0.4, 0.035, mat, 0.01);
    p.Box(0, 0.18, 0, w - 0.1, 0.2, d - 0.1, mat, 0.008);
    // The mattress fills the space from 0.38 up to h, so h must be greater than 0.38 or the box
    // gets no height.
    p.Box(0, 0.38, -0.02, w - 0.1, h - 0.38, d - 0.16, acc, 0.06);
    // A blanket thrown over the lower two thirds, hanging over the sides, and a sunken pillow.
    // Its top a few millimetres over the mattress's: what lies on the bed lies on the blanket.
    Json& blanket = p.Box(0, h - 0.245, -0.2, w - 0.02, 0.25, (d - 0.16) * 0.66, "fabric", 0.04);
    // The blanket box spans h - 0.245 to h + 0.005 and is 0.08 wider than the mattress, so it
    // hangs 0.04 out on each side.
    blanket["grid"] = 4;
    blanket["noise"] = {{"amount", 0.005}, {"frequency", 4}, {"octaves", 2}, {"seed", 7}};
    // Starts 0.02 below the mattress top so that it looks pressed in. On a bed 2.0 long it covers
    // z from 0.53 to 0.87, clear of the blanket, which ends near 0.41.
    Json& pillow = p.Box(0, h - 0.02, d / 2 - 0.3, w * 0.55, 0.13, 0.34, acc, 0.055);
    pillow["noise"] = {{"amount", 0.015}, {"frequency", 6}, {"seed", 4}};
}

void Shelf(Piece& p, double w, double h, double d, const std::string& mat, const std::string& acc, Rng& rng)
{
    const double side = 0.03;
    for (int s : {-1, 1})
        p.Box(s * (w / 2 - side / 2), 0, 0, side, h - 0.04, d, mat, 0.004);
    p.Box(0, h - 0.04, -0.005, w, 0.04, d + 0.01, mat, 0.01);
    p.Box(0, 0, -0.005, w - 0.01, 0.08, d, mat, 0.004);
    p.Box(0, 0.08, d / 2 - 0.008, w - 2 * side, h - 0.12, 0.015, mat, 0);
    // One row for about every 0.45 of height and at least one: h = 2.0 gives 4, and a unit only
    // 0.4 high still gets 1.
    const int rows = std::max(1, static_cast<int>(h / 0.45));
    const double inner = w - 2 * side - 0.01;
    const std::string books[] = {"bookRed", "bookGreen", "bookBlue", "bookBrown", "bookBlack"};
    for (int i = 0; i < rows; ++i) {
        // Rows share the height between the plinth and the top board. With h = 2.0 and 4 rows they
        // start at 0.08, 0.55, 1.02 and 1.49.
        const double y = 0.08 + i * (h - 0.12) / rows;
        // The lowest row stands on the plinth, so it needs no board of its own.
        if (i > 0)
            p.Box(0, y - 0.022, -0.005, w - 2 * side, 0.022, d - 0.02, mat, 0.003);
        // Clear height for a book, with 0.03 taken off for the board above: 0.44 in the same
        // example.
        const double space = (h - 0.12) / rows - 0.03;
        // The left edge of the next book. Every pass either moves it right or leaves the loop, so
        // the row always ends.
        double x = -inner / 2;
        while (x < inner / 2 - 0.03) {
            const double bw = rng.Range(0.025, 0.055);
            if (x + bw > inner / 2)
                break;
            if (rng.Next() < 0.07) { // a gap where a book was taken
                // After a gap the loop test runs again, so a gap that uses up the row ends it
                // without placing another book.
                x += rng.Range(0.05, 0.15);
                continue;
            }
            // Height is held to the clear space and depth to 0.05 less than the unit's, so a
            // shallow or crowded shelf shrinks its books rather than letting them poke through.
            const double bh = std::min(space, rng.Range(0.17, 0.27)), bd = std::min(d - 0.05, rng.Range(0.15, 0.22));
            // The factor is 4.999 and not 5 because Next() can return exactly 1.0; that would give
            // index 5, one past the last colour. The fronts all line up at 0.02 behind the shelf's
            // front edge, whatever the book's depth.
            Json& b = p.Box(x + bw / 2, y, -d / 2 + 0.02 + bd / 2, bw, bh, bd, books[static_cast<size_t>(rng.Next() * 4.999)], 0);
            if (rng.Next() < 0.08) // leaning on its neighbour
                b["rotation"] = V(0, 0, -12);
            // The 0.002 gap keeps the faces of neighbouring books from coinciding.
            x += bw + 0.002;
        }
    }
    (void)acc;
}

// Plinth, body and two cornice boards stack to exactly h: 0.1, then h - 0.2, then 0.05 twice.
void Wardrobe(Piece& p, double w, double h, double d, const std::string& mat)
{
    p.Box(0, 0, 0, w + 0.02, 0.1, d + 0.01, mat, 0.01);
    p.Box(0, 0.1, 0.01, w, h - 0.2, d - 0.02, mat, 0.006);
    p.Box(0, h - 0.1, 0, w + 0.04, 0.05, d + 0.02, mat, 0.01);
    p.Box(0, h - 0.05, -0.005, w + 0.07, 0.05, d + 0.03, mat, 0.015);
    for (int s : {-1, 1}) {
        // Each door is centred on its half and is 0.03 narrower than it. At w = 1.2 the doors sit
        // at -0.3 and 0.3 and are 0.57 wide, which leaves a 0.03 gap in the middle.
        const double cx = s * w / 4;
        p.Box(cx, 0.14, -(d / 2 - 0.005), w / 2 - 0.03, h - 0.28, 0.02, mat, 0.006);
        for (int k = 0; k < 2; ++k)
            p.Box(cx, 0.25 + k * (h - 0.3) * 0.5, -(d / 2 + 0.008), w / 2 - 0.14, (h - 0.3) * 0.5 - 0.16, 0.012, mat, 0.004);
        // Knobs sit beside the centre line, 0.035 in from each door's inner edge.
        p.Knob(s * 0.05, h * 0.5, -(d / 2 + 0.012), 0.014, "brass");
    }
    // A dark strip in the gap between the doors, so that it reads as a deep joint.
    p.Box(0, 0.14, -(d / 2 + 0.004), 0.006, h - 0.28, 0.006, "shadow", 0);
}

void Fridge(Piece& p, double w, double h, double d, const std::string& mat)
{
    p.Box(0, 0.04, 0, w, h - 0.04, d, mat, 0.06);
    p.Box(0, 0, 0, w - 0.1, 0.05, d - 0.1, "shadow", 0.01);
    // The body is one box; this thin strip is what divides it into a lower and an upper door.
    p.Box(0, h * 0.62, -(d / 2 + 0.002), w - 0.06, 0.008, 0.004, "shadow", 0);
    // One handle on either side of the strip: at h = 1.8 the strip is at 1.116 and the handles are
    // centred at 0.54 and 1.404. Each is a bow that leaves the door, rises 0.24 and returns.
    for (double y : {h * 0.3, h * 0.78})
        p.Tube({{w / 2 - 0.08, y - 0.12, -(d / 2 + 0.005)}, {w / 2 - 0.08, y - 0.12, -(d / 2 + 0.035)}, {w / 2 - 0.08, y + 0.12, -(d / 2 + 0.035)},
                 {w / 2 - 0.08, y + 0.12, -(d / 2 + 0.005)}},
               0.01, "metal", 6);
}

void Drawers(Piece& p, double w, double h, double d, const std::string& mat, int count)
{
    p.Box(0, 0.06, 0, w, h - 0.09, d, mat, 0.006);
    p.Box(0, h - 0.03, -0.005, w + 0.03, 0.03, d + 0.02, mat, 0.008);
    // The feet are 0.07 tall and the body starts at 0.06, so they run 0.01 into it and leave no
    // slit.
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            p.Turned(sx * (w / 2 - 0.04), 0, sz * (d / 2 - 0.04), 0.07, 0.025, mat);
    // Divides the front evenly, so count must be at least 1. At h = 0.9 with three drawers each
    // takes about 0.257, of which 0.02 stays open as a gap.
    const double fh = (h - 0.13) / count;
    for (int k = 0; k < count; ++k) {
        const double y = 0.08 + k * fh;
        p.Box(0, y + 0.01, -(d / 2 + 0.006), w - 0.06, fh - 0.02, 0.012, mat, 0.004);
        for (int s : {-1, 1})
            p.Knob(s * w * 0.25, y + fh / 2, -(d / 2 + 0.012), 0.012, "brass");
    }
}

void Crate(Piece& p, double w, double h, double d, const std::string& mat, Rng& rng)
{
    // The core is 0.01 smaller on each side than the crate. The slats' outer faces lie at the full
    // size, so the core shows only through the gaps as a recess.
    p.Box(0, 0, 0, w - 0.02, h - 0.02, d - 0.02, mat, 0.004);
    // Slats across each side and the edges' battens.
    for (int k = 0; k < 3; ++k) {
        const double y = 0.01 + k * (h - 0.02) / 3;
        for (int s : {-1, 1}) {
            Json& a = p.Box(0, y, s * (d / 2 - 0.008), w, (h - 0.02) / 3 - 0.012, 0.016, mat, 0.003);
            // Only the front and back slats are tilted, by up to 1.5 degrees either way, as if
            // nailed on by hand. That takes one draw per slat, six per crate.
            a["rotation"] = V(0, 0, R(rng.Range(-1.5, 1.5)));
            p.Box(s * (w / 2 - 0.008), y, 0, 0.016, (h - 0.02) / 3 - 0.012, d - 0.04, mat, 0.003);
        }
    }
    p.Box(0, h - 0.016, 0, w - 0.03, 0.016, d - 0.03, mat, 0.003);
}

void Counter(Piece& p, double w, double h, double d, const std::string& mat, const std::string& acc)
{
    // The dark base is shifted back by 0.03 and made 0.06 shallower, so it is set back 0.06 at the
    // front and stays flush at the rear.
    p.Box(0, 0, 0.03, w - 0.04, 0.1, d - 0.06, "shadow", 0);
    p.Box(0, 0.1, 0, w, h - 0.14, d, mat, 0.005);
    p.Box(0, h - 0.04, 0, w + 0.02, 0.04, d + 0.02, acc, 0.008);
    // Doors are roughly 0.55 wide or more: w = 1.8 gives 3 doors of 0.6, and a counter 0.5 wide
    // would give 0 but is raised to 1, which also keeps the division below valid.
    const int doors = std::max(1, static_cast<int>(w / 0.55));
    const double dw = w / doors;
    for (int k = 0; k < doors; ++k) {
        const double cx = -w / 2 + dw * (k + 0.5);
        p.Box(cx, 0.14, -(d / 2 + 0.006), dw - 0.03, h - 0.22, 0.012, mat, 0.004);
        p.Knob(cx + dw * 0.35, h - 0.2, -(d / 2 + 0.012), 0.012, "brass");
    }
}

void Fireplace(Piece& p, double w, double h, double d, const std::string& mat)
{
    // Each pillar takes 16% of the width. At w = 1.5 that is 0.24, leaving an opening of 1.02.
    const double pil = w * 0.16;
    for (int s : {-1, 1})
        p.Box(s * (w / 2 - pil / 2), 0, 0, pil, h - 0.1, d, mat, 0.01);
    // The lintel closes the front above 62% of the height and is 0.01 wider than the opening, so
    // its ends are buried in the pillars.
    p.Box(0, h * 0.62, 0, w - 2 * pil + 0.01, h - 0.1 - h * 0.62, d, mat, 0.008);
    p.Box(0, h - 0.1, -0.03, w + 0.12, 0.06, d + 0.08, "woodDark", 0.012);
    p.Box(0, h - 0.04, -0.02, w + 0.06, 0.04, d + 0.04, "woodDark", 0.01);
    // The firebox: soot-black, its back and sides a step inside the opening.
    p.Box(0, 0.02, d / 2 - 0.1, w - 2 * pil, h * 0.6, 0.2, "shadow", 0);
    // The hearth slab reaches 0.33 out in front of the pillars, so the model is deeper than d.
    p.Box(0, 0, -d / 2 - 0.16, w + 0.2, 0.04, 0.34, mat, 0.008);
    // The coals fill three quarters of the opening's width and start 0.03 up, inside the hearth's
    // 0.04 thickness, so no gap shows underneath.
    Json& coals = p.Box(0, 0.03, -d / 2 + 0.1, (w - 2 * pil) * 0.75, 0.07, 0.16, "embers", 0.02);
    coals["noise"] = {{"amount", 0.02}, {"frequency", 12}, {"seed", 3}};
}

void Clock(Piece& p, double w, double h, double d, const std::string& mat, const std::string& acc)
{
    // Base 0.3, waist h - 0.85 and hood 0.5 stack up to h - 0.05, so h must be greater than 0.85
    // for the waist to exist.
    p.Box(0, 0, 0, w, 0.3, d, mat, 0.01);
    p.Box(0, 0.3, 0, w * 0.78, h - 0.3 - 0.55, d * 0.82, mat, 0.006);
    p.Box(0, h - 0.55, 0, w, 0.5, d, mat, 0.012);
    // Centred on the hood's top face, so the lower half is hidden and the upper half forms a dome
    // rising to h + 0.05.
    p.Add({{"ellipsoid", V(w / 2, 0.1, d / 2)}, {"position", V(0, h - 0.05, 0)}, {"segments", 16}, {"rings", 6}}, mat);
    for (int s : {-1, 1})
        p.Turned(s * (w / 2 - 0.03), h - 0.05, -(d / 2 - 0.03), 0.08, 0.02, "brass", true);
    // The dial, its hands at ten to two, and the pendulum's window with the bob.
    const double fy = h - 0.3, fz = -(d / 2 + 0.002), r = w * 0.36;
    // A disc 0.006 thick, turned with its axis towards -z as the knobs are. The hands are placed
    // further forward so that they stay in front of it.
    p.Add({{"lathe", Json::array({Json::array({0, 0}), Json::array({R(r), 0}), Json::array({R(r), 0.006}), Json::array({0, 0.006})})},
           {"segments", 24}, {"position", V(0, fy, fz)}, {"rotation", V(-90, 0, 0)}},
          acc);
    Json& hourHand = p.Box(0, fy, fz - 0.008, 0.01, r * 0.55, 0.004, "shadow", 0);
    hourHand["rotation"] = V(0, 0, 60);
    // The hand turns about its own middle, so its centre is moved to keep the inner end on the
    // dial's centre. Half of 0.55r tilted by 60 degrees is about 0.24r sideways and 0.14r up. This
    // replaces the position Box() gave it.
    hourHand["position"] = V(R(-r * 0.24), R(fy + r * 0.14), R(fz - 0.008));
    Json& minuteHand = p.Box(0, fy, fz - 0.01, 0.007, r * 0.85, 0.004, "shadow", 0);
    minuteHand["rotation"] = V(0, 0, -60);
    // The same sum for the longer hand: half of 0.85r at 60 degrees is about 0.37r and 0.21r. A
    // change to a hand's length or angle needs new offsets.
    minuteHand["position"] = V(R(r * 0.37), R(fy + r * 0.21), R(fz - 0.01));
    // The waist is only 82% as deep as the clock, so its front face is at 0.41 d; the window and
    // the bob are placed from that and not from d / 2.
    p.Box(0, 0.45, -(d * 0.41 + 0.004), w * 0.4, h * 0.3, 0.006, "shadow", 0);
    p.Knob(0, 0.55, -(d * 0.41 + 0.008), 0.035, "brass");
}

void Bathtub(Piece& p, double w, double h, double d, const std::string& mat, const std::string& acc)
{
    p.Box(0, 0.12, 0, w, h - 0.12, d, mat, 0.14);
    // The tub is a solid box. This thin slab rises 0.003 above its top, just enough to show as the
    // inner surface.
    p.Box(0, h - 0.005, 0, w - 0.12, 0.008, d - 0.12, acc, 0.004);
    for (int sx : {-1, 1})
        for (int sz : {-1, 1}) {
            // Centred 0.07 up with a half height of 0.07, so before the tilt it spans the floor to
            // 0.14 and enters the tub's underside at 0.12.
            Json& foot = p.Add({{"ellipsoid", V(0.035, 0.07, 0.035)}, {"position", V(sx * (w / 2 - 0.15), 0.07, sz * (d / 2 - 0.12))},
                                {"segments", 10}, {"rings", 6}},
                               "brass");
            // The signs follow the corner, so each foot tilts in its own diagonal direction.
            foot["rotation"] = V(sz * 20, 0, -sx * 20);
        }
}

void Picture(Piece& p, double w, double h, double d, const std::string& mat, const std::string& acc)
{
    // The frame's width is 12% of the shorter side up to 0.06: a picture 0.4 by 0.3 gets 0.036.
    // The uprights fit between the top and bottom strips, so the corners do not overlap.
    const double f = std::min(0.06, std::min(w, h) * 0.12);
    p.Box(0, 0, 0, w, f, d, mat, 0.008);
    p.Box(0, h - f, 0, w, f, d, mat, 0.008);
    p.Box(-(w / 2 - f / 2), f, 0, f, h - 2 * f, d, mat, 0.008);
    p.Box(w / 2 - f / 2, f, 0, f, h - 2 * f, d, mat, 0.008);
    // The canvas lies between z = 0 and 0.4 d, well behind the frame's front at -d / 2. It is
    // slightly larger than the opening so that no light shows round it.
    p.Box(0, f, d * 0.2, w - 2 * f + 0.004, h - 2 * f + 0.004, d * 0.4, acc, 0);
}

// Round, so only w sets the foot, with a radius of 0.45 w; the pole and hooks have fixed sizes.
void CoatStand(Piece& p, double w, double h, const std::string& mat)
{
    Json prof = Json::array({Json::array({0, 0}), Json::array({R(w * 0.45), 0}), Json::array({R(w * 0.4), 0.04}), Json::array({0.05, 0.08}),
                             Json::array({0.025, 0.2}), Json::array({0.02, R(h - 0.1)}), Json::array({0.035, R(h - 0.05)}),
                             Json::array({0, R(h)})});
    p.Add({{"lathe", prof}, {"segments", 12}}, mat);
    for (int k = 0; k < 4; ++k) {
        // Quarter turns give the four hook directions. Each path begins 0.02 from the axis, which
        // is the pole's radius, so hooks grow from its surface.
        const double a = k * 3.14159265358979 / 2, c = std::cos(a), s = std::sin(a);
        p.Tube({{0.02 * c, h - 0.22, 0.02 * s}, {0.1 * c, h - 0.16, 0.1 * s}, {0.12 * c, h - 0.09, 0.12 * s}}, 0.008, "brass", 6);
    }
}

void Stove(Piece& p, double w, double h, double d, const std::string& mat)
{
    p.Box(0, 0.06, 0, w, h - 0.06, d, mat, 0.02);
    p.Box(0, 0, 0, w - 0.06, 0.06, d - 0.06, "shadow", 0);
    p.Box(0, 0.15, -(d / 2 + 0.006), w - 0.1, h * 0.45, 0.012, mat, 0.01);
    p.Tube({{-w / 2 + 0.1, h * 0.62, -(d / 2 + 0.03)}, {w / 2 - 0.1, h * 0.62, -(d / 2 + 0.03)}}, 0.01, "metal", 6);
    // Four plates at the quarter points. They start at h and rise 0.02 above it, so the cooking
    // surface ends up slightly higher than the size given.
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            p.Add({{"lathe", Json::array({Json::array({0, 0}), Json::array({0.08, 0}), Json::array({0.08, 0.012}), Json::array({0.04, 0.02}),
                                          Json::array({0, 0.02})})},
                   {"segments", 14}, {"position", V(sx * w / 4, h, sz * d / 4)}},
                  "shadow");
}

// The woodwork has a fixed material; the one passed in goes to the mattress alone.
void Crib(Piece& p, double w, double h, double d, const std::string& acc)
{
    const std::string wood = "woodMid";
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            p.Turned(sx * (w / 2 - 0.03), 0, sz * (d / 2 - 0.03), h, 0.028, wood, true);
    for (double y : {0.3, h - 0.05})
        for (int s : {-1, 1}) {
            p.Box(0, y, s * (d / 2 - 0.03), w - 0.06, 0.04, 0.03, wood, 0.006);
            p.Box(s * (w / 2 - 0.03), y, 0, 0.03, 0.04, d - 0.06, wood, 0.006);
        }
    // The number of spaces between bars, not of bars. At w = 1.2 it is 13, so k runs from 1 to 12
    // with a spacing of about 0.088, and both ends are left to the corner posts.
    const int bars = static_cast<int>(w / 0.09);
    for (int k = 1; k < bars; ++k)
        for (int s : {-1, 1})
            p.Tube({{-w / 2 + 0.03 + k * (w - 0.06) / bars, 0.33, s * (d / 2 - 0.03)}, {-w / 2 + 0.03 + k * (w - 0.06) / bars, h - 0.05, s * (d / 2 - 0.03)}},
                   0.01, wood, 6);
    // The mattress starts just inside the lower rail's height of 0.30 to 0.34 and tops out at
    // 0.42.
    Json& m = p.Box(0, 0.32, 0, w - 0.1, 0.1, d - 0.1, acc, 0.04);
    m["noise"] = {{"amount", 0.008}, {"frequency", 5}, {"seed", 6}};
}

void Trunk(Piece& p, double w, double h, double d, const std::string& mat)
{
    p.Box(0, 0, 0, w, h * 0.75, d, mat, 0.01);
    // The lid's profile runs from -w / 2 to w / 2 along the lathe's axis, so the 90 degree turn
    // about z lays it centred along the trunk's width.
    p.Add({{"lathe", Json::array({Json::array({0, R(-w / 2)}), Json::array({R(d / 2), R(-w / 2)}), Json::array({R(d / 2), R(w / 2)}),
                                  Json::array({0, R(w / 2)})})},
           {"segments", 16}, {"arc", 180}, {"radiusScale", Json::array({1, R(h * 0.25 / (d / 2))})}, {"position", V(0, h * 0.75, 0)},
           {"rotation", V(0, 0, 90)}},
          mat);
    // The straps stand 0.003 proud at front and back and 0.004 above the box, so their faces do
    // not coincide with the wood.
    for (double x : {-w / 2 + 0.1, 0.0, w / 2 - 0.1})
        p.Box(x, 0, 0, 0.03, h * 0.75 + 0.004, d + 0.006, "brass", 0.004);
    p.Box(0, h * 0.6, -(d / 2 + 0.006), 0.06, 0.08, 0.012, "brass", 0.004);
}

void Basin(Piece& p, double w, double h, double d, const std::string& mat)
{
    // A pedestal basin with a flat rim wide enough to leave things on, the bowl a dark hollow.
    const double r = std::min(w, d) / 2;
    // The lathe is round with the shorter side as its diameter, then stretched along x. With w =
    // 0.6 and d = 0.45 the radius is 0.225 and the stretch 1.333, giving a half width of 0.3.
    p.Add({{"lathe", Json::array({Json::array({0, 0}), Json::array({0.13, 0}), Json::array({0.09, 0.05}), Json::array({0.07, R(h * 0.6)}),
                                  Json::array({0.12, R(h - 0.15)}), Json::array({R(r), R(h - 0.03)}), Json::array({R(r), R(h)}),
                                  Json::array({0, R(h)})})},
           {"segments", 20}, {"radiusScale", Json::array({R(w / (2 * r)), 1})}},
          mat);
    // The bowl is not cut out: it is a flat dark ellipsoid whose top lies only 0.005 above the
    // rim.
    p.Add({{"ellipsoid", V(w * 0.3, 0.004, d * 0.28)}, {"position", V(0, h + 0.001, -0.03)}, {"segments", 16}, {"rings", 4}}, "shadow");
    // Knob() points its shape towards the front. Clearing the rotation stands it upright again, so
    // it serves as a tap on the rim.
    p.Knob(-0.08, h, d / 2 - 0.05, 0.015, "metal")["rotation"] = V(0, 0, 0);
    p.Knob(0.08, h, d / 2 - 0.05, 0.015, "metal")["rotation"] = V(0, 0, 0);
}

void Toilet(Piece& p, double w, double h, double d, const std::string& mat)
{
    // After the rim at h - 0.02 the profile turns inwards and drops to h - 0.1, which forms a
    // shallow open bowl. The second scale makes the half depth 0.3 d: with w = 0.4 and d = 0.6 it
    // is 0.9, so 0.2 becomes 0.18.
    p.Add({{"lathe", Json::array({Json::array({0, 0}), Json::array({0.12, 0}), Json::array({0.1, 0.2}), Json::array({R(w / 2), R(h - 0.06)}),
                                  Json::array({R(w / 2), R(h - 0.02)}), Json::array({R(w / 2 - 0.05), R(h - 0.02)}),
                                  Json::array({0, R(h - 0.1)})})},
           {"segments", 18}, {"radiusScale", Json::array({1, R(d * 0.6 / w)})}, {"position", V(0, 0, -0.06)}},
          mat);
    // The cistern rises to h + 0.38, so h is the height of the bowl and not of the whole piece.
    p.Box(0, h - 0.02, d / 2 - 0.1, w * 0.95, 0.4, 0.18, mat, 0.02);
}

void MetalShelves(Piece& p, double w, double h, double d, const std::string& mat, Rng& rng)
{
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            p.Box(sx * (w / 2 - 0.015), 0, sz * (d / 2 - 0.015), 0.03, h, 0.03, mat, 0);
    // Shelves start at 0.1 and end with the top one's upper face exactly at h.
    for (int k = 0; k < 3; ++k) {
        const double y = 0.1 + k * (h - 0.12) / 2;
        p.Box(0, y, 0, w, 0.02, d, mat, 0.003);
        if (k == 2)
            continue; // the top shelf holds the key; leave it clear
        // The smallest step, 0.12, is more than two of the largest radii, 0.11, so neighbouring
        // jars cannot run into each other.
        for (double x = -w / 2 + 0.1; x < w / 2 - 0.1; x += rng.Range(0.12, 0.22)) {
            const double r = rng.Range(0.035, 0.055), jh = rng.Range(0.1, 0.2);
            p.Add({{"lathe", Json::array({Json::array({0, 0}), Json::array({R(r), 0}), Json::array({R(r), R(jh * 0.85)}),
                                          Json::array({R(r * 0.6), R(jh * 0.92)}), Json::array({R(r * 0.6), R(jh)}), Json::array({0, R(jh)})})},
                   {"segments", 10}, {"position", V(x, y + 0.02, rng.Range(-d * 0.25, d * 0.25))}},
                  rng.Next() < 0.5 ? "jar" : "tin");
        }
    }
}

// ---- Decor: small things with no collider ----------------------------------------------------

// A three-branched candlestick of brass with candles burnt down unevenly, wax run down them.
void Candles(Piece& p, double h)
{
    Json base = Json::array({Json::array({0, 0}), Json::array({0.06, 0}), Json::array({0.055, 0.015}), Json::array({0.02, 0.03}),
                             Json::array({0.012, R(h * 0.3)}), Json::array({0.022, R(h * 0.34)}), Json::array({0.01, R(h * 0.4)}),
                             Json::array({0.01, R(h * 0.62)}), Json::array({0, R(h * 0.62)})});
    p.Add({{"lathe", base}, {"segments", 12}}, "brass");
    const double arms[3][2] = {{-0.09, 0.0}, {0.0, 0.0}, {0.09, 0.0}};
    const double burnt[3] = {0.12, 0.05, 0.09};
    for (int k = 0; k < 3; ++k) {
        const double x = arms[k][0], top = h * 0.62 + (k == 1 ? 0.04 : 0.0);
        // Side candles need an arm from the stem out to their holder; the middle one stands over
        // the stem itself.
        if (k != 1)
            p.Tube({{0, h * 0.5, 0}, {x * 0.6, h * 0.52, 0}, {x, h * 0.6, 0}, {x, top, 0}}, 0.007, "brass", 6);
        p.Add({{"lathe", Json::array({Json::array({0, 0}), Json::array({0.026, 0}), Json::array({0.022, 0.012}), Json::array({0, 0.012})})},
               {"segments", 10}, {"position", V(x, top, 0)}},
              "brass");
        // The height of wax left on this candle. The profile bulges at 85% of it, where wax has
        // run, and dips 0.006 at the centre of the top.
        const double c = burnt[k];
        Json& candle = p.Add({{"lathe", Json::array({Json::array({0, 0}), Json::array({0.014, 0}), Json::array({0.0135, R(c * 0.7)}),
                                                     Json::array({0.016, R(c * 0.85)}), Json::array({0.012, R(c)}), Json::array({0, R(c - 0.006)})})},
                              {"segments", 10}, {"position", V(x, top + 0.012, 0)}},
                             "wax");
        candle["noise"] = {{"amount", 0.002}, {"frequency", 60}, {"seed", k + 1}};
        // The wick starts 0.002 below the bottom of that dip, so it is rooted in the wax, and ends
        // 0.006 above the candle's edge.
        p.Tube({{x, top + 0.012 + c - 0.008, 0}, {x, top + 0.012 + c + 0.006, 0.001}}, 0.0015, "shadow", 4);
    }
}

// A porcelain doll sitting with its legs out, head a little to one side, in a faded dress; two
// black bead eyes.
void Doll(Piece& p)
{
    Json dress = Json::array({Json::array({0, 0.0}), Json::array({0.07, 0.0}), Json::array({0.075, 0.03}), Json::array({0.05, 0.11}),
                              Json::array({0.035, 0.16}), Json::array({0.04, 0.18}), Json::array({0, 0.19})});
    // The dress is turned round and then flattened to 75% from front to back, so that it looks
    // like a body and not a bell.
    Json& body = p.Add({{"lathe", dress}, {"segments", 14}, {"radiusScale", Json::array({1, 0.75})}}, "dollDress");
    body["noise"] = {{"amount", 0.004}, {"frequency", 30}, {"seed", 2}};
    Json& head = p.Add({{"ellipsoid", V(0.042, 0.048, 0.042)}, {"position", V(0, 0.235, 0)}, {"rotation", V(6, 0, 14)}, {"segments", 14}, {"rings", 8}},
                       "porcelain");
    (void)head;
    for (int s : {-1, 1}) {
        p.Add({{"ellipsoid", V(0.007, 0.007, 0.004)}, {"position", V(s * 0.016 - 0.008, 0.242, -0.038)}, {"segments", 8}, {"rings", 4}}, "shadow");
        // Legs run forward along -z, close to the ground, as the doll sits; the arms below hang
        // from the shoulders at 0.16.
        p.Tube({{s * 0.035, 0.012, -0.01}, {s * 0.04, 0.01, -0.09}, {s * 0.042, 0.012, -0.15}}, 0.012, "porcelain", 6);
        p.Tube({{s * 0.04, 0.16, 0}, {s * 0.07, 0.11, -0.02}, {s * 0.08, 0.06, -0.04}}, 0.01, "porcelain", 6);
    }
    // Hair, dark and matted, down the back of the head.
    Json& hair = p.Add({{"ellipsoid", V(0.046, 0.05, 0.044)}, {"position", V(0, 0.245, 0.006)}, {"rotation", V(6, 0, 14)}, {"segments", 12},
                        {"rings", 6}, {"scale", V(1, 1, 1)}},
                       "hairDark");
    // The hair is a slightly larger shell than the head with the same tilt, set 0.006 further
    // back. Its front reaches z = -0.038 and the head's -0.042, so the face stays uncovered.
    hair["noise"] = {{"amount", 0.006}, {"frequency", 40}, {"seed", 9}};
}

// A vase of flowers long dead: stems bent over, heads dried black.
void DeadFlowers(Piece& p)
{
    Json vase = Json::array({Json::array({0, 0}), Json::array({0.04, 0}), Json::array({0.06, 0.06}), Json::array({0.045, 0.16}),
                             Json::array({0.03, 0.2}), Json::array({0.04, 0.23}), Json::array({0.036, 0.235}), Json::array({0.02, 0.2}),
                             Json::array({0, 0.19})});
    // The profile climbs the outside, crosses the lip at 0.235 and returns inside to 0.19, so the
    // mouth is hollow. The stems start at 0.18, below that inner floor, which hides their ends.
    p.Add({{"lathe", vase}, {"segments", 16}}, "porcelain");
    // The highest point of each stem as x, y, z. The tip then goes 30% further out and 0.05 lower,
    // and the head hangs 0.01 below that: the first stem peaks at 0.38 and its head is at 0.32.
    const double bend[6][3] = {{0.08, 0.38, 0.02}, {-0.07, 0.34, 0.05}, {0.02, 0.42, -0.07}, {-0.03, 0.3, -0.1}, {0.11, 0.27, -0.05}, {-0.1, 0.26, 0.0}};
    for (int k = 0; k < 6; ++k) {
        const double x = bend[k][0], y = bend[k][1], z = bend[k][2];
        p.Tube({{0, 0.18, 0}, {x * 0.4, y * 0.85, z * 0.4}, {x, y, z}, {x * 1.3, y - 0.05, z * 1.3}}, 0.003, "stems", 4);
        Json& head = p.Add({{"ellipsoid", V(0.018, 0.014, 0.018)}, {"position", V(x * 1.3, y - 0.06, z * 1.3)}, {"segments", 8}, {"rings", 5}}, "shadow");
        head["noise"] = {{"amount", 0.006}, {"frequency", 50}, {"seed", k}};
    }
}

// A few books lying on one another, not squared.
void BookStack(Piece& p, Rng& rng)
{
    // One colour per book in this order, so the loop's count must not exceed the array's length.
    const std::string books[] = {"bookRed", "bookGreen", "bookBrown", "bookBlack"};
    double y = 0;
    for (int k = 0; k < 4; ++k) {
        const double t = rng.Range(0.025, 0.05);
        Json& b = p.Box(rng.Range(-0.02, 0.02), y, rng.Range(-0.02, 0.02), rng.Range(0.16, 0.22), t, rng.Range(0.22, 0.28), books[k], 0.002);
        b["rotation"] = V(0, R(rng.Range(-25, 25)), 0);
        // The next book starts on top of this one. Four thicknesses make the stack between 0.1 and
        // 0.2 high.
        y += t;
    }
}

// ---- Lamp fittings --------------------------------------------------------------------------

// A shade as a thin shell (its inside shows from below): a truncated cone `top`..`bottom` radius.
void Shade(Piece& p, double y0, double height, double top, double bottom)
{
    // The profile goes down the outside and back up the inside, 0.006 apart, which gives the shell
    // its thickness. It stops at 40% of the top radius and leaves a hole there.
    Json prof = Json::array({Json::array({R(top * 0.4), R(y0 + height)}), Json::array({R(top), R(y0 + height)}), Json::array({R(bottom), R(y0)}),
                             Json::array({R(bottom - 0.006), R(y0 + 0.004)}), Json::array({R(top - 0.006), R(y0 + height - 0.004)}),
                             Json::array({R(top * 0.4), R(y0 + height - 0.004)})});
    Json& s = p.Add({{"lathe", prof}, {"segments", 16}}, "shade");
    s["noise"] = {{"amount", 0.003}, {"frequency", 20}, {"seed", 1}};
}

} // namespace

// The origin is where the light sits, not the floor: `drop` is the distance up to the ceiling and
// `stand` the distance down to the surface. An unknown style returns an empty model.
FurnitureModel BuildLampModel(const std::string& style, double drop, double stand)
{
    Piece p;
    if (style == "pendant") {
        // The cord ends at 0.2, exactly the top of the shade added below, so a drop of 0.2 or less
        // leaves no cord.
        p.Tube({{0, drop, 0}, {0, 0.2, 0}}, 0.005, "shadow", 4);
        p.Add({{"lathe", Json::array({Json::array({0, R(drop)}), Json::array({0.05, R(drop)}), Json::array({0.05, R(drop - 0.02)}), Json::array({0, R(drop - 0.03)})})},
               {"segments", 12}},
              "brass");
        Shade(p, 0.0, 0.2, 0.06, 0.2);
        p.Add({{"ellipsoid", V(0.035, 0.045, 0.035)}, {"position", V(0, 0.02, 0)}, {"segments", 10}, {"rings", 6}}, "bulb");
    } else if (style == "table" || style == "floor") {
        // The light sits inside the shade; the stand reaches down `stand` metres to its surface.
        Json base = Json::array({Json::array({0, 0}), Json::array({0.1, 0}), Json::array({0.095, 0.02}), Json::array({0.05, 0.04}),
                                 Json::array({0.02, 0.08}), Json::array({0, 0.08})});
        p.Add({{"lathe", base}, {"segments", 16}, {"position", V(0, -stand, 0)}}, "brass");
        Json stem = Json::array({Json::array({0, 0}), Json::array({0.016, 0}), Json::array({0.014, R(stand * 0.4)}), Json::array({0.03, R(stand * 0.46)}),
                                 Json::array({0.014, R(stand * 0.52)}), Json::array({0.012, R(stand - 0.02)}), Json::array({0, R(stand - 0.02)})});
        // The stem begins where the base ends, 0.08 above the surface, and always finishes at 0.06
        // inside the shade. With stand = 0.4 it runs from -0.32 to 0.06.
        p.Add({{"lathe", stem}, {"segments", 10}, {"position", V(0, -stand + 0.08, 0)}}, "brass");
        Shade(p, -0.1, 0.24, 0.09, 0.17);
        p.Add({{"ellipsoid", V(0.03, 0.04, 0.03)}, {"position", V(0, -0.02, 0)}, {"segments", 10}, {"rings", 6}}, "bulb");
    } else if (style == "sconce") {
        p.Box(0, -0.12, 0.0, 0.1, 0.2, 0.02, "brass", 0.008);
        // The plate is at z = 0 and the arm reaches to z = -0.1, where the cup and bulb share the
        // same centre.
        p.Tube({{0, -0.06, -0.01}, {0, -0.04, -0.08}, {0, 0.0, -0.1}}, 0.008, "brass", 6);
        p.Add({{"lathe", Json::array({Json::array({0, 0}), Json::array({0.03, 0}), Json::array({0.02, 0.02}), Json::array({0, 0.02})})}, {"segments", 10},
               {"position", V(0, 0.0, -0.1)}},
              "brass");
        p.Add({{"ellipsoid", V(0.022, 0.04, 0.022)}, {"position", V(0, 0.06, -0.1)}, {"segments", 10}, {"rings", 6}}, "bulb");
    }
    return p.m;
}

// `kind` picks the builder and `style` refines it for wardrobes, decor and boxes. An unknown kind
// or decor style gives an empty model, while an unknown box style falls back to a plain box. Sizes
// are passed on unchecked, so the builders' minimum heights are up to the caller.
FurnitureModel BuildFurnitureModel(const std::string& kind, const std::string& style, double w, double h, double d, const std::string& mat,
                                   const std::string& acc, bool cloth, unsigned seed)
{
    Piece p;
    // Multiplying spreads neighbouring seeds far apart, so pieces numbered in a row do not begin
    // with similar values. The added 7 gives seed 0 a state other than zero.
    Rng rng{seed * 2654435761u + 7u};
    if (kind == "table")
        Table(p, w, h, d, mat, cloth);
    else if (kind == "chair")
        Chair(p, w, h, d, mat);
    else if (kind == "sofa")
        Sofa(p, w, h, d, mat, acc);
    else if (kind == "bed")
        Bed(p, w, h, d, mat, acc);
    else if (kind == "shelf")
        Shelf(p, w, h, d, mat, acc, rng);
    else if (kind == "wardrobe")
        style == "fridge" ? Fridge(p, w, h, d, mat) : Wardrobe(p, w, h, d, mat);
    else if (kind == "counter")
        Counter(p, w, h, d, mat, acc);
    else if (kind == "fireplace")
        Fireplace(p, w, h, d, mat);
    else if (kind == "clock")
        Clock(p, w, h, d, mat, acc);
    else if (kind == "bathtub")
        Bathtub(p, w, h, d, mat, acc);
    else if (kind == "picture")
        Picture(p, w, h, d, mat, acc);
    else if (kind == "cylinder")
        CoatStand(p, w, h, mat);
    else if (kind == "decor") {
        // Decor ignores the width and depth, and only the candles follow h; the others have
        // built-in sizes.
        if (style == "candles")
            Candles(p, h);
        else if (style == "doll")
            Doll(p);
        else if (style == "flowers")
            DeadFlowers(p);
        else if (style == "books")
            BookStack(p, rng);
    }
    else if (kind == "box") {
        // The number of drawers comes from the height: above 0.7 there are three, otherwise two,
        // which suits a bedside table.
        if (style == "drawers")
            Drawers(p, w, h, d, mat, h > 0.7 ? 3 : 2);
        else if (style == "crate")
            Crate(p, w, h, d, mat, rng);
        else if (style == "stove")
            Stove(p, w, h, d, mat);
        else if (style == "crib")
            Crib(p, w, h, d, mat);
        else if (style == "trunk")
            Trunk(p, w, h, d, mat);
        else if (style == "bench")
            Table(p, w, h, d, mat, false);
        else if (style == "basin")
            Basin(p, w, h, d, mat);
        else if (style == "toilet")
            Toilet(p, w, h, d, mat);
        else if (style == "shelves")
            MetalShelves(p, w, h, d, mat, rng);
        else
            p.Box(0, 0, 0, w, h, d, mat, 0.012);
    }
    return p.m;
}

} // namespace LevelGen
