// hh_levelgen: turns the compact house description (rooms as rectangles per floor, doorways,
// stairs, slab openings, extra walls, windows, furniture, lamps and the game's named objects)
// into one template of boxes, lights and empty markers. Deterministic: the same description
// always gives byte-identical output (no clock, no random numbers; numbers rounded to 0.1 mm).
//
//     hh_levelgen [description] [template] [guide] [furniture models]
//         defaults: <source tree>/content/levels/house.json  ->  <source tree>/content/templates/House.json,
//         content/levels/HouseGuide.json and content/models/HouseFurniture.json (then run hh_meshgen)
//
// Units: metres and degrees. Plan coordinates are world x (east) and z (north); heights in the
// description are relative to the floor level of the room named with them. All grouping objects
// sit at the origin, so every child's local position is its world position (the template is meant
// to be placed at the origin), except the children of PlayerSpawnPoints (local to it).
#include "FurnitureModels.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

struct V3 {
    double x = 0, y = 0, z = 0;
};
struct Rect {
    double x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    bool Contains(double x, double z, double eps = 0.01) const { return x >= x0 - eps && x <= x1 + eps && z >= z0 - eps && z <= z1 + eps; }
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

struct Room {
    std::string name;
    int floor = 0;
    Rect r;
    std::string floorMat, wallMat, ceilingMat;
    bool outdoor = false;
    Json children = Json::array(); // furniture, lamps and named objects of the room
};

// A gap in a wall line. alongX: the wall runs along x (the line is z = const).
struct Doorway {
    int floor = 0;
    bool alongX = false;
    double line = 0, lo = 0, hi = 0; // line coordinate and the gap along the wall
    std::string kind;                // "open", "DoorNormal", "Door_Slider", "MainDoor"
    std::string label;               // names the door's group object
    std::string opensInto;           // hinged doors: the room the panel swings into
};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

double R(double v)
{
    const double r = std::round(v * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r; // no "-0.0" in the output
}
Json Vec(const V3& v) { return Json::array({R(v.x), R(v.y), R(v.z)}); }

// ---- Description access -----------------------------------------------------------------------

struct Level {
    Json desc;
    double storey = 3.0;   // floor-to-floor height
    double ceiling = 2.8;  // floor to ceiling
    double slab = 0.2;     // floor build-up under each floor (ceiling skin + boards)
    double ceilingSkin = 0.05;
    double wall = 0.2;     // wall thickness, centred on the room edges
    double doorHeight = 2.1;
    std::vector<std::string> floorNames;
    std::vector<Room> rooms;
    std::vector<Doorway> doorways;
    std::map<std::string, int> counters; // per-prefix numbering of generated names
    // The furniture's model parts for hh_meshgen (content/models/HouseFurniture.json), one per
    // distinct piece: `modelOf` maps a piece's kind, size and materials to its part's name.
    Json modelParts = Json::array();
    std::map<std::string, std::string> modelOf;

    double LevelOf(int floor) const { return storey * floor; }
    Room& RoomNamed(const std::string& name)
    {
        for (Room& r : rooms)
            if (r.name == name)
                return r;
        Fail("unknown room '" + name + "'");
    }
    std::string Next(const std::string& prefix) { return prefix + std::to_string(++counters[prefix]); }
};

double Num(const Json& j, const char* key, double fallback)
{
    if (!j.contains(key))
        return fallback;
    if (!j[key].is_number())
        Fail(std::string("'") + key + "' must be a number in " + j.dump());
    return j[key].get<double>();
}
std::string Str(const Json& j, const char* key, const std::string& fallback = {})
{
    if (!j.contains(key))
        return fallback;
    if (!j[key].is_string())
        Fail(std::string("'") + key + "' must be a string in " + j.dump());
    return j[key].get<std::string>();
}
std::vector<double> Nums(const Json& j, const char* key, size_t n)
{
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != n)
        Fail(std::string("'") + key + "' must be an array of " + std::to_string(n) + " numbers in " + j.dump());
    std::vector<double> out;
    for (const Json& v : j[key]) {
        if (!v.is_number())
            Fail(std::string("'") + key + "' must hold numbers in " + j.dump());
        out.push_back(v.get<double>());
    }
    return out;
}

// ---- Objects ----------------------------------------------------------------------------------

Json Object(const std::string& name, const V3& pos = {}, double yaw = 0)
{
    Json o = Json::object();
    o["name"] = name;
    if (pos.x != 0 || pos.y != 0 || pos.z != 0)
        o["position"] = Vec(pos);
    if (yaw != 0)
        o["rotation"] = Json::array({0, R(yaw), 0});
    return o;
}
void AddComponent(Json& o, Json c) { o["components"].push_back(std::move(c)); }
void AddChild(Json& o, Json c) { o["children"].push_back(std::move(c)); }

Json BoxCollider(const V3& size, const V3& center = {}, bool trigger = false)
{
    Json c = {{"type", "BoxCollider"}, {"m_Size", Vec(size)}};
    if (center.x != 0 || center.y != 0 || center.z != 0)
        c["m_Center"] = Vec(center);
    if (trigger)
        c["m_IsTrigger"] = true;
    return c;
}

// A material of the palette for a box of `size`: "tile" (metres per texture repeat) turns into a
// tiling over the box's largest face, so boards and plaster keep their scale on any box.
Json Material(const Level& lv, const std::string& key, const V3& size)
{
    const Json& pal = lv.desc["materials"];
    if (!pal.contains(key))
        Fail("unknown material '" + key + "'");
    const Json& m = pal[key];
    Json out = Json::object();
    for (const auto& [k, v] : m.items())
        if (k != "tile")
            out[k] = v;
    if (m.contains("tile")) {
        const double tile = m["tile"].get<double>();
        // The face with the smallest extent's normal: u and v follow the primitive's face layout.
        double u = size.x, v = size.z;
        if (size.z <= size.x && size.z <= size.y) { u = size.x; v = size.y; }
        else if (size.x <= size.y && size.x <= size.z) { u = size.z; v = size.y; }
        auto q = [&](double d) { return std::max(0.25, std::round(d / tile * 4.0) / 4.0); };
        out["tiling"] = Json::array({q(u), q(v)});
    }
    return out;
}

Json Renderer(const Level& lv, const std::string& mat, const V3& size)
{
    return {{"type", "MeshRenderer"}, {"m_Materials", Json::array({Material(lv, mat, size)})}};
}

// A palette material for a generated model, whose uvs run in metres: "tile" (metres per repeat)
// becomes the same tiling on both axes.
Json ModelMaterial(const Level& lv, const std::string& key)
{
    const Json& pal = lv.desc["materials"];
    if (!pal.contains(key))
        Fail("unknown material '" + key + "'");
    Json out = Json::object();
    for (const auto& [k, v] : pal[key].items())
        if (k != "tile")
            out[k] = v;
    if (pal[key].contains("tile"))
        out["tiling"] = Json::array({R(1.0 / pal[key]["tile"].get<double>()), R(1.0 / pal[key]["tile"].get<double>())});
    return out;
}

// A scaled primitive with its material; `collide` adds a box collider of the same extent.
Json Shape(const Level& lv, const std::string& name, const char* primitive, const V3& center, const V3& size,
           const std::string& mat, bool collide, const Json& rotation = nullptr)
{
    Json o = Object(name, center);
    if (!rotation.is_null())
        o["rotation"] = rotation;
    const bool cylinder = std::string(primitive) == "Cylinder";
    // Cylinder: 2 m tall, 1 m across; sphere and box: 1 m.
    o["scale"] = Vec({size.x, cylinder ? size.y * 0.5 : size.y, size.z});
    AddComponent(o, {{"type", "MeshFilter"}, {"m_Primitive", primitive}});
    AddComponent(o, Renderer(lv, mat, size));
    if (collide)
        AddComponent(o, BoxCollider({1, cylinder ? 2.0 : 1.0, 1}));
    return o;
}
Json Box(const Level& lv, const std::string& name, const V3& center, const V3& size, const std::string& mat, bool collide)
{
    return Shape(lv, name, "Box", center, size, mat, collide);
}

// ---- Rectangles and intervals -----------------------------------------------------------------

std::vector<Rect> Subtract(const std::vector<Rect>& pieces, const Rect& hole)
{
    std::vector<Rect> out;
    for (const Rect& p : pieces) {
        if (!p.Overlaps(hole)) { out.push_back(p); continue; }
        const Rect h{std::max(p.x0, hole.x0), std::max(p.z0, hole.z0), std::min(p.x1, hole.x1), std::min(p.z1, hole.z1)};
        if (h.z0 > p.z0) out.push_back({p.x0, p.z0, p.x1, h.z0});
        if (h.z1 < p.z1) out.push_back({p.x0, h.z1, p.x1, p.z1});
        if (h.x0 > p.x0) out.push_back({p.x0, h.z0, h.x0, h.z1});
        if (h.x1 < p.x1) out.push_back({h.x1, h.z0, p.x1, h.z1});
    }
    return out;
}

using Spans = std::vector<std::pair<double, double>>;
Spans Cut(const Spans& in, double lo, double hi)
{
    Spans out;
    for (auto [a, b] : in) {
        if (hi <= a || lo >= b) { out.push_back({a, b}); continue; }
        if (lo > a) out.push_back({a, lo});
        if (hi < b) out.push_back({hi, b});
    }
    return out;
}

// ---- Structure --------------------------------------------------------------------------------

std::vector<const Doorway*> DoorwaysOn(const Level& lv, int floor, bool alongX, double line)
{
    std::vector<const Doorway*> out;
    for (const Doorway& d : lv.doorways)
        if (d.floor == floor && d.alongX == alongX && std::abs(d.line - line) < 1e-6)
            out.push_back(&d);
    return out;
}

// Wall pieces along one edge: `spans` along the wall, the box reaching from the line `line` by
// `depth` metres to the side `side` (+1 / -1 on the other axis), between heights y0 and y1.
// Doorway gaps are cut and closed above by a lintel from the door height.
void WallPieces(const Level& lv, Json& group, const std::string& base, int floor, bool alongX, double line, int side,
                Spans spans, double depth, double y0, double y1, const std::string& mat)
{
    const double level = lv.LevelOf(floor);
    const auto gaps = DoorwaysOn(lv, floor, alongX, line);
    const Spans whole = spans;
    for (const Doorway* d : gaps)
        spans = Cut(spans, d->lo, d->hi);
    auto emit = [&](const std::string& name, double a, double b, double ya, double yb) {
        if (b - a < 1e-4 || yb - ya < 1e-4)
            return;
        const double across = line + side * depth * 0.5;
        const V3 c = alongX ? V3{(a + b) * 0.5, (ya + yb) * 0.5, across} : V3{across, (ya + yb) * 0.5, (a + b) * 0.5};
        const V3 s = alongX ? V3{b - a, yb - ya, depth} : V3{depth, yb - ya, b - a};
        group["children"].push_back(Box(lv, name, c, s, mat, true));
    };
    int i = 0;
    for (auto [a, b] : spans)
        emit(base + "_" + std::to_string(++i), a, b, y0, y1);
    // Lintels over the part of each gap that lies on this edge.
    int l = 0;
    for (const Doorway* d : gaps)
        for (auto [a, b] : whole)
            if (std::min(b, d->hi) > std::max(a, d->lo))
                emit(base + "_Lintel" + std::to_string(++l), std::max(a, d->lo), std::min(b, d->hi),
                     std::max(y0, level + lv.doorHeight), y1);
}

// Is the strip just beyond a room edge covered by another indoor room of the same floor?
Spans OutsideSpans(const Level& lv, const Room& room, bool alongX, double line, int outward, double a, double b)
{
    Spans spans{{a, b}};
    for (const Room& o : lv.rooms) {
        if (&o == &room || o.outdoor || o.floor != room.floor)
            continue;
        if (alongX) {
            const double edge = outward < 0 ? o.r.z1 : o.r.z0;
            if (std::abs(edge - line) < 1e-6)
                spans = Cut(spans, o.r.x0, o.r.x1);
        } else {
            const double edge = outward < 0 ? o.r.x1 : o.r.x0;
            if (std::abs(edge - line) < 1e-6)
                spans = Cut(spans, o.r.z0, o.r.z1);
        }
    }
    return spans;
}

// Does another room's outer edge carry the same skin on past `at`? Then the skins meet end to
// end there instead of overlapping (coplanar overlaps flicker).
bool ContinuesAlong(const Level& lv, const Room& room, bool alongX, double line, int outward, double at)
{
    for (const Room& o : lv.rooms) {
        if (&o == &room || o.outdoor || o.floor != room.floor)
            continue;
        const double edge = alongX ? (outward < 0 ? o.r.z0 : o.r.z1) : (outward < 0 ? o.r.x0 : o.r.x1);
        const double a = alongX ? o.r.x0 : o.r.z0, b = alongX ? o.r.x1 : o.r.z1;
        if (std::abs(edge - line) < 1e-6 && (std::abs(a - at) < 1e-6 || std::abs(b - at) < 1e-6))
            return true;
    }
    return false;
}

void BuildRoomShell(Level& lv, const Room& room, Json& group, const std::vector<Rect>& floorHoles, const std::vector<Rect>& ceilingHoles)
{
    const double level = lv.LevelOf(room.floor);
    const double boards = lv.slab - lv.ceilingSkin;
    // Floor: boards under this floor; the ground floor's slab is the full build-up.
    const double floorThick = room.floor == 0 ? lv.slab : boards;
    std::vector<Rect> floors{room.r};
    for (const Rect& h : floorHoles)
        floors = Subtract(floors, h);
    int i = 0;
    for (const Rect& f : floors)
        group["children"].push_back(Box(lv, "Floor_" + room.name + (floors.size() > 1 ? "_" + std::to_string(++i) : ""),
                                        {(f.x0 + f.x1) * 0.5, level - floorThick * 0.5, (f.z0 + f.z1) * 0.5},
                                        {f.x1 - f.x0, floorThick, f.z1 - f.z0}, room.floorMat, true));
    if (room.outdoor)
        return;

    std::vector<Rect> ceilings{room.r};
    for (const Rect& h : ceilingHoles)
        ceilings = Subtract(ceilings, h);
    i = 0;
    for (const Rect& c : ceilings)
        group["children"].push_back(Box(lv, "Ceiling_" + room.name + (ceilings.size() > 1 ? "_" + std::to_string(++i) : ""),
                                        {(c.x0 + c.x1) * 0.5, level + lv.ceiling + lv.ceilingSkin * 0.5, (c.z0 + c.z1) * 0.5},
                                        {c.x1 - c.x0, lv.ceilingSkin, c.z1 - c.z0}, room.ceilingMat, true));

    // Inner half walls (this room's side of each edge); the x-running ones cover the corners.
    const double half = lv.wall * 0.5, y0 = level, y1 = level + lv.ceiling;
    const Rect& r = room.r;
    WallPieces(lv, group, "Wall_" + room.name + "_S", room.floor, true, r.z0, +1, {{r.x0, r.x1}}, half, y0, y1, room.wallMat);
    WallPieces(lv, group, "Wall_" + room.name + "_N", room.floor, true, r.z1, -1, {{r.x0, r.x1}}, half, y0, y1, room.wallMat);
    WallPieces(lv, group, "Wall_" + room.name + "_W", room.floor, false, r.x0, +1, {{r.z0 + half, r.z1 - half}}, half, y0, y1, room.wallMat);
    WallPieces(lv, group, "Wall_" + room.name + "_E", room.floor, false, r.x1, -1, {{r.z0 + half, r.z1 - half}}, half, y0, y1, room.wallMat);

    // Outer skin where nothing lies beyond: full storey height plus the slab below, so the
    // building reads closed from outside; lengthened at the ends to close the corners.
    const std::string skin = Str(lv.desc, "exteriorMaterial", room.wallMat);
    const double sy0 = level - (room.floor == 0 ? lv.slab : 0.0), sy1 = level + lv.storey;
    struct Edge { const char* tag; bool alongX; double line; int out; double a, b; };
    const Edge edges[] = {{"S", true, r.z0, -1, r.x0, r.x1}, {"N", true, r.z1, +1, r.x0, r.x1},
                          {"W", false, r.x0, -1, r.z0, r.z1}, {"E", false, r.x1, +1, r.z0, r.z1}};
    for (const Edge& e : edges) {
        Spans outside = OutsideSpans(lv, room, e.alongX, e.line, e.out, e.a, e.b);
        if (outside.empty())
            continue;
        for (auto& [a, b] : outside) {
            if (std::abs(a - e.a) < 1e-6 && !ContinuesAlong(lv, room, e.alongX, e.line, e.out, a)) a -= half;
            if (std::abs(b - e.b) < 1e-6 && !ContinuesAlong(lv, room, e.alongX, e.line, e.out, b)) b += half;
        }
        WallPieces(lv, group, std::string("Skin_") + room.name + "_" + e.tag, room.floor, e.alongX, e.line, e.out, outside, half,
                   sy0, sy1, skin);
    }
}

void ParseDoorways(Level& lv)
{
    for (const Json& d : lv.desc["doorways"]) {
        Doorway w;
        w.floor = static_cast<int>(Num(d, "floor", 0));
        const auto at = Nums(d, "at", 2);
        const double width = Num(d, "width", 1.1);
        if (width < 1.0 - 1e-6 || width > 1.2 + 1e-6)
            Fail("doorway width must be 1.0..1.2 m in " + d.dump());
        w.kind = Str(d, "door", "open");
        w.label = Str(d, "label", "");
        w.opensInto = Str(d, "opensInto", "");
        if ((w.kind == "DoorNormal" || w.kind == "MainDoor") && w.opensInto.empty())
            Fail("a hinged door needs \"opensInto\" (the room it swings into): " + d.dump());
        // Which room edge holds the point decides the wall's direction.
        int onZLine = 0, onXLine = 0;
        for (const Room& r : lv.rooms) {
            if (r.floor != w.floor || r.outdoor)
                continue;
            if ((std::abs(at[1] - r.r.z0) < 1e-6 || std::abs(at[1] - r.r.z1) < 1e-6) && at[0] > r.r.x0 && at[0] < r.r.x1)
                ++onZLine;
            if ((std::abs(at[0] - r.r.x0) < 1e-6 || std::abs(at[0] - r.r.x1) < 1e-6) && at[1] > r.r.z0 && at[1] < r.r.z1)
                ++onXLine;
        }
        if ((onZLine > 0) == (onXLine > 0))
            Fail("doorway must lie on exactly one room edge: " + d.dump());
        w.alongX = onZLine > 0;
        w.line = w.alongX ? at[1] : at[0];
        const double c = w.alongX ? at[0] : at[1];
        w.lo = c - width * 0.5;
        w.hi = c + width * 0.5;
        lv.doorways.push_back(w);
    }
}

// ---- Doors ------------------------------------------------------------------------------------

// A sound record of one clip: volume 0.8..1, pitch pitchLo..pitchHi.
Json Sound(const std::string& clip, double pitchLo = 0.95, double pitchHi = 1.05)
{
    return {{"m_Clips", Json::array({clip})}, {"m_VolumeRange", Json::array({0.8, 1.0})}, {"m_PitchRange", Json::array({R(pitchLo), R(pitchHi)})}};
}

// Degrees a hinged door turns about its hinge's up axis to open into the room `opensInto`: the
// panel, along the hinge's local +x, ends up pointing into that room along the wall's normal.
// A yaw of +a turns local +x towards world -z (left-handed, y up).
double SwingAngle(const Level& lv, const Doorway& d)
{
    const auto it = std::find_if(lv.rooms.begin(), lv.rooms.end(), [&](const Room& r) { return r.name == d.opensInto; });
    if (it == lv.rooms.end())
        Fail("door opens into unknown room '" + d.opensInto + "'");
    const Room& room = *it;
    if (room.floor != d.floor)
        Fail("door at " + std::to_string(d.line) + " opens into '" + d.opensInto + "' on another floor");
    const double a = d.alongX ? room.r.z0 : room.r.x0, b = d.alongX ? room.r.z1 : room.r.x1;
    const bool beyond = std::abs(a - d.line) < 1e-6; // the room starts at the wall line (+z or +x side)
    if (!beyond && std::abs(b - d.line) > 1e-6)
        Fail("door opens into '" + d.opensInto + "', which does not touch its wall line");
    // Along x (rest yaw 0): +z needs a turn of -90, -z of +90. Along z (rest yaw -90): +x needs +90.
    if (d.alongX)
        return beyond ? -90 : 90;
    return beyond ? 90 : -90;
}

// A hinged door: the object named `name` sits on the hinge (the gap's low end, on the wall line),
// its local +x runs across the gap and +z is the wall's normal (+x or +z in the world). It owns
// the box collider the interaction ray names and the obstacle that carves the closed doorway;
// the panel and knob are mesh-only children, so turning the hinge swings all of it.
Json HingedDoor(const Level& lv, const Doorway& d, const std::string& name, const std::string& mat)
{
    const double level = lv.LevelOf(d.floor), w = d.hi - d.lo, h = lv.doorHeight - 0.02;
    const V3 hinge = d.alongX ? V3{d.lo, level, d.line} : V3{d.line, level, d.lo};
    Json o = Object(name, hinge, d.alongX ? 0 : -90);
    AddComponent(o, BoxCollider({w - 0.02, h, 0.05}, {w * 0.5, h * 0.5, 0}));
    AddComponent(o, {{"type", "NavMeshObstacle"}, {"m_Shape", "Box"}, {"m_Size", Vec({w, lv.doorHeight, 0.4})},
                     {"m_Center", Vec({w * 0.5, lv.doorHeight * 0.5, 0})}, {"m_Carve", true}});
    AddChild(o, Box(lv, "Panel", {w * 0.5, h * 0.5, 0}, {w - 0.02, h, 0.05}, mat, false));
    for (int s : {-1, 1})
        AddChild(o, Shape(lv, s < 0 ? "KnobBack" : "KnobFront", "Sphere", {w - 0.1, 1.0, s * 0.045}, {0.06, 0.06, 0.06}, "brass", false));
    Json script = {{"type", name}, {"openAngle", SwingAngle(lv, d)}};
    if (name == "DoorNormal")
        script["closeSound"] = Sound("Audio/door_close.wav");
    script["openSound"] = Sound("Audio/door_open.wav");
    script["lockedSound"] = Sound("Audio/door_locked.wav");
    AddComponent(o, std::move(script));
    return o;
}

// The access-card door: a panel on the wall line at the gap's centre that slides along its local
// x into the wall. Collider and obstacle on the object itself (its animator goes there too), so
// the carved hole travels with the panel.
Json SlidingDoor(const Level& lv, const Doorway& d)
{
    const double level = lv.LevelOf(d.floor), w = d.hi - d.lo, h = lv.doorHeight - 0.02;
    const double c = (d.lo + d.hi) * 0.5;
    const V3 pos = d.alongX ? V3{c, level, d.line} : V3{d.line, level, c};
    Json o = Object("Door_Slider", pos, d.alongX ? 0 : -90);
    AddComponent(o, BoxCollider({w, h, 0.06}, {0, h * 0.5, 0}));
    AddComponent(o, {{"type", "NavMeshObstacle"}, {"m_Shape", "Box"}, {"m_Size", Vec({w, lv.doorHeight, 0.4})},
                     {"m_Center", Vec({0, lv.doorHeight * 0.5, 0})}, {"m_Carve", true}});
    AddChild(o, Box(lv, "Panel", {0, h * 0.5, 0}, {w, h, 0.06}, "doorMetal", false));
    AddChild(o, Box(lv, "Reader", {w * 0.5 - 0.12, 1.2, -0.04}, {0.08, 0.12, 0.02}, "cardReader", false));
    AddComponent(o, {{"type", "DoorSlider"}, {"openOffset", Vec({w, 0, 0})}, {"openTime", 1.0},
                     {"openSound", Sound("Audio/door_open.wav", 0.85, 1.3)}, {"closeSound", Sound("Audio/door_close.wav", 0.85, 1.3)},
                     {"lockedSound", Sound("Audio/door_locked.wav")}});
    return o;
}

Json BuildDoors(Level& lv)
{
    Json doors = Object("Doors");
    for (const Doorway& d : lv.doorways) {
        if (d.kind == "open")
            continue;
        if (d.kind == "DoorNormal")
            AddChild(doors, HingedDoor(lv, d, "DoorNormal", "doorWood"));
        else if (d.kind == "MainDoor")
            AddChild(doors, HingedDoor(lv, d, "MainDoor", "doorMain"));
        else if (d.kind == "Door_Slider")
            AddChild(doors, SlidingDoor(lv, d));
        else
            Fail("unknown door kind '" + d.kind + "'");
    }
    return doors;
}

// ---- Furniture --------------------------------------------------------------------------------

// A looping 3D bed that plays from the start (the hall clock, wind at a window).
Json AmbientLoop(const std::string& clip, double volume, double minDistance, double maxDistance)
{
    return {{"type", "AudioSource"}, {"m_Clip", clip}, {"m_Loop", true}, {"m_PlayOnAwake", true}, {"m_Volume", R(volume)},
            {"m_SpatialBlend", 1.0}, {"m_MinDistance", R(minDistance)}, {"m_MaxDistance", R(maxDistance)}, {"m_RolloffMode", "Linear"}};
}

// Gives a piece its generated look: the boxes that collide stay where they are with their
// renderer switched off (colliders, surfaces and the navigation mesh are unchanged), the boxes that
// were only looks go, and a "Model" child draws the piece's part of models/HouseFurniture.mesh.
// Identical pieces (kind, style, size, materials) share one part.
void DressWithModel(Level& lv, Json& o, const Json& f, const Room& room, const std::string& kind, double w, double h, double d,
                    const std::string& mat, const std::string& acc)
{
    const std::string style = Str(f, "style", "");
    const bool cloth = f.value("cloth", false);
    const std::string key = kind + "|" + style + "|" + Json::array({R(w), R(h), R(d)}).dump() + "|" + mat + "|" + acc + (cloth ? "|cloth" : "");
    const std::string name = room.name + "." + Str(f, "name", kind);
    uint32_t seed = 2166136261u; // FNV-1a of the key: the same pieces vary the same way everywhere
    for (unsigned char c : key)
        seed = (seed ^ c) * 16777619u;
    const LevelGen::FurnitureModel model = LevelGen::BuildFurnitureModel(kind, style, w, h, d, mat, acc, cloth, seed & 0xffffu);
    if (model.shapes.empty())
        return;
    auto found = lv.modelOf.find(key);
    if (found == lv.modelOf.end()) {
        found = lv.modelOf.emplace(key, name).first;
        lv.modelParts.push_back({{"name", name}, {"shapes", model.shapes}});
    }
    Json kept = Json::array();
    for (Json& c : o["children"]) {
        bool collides = false;
        for (Json& comp : c["components"])
            collides = collides || comp["type"] == "BoxCollider";
        if (!collides)
            continue;
        for (Json& comp : c["components"])
            if (comp["type"] == "MeshRenderer")
                comp["enabled"] = false;
        kept.push_back(std::move(c));
    }
    o["children"] = std::move(kept);
    Json mats = Json::array();
    for (const std::string& m : model.materials)
        mats.push_back(ModelMaterial(lv, m));
    Json look = Object("Model");
    AddComponent(look, {{"type", "MeshFilter"}, {"m_Mesh", "models/HouseFurniture.mesh"}, {"m_MeshPart", found->second}});
    AddComponent(look, {{"type", "MeshRenderer"}, {"m_Materials", std::move(mats)}});
    AddChild(o, std::move(look));
}

// Furniture faces its local -z (the side one uses); parts are placed from the floor up.
Json Furniture(Level& lv, const Json& f, const Room& room)
{
    const std::string kind = Str(f, "kind");
    const auto at = Nums(f, "at", 2);
    if (!room.r.Contains(at[0], at[1]))
        Fail("furniture outside its room: " + f.dump());
    const auto sz = Nums(f, "size", 3);
    const double w = sz[0], h = sz[1], d = sz[2];
    const std::string mat = Str(f, "material", "woodDark"), acc = Str(f, "accent", mat);
    const double level = lv.LevelOf(room.floor);
    Json o = Object(Str(f, "name", kind), {at[0], level + Num(f, "elevation", 0), at[1]}, Num(f, "yaw", 0));
    auto part = [&](const std::string& n, V3 c, V3 s, const std::string& m, bool collide = true) {
        AddChild(o, Box(lv, n, c, s, m, collide));
    };
    if (kind == "box") {
        part("Body", {0, h / 2, 0}, {w, h, d}, mat);
    } else if (kind == "cylinder") {
        AddChild(o, Shape(lv, "Body", "Cylinder", {0, h / 2, 0}, {w, h, d}, mat, true));
    } else if (kind == "rug") {
        part("Body", {0, 0.005, 0}, {w, 0.01, d}, mat, false);
    } else if (kind == "table") {
        part("Top", {0, h - 0.025, 0}, {w, 0.05, d}, mat);
        for (int sx : {-1, 1})
            for (int sz2 : {-1, 1})
                part(std::string("Leg") + (sx < 0 ? "L" : "R") + (sz2 < 0 ? "F" : "B"), {sx * (w / 2 - 0.05), (h - 0.05) / 2, sz2 * (d / 2 - 0.05)},
                     {0.06, h - 0.05, 0.06}, mat);
    } else if (kind == "chair") {
        part("Seat", {0, 0.45, -0.02}, {w, 0.05, d - 0.05}, mat);
        part("Back", {0, (0.475 + h) / 2, d / 2 - 0.025}, {w, h - 0.475, 0.05}, mat);
        for (int s : {-1, 1})
            part(s < 0 ? "SideL" : "SideR", {s * (w / 2 - 0.02), 0.21, 0}, {0.04, 0.42, d - 0.06}, mat);
    } else if (kind == "sofa") {
        part("Seat", {0, 0.22, -0.05}, {w - 0.36, 0.44, d - 0.1}, mat);
        part("Back", {0, h / 2, d / 2 - 0.1}, {w, h, 0.2}, mat);
        for (int s : {-1, 1})
            part(s < 0 ? "ArmL" : "ArmR", {s * (w / 2 - 0.09), 0.31, -0.05}, {0.18, 0.62, d - 0.1}, mat);
        part("Cushion", {0, 0.47, -0.08}, {w - 0.4, 0.06, d - 0.3}, acc, false);
    } else if (kind == "bed") {
        part("Frame", {0, 0.2, 0}, {w, 0.4, d}, mat);
        part("Mattress", {0, (0.4 + h) / 2, -0.03}, {w - 0.06, h - 0.4, d - 0.12}, acc);
        part("Pillow", {0, h + 0.05, d / 2 - 0.3}, {w - 0.5, 0.1, 0.35}, acc, false);
        part("Headboard", {0, 0.55, d / 2 - 0.03}, {w + 0.04, 1.1, 0.06}, mat);
    } else if (kind == "shelf") {
        part("Body", {0, h / 2, 0}, {w, h, d}, mat);
        const int rows = std::max(1, static_cast<int>(h / 0.45));
        for (int i = 0; i < rows; ++i)
            part("Books" + std::to_string(i + 1), {0, 0.25 + i * (h - 0.3) / rows, -d / 2 - 0.006}, {w - 0.12, 0.26, 0.012}, acc, false);
    } else if (kind == "wardrobe") {
        part("Body", {0, h / 2, 0}, {w, h, d}, mat);
        part("Seam", {0, h / 2, -d / 2 - 0.004}, {0.015, h - 0.12, 0.008}, "shadow", false);
        for (int s : {-1, 1})
            part(s < 0 ? "HandleL" : "HandleR", {s * 0.07, h * 0.52, -d / 2 - 0.02}, {0.025, 0.18, 0.03}, "brass", false);
    } else if (kind == "counter") {
        part("Body", {0, (h - 0.04) / 2, 0}, {w, h - 0.04, d}, mat);
        part("Top", {0, h - 0.02, 0}, {w + 0.02, 0.04, d + 0.02}, acc);
    } else if (kind == "fireplace") {
        part("Surround", {0, h / 2, 0}, {w, h, d}, mat);
        part("Opening", {0, h * 0.3, -d / 2 - 0.004}, {w * 0.55, h * 0.5, 0.008}, "shadow", false);
        part("Embers", {0, 0.1, -d / 2 - 0.012}, {w * 0.45, 0.08, 0.01}, "embers", false);
    } else if (kind == "clock") {
        part("Body", {0, h / 2, 0}, {w, h, d}, mat);
        part("Face", {0, h - 0.35, -d / 2 - 0.006}, {w - 0.12, w - 0.12, 0.012}, acc, false);
        AddComponent(o, AmbientLoop("Audio/clock_tick.wav", 0.5, 1.0, 9.0));
    } else if (kind == "bathtub") {
        part("Body", {0, h / 2, 0}, {w, h, d}, mat);
        part("Inside", {0, h + 0.002, 0}, {w - 0.12, 0.004, d - 0.12}, acc, false);
    } else if (kind == "decor") {
        // Small things on surfaces, looks only: the model alone, no collider.
    } else if (kind == "picture") {
        part("Frame", {0, h / 2, 0}, {w, h, d}, mat, false);
        part("Canvas", {0, h / 2, -d / 2 - 0.002}, {w - 0.1, h - 0.1, 0.004}, acc, false);
    } else {
        Fail("unknown furniture kind '" + kind + "'");
    }
    DressWithModel(lv, o, f, room, kind, w, h, d, mat, acc);
    return o;
}

// Cobwebs strung across upper corners of an indoor room: `perRoom` of its four corners (which
// ones turns from room to room), each a quad reaching `reach` metres along both walls and hanging
// `drop` metres from the ceiling. Looks only: no collider. A room's webs are one renderer of placed
// quads: blended, they are drawn on their own and sorted, so one draw serves the whole room.
void Cobwebs(Level& lv, Room& room, int index, const Json& c)
{
    const double reach = Num(c, "reach", 0.45), drop = Num(c, "drop", 0.55);
    const int perRoom = static_cast<int>(Num(c, "perRoom", 2));
    const double in = lv.wall / 2;
    const double xs[4] = {room.r.x0 + in, room.r.x1 - in, room.r.x1 - in, room.r.x0 + in};
    const double zs[4] = {room.r.z0 + in, room.r.z0 + in, room.r.z1 - in, room.r.z1 - in};
    const double dx[4] = {1, -1, -1, 1}, dz[4] = {1, 1, -1, -1};
    const V3 size{reach * 1.4142, drop, 1};
    Json parts = Json::array();
    V3 first{};
    for (int k = 0; k < perRoom && k < 4; ++k) {
        const int corner = (index + k * 2 + k / 2) % 4;
        const V3 at{xs[corner] + dx[corner] * reach / 2, lv.LevelOf(room.floor) + lv.ceiling - drop / 2, zs[corner] + dz[corner] * reach / 2};
        if (k == 0)
            first = at;
        parts.push_back({{"Primitive", "Quad"},
                         {"Position", Vec(V3{at.x - first.x, at.y - first.y, at.z - first.z})},
                         {"Rotation", Json::array({0, R(std::atan2(-dx[corner], -dz[corner]) * 180 / 3.14159265358979), 0})},
                         {"Scale", Vec(size)}});
    }
    if (parts.empty())
        return;
    Json webs = Object("Cobwebs", first);
    AddComponent(webs, {{"type", "MeshFilter"}, {"m_Parts", parts}});
    AddComponent(webs, Renderer(lv, "cobweb", size));
    room.children.push_back(std::move(webs));
}

// ---- Lamps ------------------------------------------------------------------------------------

// Warm point lights, low and short: each lamp lights its corner and leaves the house dark
// between them. The light sits on the lamp's root (the bulb); the fitting hangs off it.
Json Lamp(Level& lv, const Json& l, const Room& room)
{
    const std::string style = Str(l, "style", "pendant");
    const auto at = Nums(l, "at", 3);
    if (!room.r.Contains(at[0], at[2]))
        Fail("lamp outside its room: " + l.dump());
    const double level = lv.LevelOf(room.floor);
    Json light = {{"type", "Light"}, {"m_Type", "Point"}, {"m_Color", l.value("color", Json::array({1.0, 0.72, 0.42}))},
                  {"m_Intensity", R(Num(l, "intensity", 1.2))}, {"m_Range", R(Num(l, "range", 4.0))}};
    // "shadows": true marks one of the lamps a room's shadows are cast from (the renderer
    // picks among the marked lamps around the eye).
    if (l.contains("shadows") && !l["shadows"].is_boolean())
        Fail("lamp shadows must be true or false: " + l.dump());
    double y = level + at[1];
    if (style == "table") y += 0.42;
    if (style == "floor") y += 1.5;
    if (l.value("shadows", false))
        light["m_Shadows"] = true;
    // Every lamp lights only its room (and a marked one casts while the eye is in it): the room's
    // box between its wall lines, from the light.
    light["m_ShadowRoomCenter"] = Vec({(room.r.x0 + room.r.x1) / 2 - at[0], level + lv.ceiling / 2 - y, (room.r.z0 + room.r.z1) / 2 - at[2]});
    light["m_ShadowRoomSize"] = Vec({room.r.x1 - room.r.x0, lv.storey, room.r.z1 - room.r.z0});
    Json o = Object(lv.Next("Lamp_" + room.name + "_"), {at[0], y, at[2]});
    AddComponent(o, light);
    // "flicker": "always" (a failing circuit) or "figure" (only while the staged figure is near).
    const std::string flicker = Str(l, "flicker", "");
    const double intensity = Num(l, "intensity", 1.2);
    if (flicker == "always")
        AddComponent(o, {{"type", "QT_LightBlink"}, {"MinTime", 0.03}, {"MaxTime", 0.3}, {"MinIntensity", R(intensity * 0.15)}, {"MaxIntensity", R(intensity * 1.1)}});
    else if (flicker == "figure")
        AddComponent(o, {{"type", "QT_LightBlinkTrigger"}, {"MinTime", 0.02}, {"MaxTime", 0.12}, {"MinIntensity", 0.0}, {"MaxIntensity", R(intensity * 1.8)}});
    else if (!flicker.empty())
        Fail("lamp flicker must be \"always\" or \"figure\": " + l.dump());
    auto part = [&](const std::string& n, const char* prim, V3 c, V3 s, const std::string& m) {
        AddChild(o, Shape(lv, n, prim, c, s, m, false));
    };
    const double drop = level + lv.ceiling - y, stand = style == "table" ? 0.42 : 1.5;
    const LevelGen::FurnitureModel fitting = LevelGen::BuildLampModel(style, drop, stand);
    if (!fitting.shapes.empty()) {
        const std::string key = "Lamp." + style + (style == "pendant" ? "." + Json(R(drop)).dump() : style == "sconce" ? "" : "." + Json(R(stand)).dump());
        if (!lv.modelOf.count(key)) {
            lv.modelOf.emplace(key, key);
            lv.modelParts.push_back({{"name", key}, {"shapes", fitting.shapes}});
        }
        Json mats = Json::array();
        for (const std::string& m : fitting.materials)
            mats.push_back(ModelMaterial(lv, m));
        Json look = Object("Model");
        AddComponent(look, {{"type", "MeshFilter"}, {"m_Mesh", "models/HouseFurniture.mesh"}, {"m_MeshPart", key}});
        AddComponent(look, {{"type", "MeshRenderer"}, {"m_Materials", std::move(mats)}});
        AddChild(o, std::move(look));
    } else if (style == "bare") {
        part("Cord", "Box", {0, drop / 2, 0}, {0.012, std::max(drop, 0.01), 0.012}, "shadow");
        part("Bulb", "Sphere", {0, 0, 0}, {0.07, 0.1, 0.07}, "bulbCold");
    } else if (style != "none") {
        Fail("unknown lamp style '" + style + "'");
    }
    return o;
}

// ---- Named game objects -----------------------------------------------------------------------

// Small pickups: the object named for the interaction ray owns a solid collider (the ray also
// finds it when queries skip triggers), the mesh parts are its children.
Json Pickup(Level& lv, const std::string& type, const V3& pos, double yaw)
{
    Json o = Object(type, pos, yaw);
    if (type == "DoorKey") {
        AddComponent(o, BoxCollider({0.16, 0.04, 0.06}, {0, 0.02, 0}));
        AddChild(o, Shape(lv, "Bow", "Cylinder", {-0.05, 0.006, 0}, {0.05, 0.012, 0.05}, "brass", false));
        AddChild(o, Box(lv, "Shaft", {0.03, 0.006, 0}, {0.1, 0.012, 0.014}, "brass", false));
        AddChild(o, Box(lv, "Bit", {0.07, 0.006, 0.015}, {0.02, 0.012, 0.02}, "brass", false));
    } else if (type == "SpecialKey") {
        AddComponent(o, BoxCollider({0.14, 0.14, 0.14}, {0, 0.07, 0}));
        AddChild(o, Shape(lv, "Gem", "Box", {0, 0.07, 0}, {0.08, 0.08, 0.08}, "gem", false, Json::array({45, 0, 45})));
    } else if (type == "AccessCard") {
        AddComponent(o, BoxCollider({0.1, 0.02, 0.07}, {0, 0.01, 0}));
        AddChild(o, Box(lv, "Card", {0, 0.003, 0}, {0.086, 0.004, 0.054}, "card", false));
        AddChild(o, Box(lv, "Stripe", {0, 0.0055, 0.012}, {0.086, 0.001, 0.012}, "shadow", false));
    } else {
        Fail("unknown pickup '" + type + "'");
    }
    AddComponent(o, {{"type", "KeyPickup"}, {"pickupSound", Sound(type == "AccessCard" ? "Audio/item_pickup.wav" : "Audio/key_pickup.wav")}});
    return o;
}

// A chest facing its local -z: one box collider over the closed chest on the named object (the
// open animation disables it), a base, a lid turning about its back edge ("Lid" at the hinge),
// and for the main chests the digit inside: "chestBoxNumber", a text lying face-up on the base,
// reading upright for someone in front, with its own small collider found once the lid is open.
Json Chest(Level& lv, const std::string& type, const V3& pos, double yaw)
{
    const double w = 0.9, d = 0.5, hb = 0.4, hl = 0.14;
    const std::string mat = type == "Chest_Gold" ? "chestGold" : "chestWood";
    Json o = Object(type, pos, yaw);
    AddComponent(o, BoxCollider({w, hb + hl, d}, {0, (hb + hl) / 2, 0}));
    AddChild(o, Box(lv, "Base", {0, hb / 2, 0}, {w, hb, d}, mat, false));
    for (int s : {-1, 1})
        AddChild(o, Box(lv, s < 0 ? "BandL" : "BandR", {s * 0.3, hb / 2, 0}, {0.05, hb + 0.004, d + 0.004}, "brass", false));
    Json lid = Object("Lid", {0, hb, d / 2});
    AddChild(lid, Box(lv, "LidPanel", {0, hl / 2, -d / 2}, {w + 0.02, hl, d + 0.02}, mat, false));
    AddChild(lid, Box(lv, "Lock", {0, 0.02, -d - 0.015}, {0.08, 0.1, 0.02}, "brass", false));
    AddChild(o, std::move(lid));
    AddComponent(o, {{"type", "Animator"}, {"m_Controller", "animation/Chest.controller.json"}});
    if (type == "Chest_Gold")
        AddComponent(o, {{"type", "ChestBoxNormal"}, {"openSound", Sound("Audio/chest_open.wav")}});
    if (type == "Chest_Main") {
        const std::string id = lv.Next("chestNumber");
        AddComponent(o, {{"type", "ChestBox"}, {"numberTxt", {{"ref", id}}}, {"openSound", Sound("Audio/chest_open.wav")},
                         {"collectSound", Sound("Audio/item_pickup.wav")}, {"lockedSound", Sound("Audio/door_locked.wav", 1.2, 1.3)}});
        Json n = Object("chestBoxNumber", {0, hb + 0.005, 0});
        n["id"] = id;
        n["rotation"] = Json::array({90, 0, 0});
        AddComponent(n, {{"type", "TextMesh"}, {"m_Text", "0"}, {"m_CharacterSize", 0.22}, {"m_Anchor", "MiddleCenter"},
                         {"m_Color", Json::array({0.95, 0.8, 0.35})}});
        AddComponent(n, BoxCollider({0.3, 0.3, 0.01}));
        AddChild(o, std::move(n));
    }
    return o;
}

// Three drawers stacked in a carcass facing local -z. Each "DrawerN" owns the collider of its
// front (what the ray names) and carries a tray; contents ride on the tray 0.15 m behind the
// front, inside the carcass while shut, out in the open once the drawer slides 0.3 m along -z.
Json Drawers(Level& lv, const Json& item, const V3& pos, double yaw)
{
    const double w = 0.9, h = 0.95, d = 0.5, foot = 0.1, gap = 0.02;
    const double dh = (h - foot - 0.05 - gap * 2) / 3; // drawer front height
    Json o = Object("ChestOfDrwers", pos, yaw);
    // The controller slides each drawer from its local z here (-d/2 + 0.0125) 0.3 m along -z.
    AddComponent(o, {{"type", "Animator"}, {"m_Controller", "animation/Drawers.controller.json"}});
    AddComponent(o, {{"type", "ChestOfDrwers"}, {"slideSound", Sound("Audio/drawer_slide.wav")}});
    AddChild(o, Box(lv, "Carcass", {0, h / 2, 0.01}, {w, h, d - 0.02}, "woodDark", true));
    const Json contents = item.value("contents", Json::object());
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Drawer" + std::to_string(i + 1);
        const double y = foot + dh / 2 + (2 - i) * (dh + gap); // Drawer1 on top
        Json dr = Object(name, {0, y, -d / 2 + 0.0125});
        AddComponent(dr, BoxCollider({w - 0.06, dh, 0.025}));
        AddChild(dr, Box(lv, "Front", {0, 0, 0}, {w - 0.06, dh, 0.025}, "woodMid", false));
        AddChild(dr, Box(lv, "Handle", {0, 0, -0.025}, {0.16, 0.025, 0.025}, "brass", false));
        AddChild(dr, Box(lv, "Tray", {0, -dh / 2 + 0.02, (d - 0.08) / 2}, {w - 0.1, 0.015, d - 0.08}, "woodMid", false));
        if (contents.contains(name))
            AddChild(dr, Pickup(lv, contents[name].get<std::string>(), {0.12, -dh / 2 + 0.03, 0.15}, 20));
        AddChild(o, std::move(dr));
    }
    for (const auto& [k, v] : contents.items())
        if (k != "Drawer1" && k != "Drawer2" && k != "Drawer3")
            Fail("drawer contents name an unknown drawer '" + k + "'");
    return o;
}

struct Groups {
    Json weapons = Object("Weapons");
    Json spawns;
    V3 spawnRoot;
    Json win;
    std::vector<std::string> ghostPosts;
};

void Place(Level& lv, const Json& item, Groups& g)
{
    const std::string type = Str(item, "type");
    Room& room = lv.RoomNamed(Str(item, "room"));
    const auto at = Nums(item, "at", 3);
    if (!room.r.Contains(at[0], at[2]))
        Fail("placement outside its room: " + item.dump());
    const V3 pos{at[0], lv.LevelOf(room.floor) + at[1], at[2]};
    const double yaw = Num(item, "yaw", 0);
    if (type == "DoorKey" || type == "SpecialKey" || type == "AccessCard")
        room.children.push_back(Pickup(lv, type, pos, yaw));
    else if (type == "Chest_Main" || type == "Chest_Gold")
        room.children.push_back(Chest(lv, type, pos, yaw));
    else if (type == "ChestOfDrwers")
        room.children.push_back(Drawers(lv, item, pos, yaw));
    else if (type == "GhostPost") {
        const std::string name = lv.Next("GhostPost");
        room.children.push_back(Object(name, pos, yaw));
    } else if (type == "Weapon") {
        AddChild(g.weapons, Object(lv.Next("WeaponPosition"), pos, yaw));
    } else if (type == "SpawnRoot") {
        g.spawnRoot = pos;
        g.spawns = Object("PlayerSpawnPoints", pos, yaw);
    } else if (type == "Spawn") {
        if (g.spawns.is_null())
            Fail("a SpawnRoot placement must come before the spawns");
        AddChild(g.spawns, Object(lv.Next("SpawnPoint"), {pos.x - g.spawnRoot.x, pos.y - g.spawnRoot.y, pos.z - g.spawnRoot.z}, yaw));
    } else if (type == "gameWinTrigger") {
        const auto s = Nums(item, "size", 3);
        g.win = Object("gameWinTrigger", pos);
        AddComponent(g.win, BoxCollider({s[0], s[1], s[2]}, {}, true));
    } else {
        Fail("unknown placement type '" + type + "'");
    }
}

// Windows: an unlit pane on the inner face of an outer wall (night outside), a sill below it.
void Window(Level& lv, const Json& wj, Json& group)
{
    Room& room = lv.RoomNamed(Str(wj, "room"));
    const std::string side = Str(wj, "wall");
    const double along = Num(wj, "at", 0), w = Num(wj, "width", 1.0), h = Num(wj, "height", 1.2), sill = Num(wj, "sill", 0.9);
    const double level = lv.LevelOf(room.floor), face = lv.wall * 0.5 + 0.006, y = level + sill + h / 2;
    const Rect& r = room.r;
    V3 c, s, ls;
    double sillOut = 0;
    if (side == "S" || side == "N") {
        const double z = side == "S" ? r.z0 + face : r.z1 - face;
        sillOut = side == "S" ? 1 : -1;
        c = {along, y, z};
        s = {w, h, 0.012};
        ls = {w + 0.12, 0.04, 0.1};
    } else if (side == "W" || side == "E") {
        const double x = side == "W" ? r.x0 + face : r.x1 - face;
        sillOut = side == "W" ? 1 : -1;
        c = {x, y, along};
        s = {0.012, h, w};
        ls = {0.1, 0.04, w + 0.12};
    } else {
        Fail("window wall must be N, E, S or W: " + wj.dump());
    }
    const std::string name = lv.Next("Window_" + room.name + "_");
    Json pane = Box(lv, name, c, s, "window", false);
    AddComponent(pane, AmbientLoop("Audio/wind_window.wav", 0.3, 0.8, 5.0));
    group["children"].push_back(std::move(pane));
    // Glazing bars: a cross just proud of the pane.
    const bool alongX = side == "S" || side == "N";
    const double proud = (side == "S" || side == "W") ? 0.008 : -0.008;
    const V3 bc = alongX ? V3{c.x, c.y, c.z + proud} : V3{c.x + proud, c.y, c.z};
    group["children"].push_back(Box(lv, name + "_BarV", bc, alongX ? V3{0.04, h, 0.01} : V3{0.01, h, 0.04}, "woodDark", false));
    group["children"].push_back(Box(lv, name + "_BarH", bc, alongX ? V3{w, 0.04, 0.01} : V3{0.01, 0.04, w}, "woodDark", false));
    V3 sc{c.x, level + sill - 0.02, c.z};
    if (side == "S" || side == "N") sc.z += sillOut * 0.05; else sc.x += sillOut * 0.05;
    group["children"].push_back(Box(lv, name + "_Sill", sc, ls, "woodMid", false));
}

// ---- Room sound -------------------------------------------------------------------------------

// The room's reverb zone, filling the room: hard floors ring longer and brighter than boards,
// carpet deadens; big rooms decay slower.
Json RoomReverb(const Level& lv, const Room& r)
{
    const Json& pal = lv.desc["materials"];
    const std::string surface = pal.contains(r.floorMat) ? pal[r.floorMat].value("name", "") : "";
    double decay = 1.0, hf = 0.8, gain = 0.3;
    if (surface == "Concrete") { decay = 1.5; hf = 1.0; gain = 0.35; }
    else if (surface == "Carpet") { decay = 0.6; hf = 0.5; gain = 0.22; }
    const double area = (r.r.x1 - r.r.x0) * (r.r.z1 - r.r.z0);
    decay *= std::clamp(std::sqrt(area / 30.0), 0.8, 1.4);
    const V3 c{(r.r.x0 + r.r.x1) / 2, lv.LevelOf(r.floor) + lv.ceiling / 2, (r.r.z0 + r.r.z1) / 2};
    Json o = Object("Reverb", c);
    AddComponent(o, {{"type", "AudioReverbZone"},
                     {"m_Size", Vec({r.r.x1 - r.r.x0, lv.storey, r.r.z1 - r.r.z0})},
                     {"m_DecayTime", R(decay)},
                     {"m_Gain", R(gain)},
                     {"m_HfRatio", R(hf)}});
    return o;
}

// ---- Staged scares ----------------------------------------------------------------------------

// An object drawing one part of a generated model file (content/models, built by hh_meshgen) with
// content material files, in place: the model is authored in metres about the object's pivot.
Json ModelPart(const std::string& name, const V3& pos, const V3& rot, double scale, const std::string& file, const std::string& part,
               const std::vector<std::string>& materials)
{
    Json o = Object(name, pos);
    if (rot.x != 0 || rot.y != 0 || rot.z != 0)
        o["rotation"] = Vec(rot);
    if (scale != 1)
        o["scale"] = Vec({scale, scale, scale});
    Json mats = Json::array();
    for (const std::string& m : materials)
        mats.push_back("materials/" + m + ".json");
    AddComponent(o, {{"type", "MeshFilter"}, {"m_Mesh", file}, {"m_MeshPart", part}});
    AddComponent(o, {{"type", "MeshRenderer"}, {"m_Materials", mats}});
    return o;
}

// The staged figure ("GameObjectHatman"), facing +z, feet at its origin: a tall figure in a long
// coat and a wide hat (models/Hatman.mesh) with the ghost's long arms. It carries every object the
// ghost's clips animate (Figure, Figure/Head and its Tilt, ArmL and ArmR with their Rag, the
// coat below the waist on Figure/Torso/Skirt and its Hem, the cloth Tatter1..8 on the Skirt and
// Tatter9..10 on Figure/Torso: here the coat's tails), so the ghost's clips drive it whole. Its
// controller is the ghost's with its own lunge for "attack": the figure is harmless, and the
// ghost's strike carries the ghost's blow (a KillPlayer event only a GhostController receives).
Json Hatman(const Level&)
{
    const std::string coat = "HatmanCoat", skin = "HatmanSkin";
    Json man = Object("GameObjectHatman");
    man["id"] = "hatman";
    AddComponent(man, {{"type", "Animator"}, {"m_Controller", "animation/Hatman.controller.json"}});
    Json fig = Object("Figure");
    Json torso = Object("Torso", {0, 1.0, 0});
    AddChild(torso, ModelPart("Body", {}, {}, 1, "models/Hatman.mesh", "Body", {coat, skin}));
    // The coat below the waist swings from the waist (0.05 m above the torso's pivot), its hem
    // from the knees; the tails round the legs hang from the hips with it (8), two more down the
    // back from the shoulders.
    Json skirt = ModelPart("Skirt", {0, 0.05, 0}, {}, 1, "models/Hatman.mesh", "Skirt", {coat});
    const double around[8] = {75, 105, 30, 150, -20, -160, -60, -120};
    for (int k = 0; k < 8; ++k) {
        const double a = around[k] * 3.14159265358979 / 180;
        AddChild(skirt, ModelPart("Tatter" + std::to_string(k + 1), {0.2 * std::cos(a), -0.17, 0.13 * std::sin(a)}, {-6, 90 - around[k], 0},
                                  0.95, "models/Hatman.mesh", "Tail", {coat}));
    }
    AddChild(skirt, ModelPart("Hem", {0, -0.65, 0}, {}, 1, "models/Hatman.mesh", "Hem", {coat}));
    AddChild(torso, std::move(skirt));
    AddChild(torso, ModelPart("Tatter9", {-0.08, 0.55, -0.16}, {8, 180, 0}, 0.8, "models/Hatman.mesh", "Tail", {coat}));
    AddChild(torso, ModelPart("Tatter10", {0.08, 0.55, -0.16}, {8, 180, 0}, 0.8, "models/Hatman.mesh", "Tail", {coat}));
    AddChild(fig, std::move(torso));
    Json head = Object("Head", {0, 1.98, 0.02});
    AddChild(head, ModelPart("Tilt", {}, {}, 1, "models/Hatman.mesh", "Head", {skin, "GhostEyes", "GhostHollow", "HatmanHat"}));
    AddChild(fig, std::move(head));
    for (int side : {-1, 1}) {
        const std::string n = side < 0 ? "ArmL" : "ArmR";
        Json arm = Object(n, {side * 0.26, 1.64, 0});
        arm["rotation"] = Json::array({0, 0, -side * 8});
        AddChild(arm, ModelPart("Arm", {}, {}, 1, "models/Ghost.mesh", n, {skin}));
        AddChild(arm, ModelPart("Rag", {0, -0.3, -0.03}, {0, side * 90.0, 0}, 0.6, "models/Hatman.mesh", "Tail", {coat}));
        AddChild(fig, std::move(arm));
    }
    AddChild(man, std::move(fig));
    return man;
}

// A scare: an object at "at" (where its sound plays) with a trigger box of "size" centred on
// "trigger" (both room-relative like placements). Kinds: "sound" (TriggerSound), "slam" (a
// cupboard whose door swings shut, TriggerAnimSound) and "figure" (the figure shows itself, the
// lamps marked "figure" flicker round it, it lunges: TriggerAnimSound, SceneAnimation,
// DisableAtStart); "delayed" places ObjectInstantiateWithTime ("template", "after" seconds).
Json Scare(Level& lv, const Json& sj)
{
    const std::string kind = Str(sj, "kind");
    Room& room = lv.RoomNamed(Str(sj, "room"));
    const auto at = Nums(sj, "at", 3);
    if (!room.r.Contains(at[0], at[2]))
        Fail("scare outside its room: " + sj.dump());
    const double level = lv.LevelOf(room.floor);
    Json o = Object(Str(sj, "name", "Scare"), {at[0], level + at[1], at[2]}, Num(sj, "yaw", 0));
    if (kind == "delayed") {
        AddComponent(o, {{"type", "ObjectInstantiateWithTime"}, {"objectToInstantiate", {{"asset", Str(sj, "template")}}},
                         {"timeToInstantiate", R(Num(sj, "after", 60))}});
        return o;
    }
    const auto tr = Nums(sj, "trigger", 3);
    const auto sz = Nums(sj, "size", 3);
    AddComponent(o, BoxCollider({sz[0], sz[1], sz[2]}, {tr[0] - at[0], tr[1] - at[1], tr[2] - at[2]}, true));
    Json script = {{"type", kind == "sound" ? "TriggerSound" : "TriggerAnimSound"}, {"m_Sound", Str(sj, "sound")},
                   {"m_Volume", R(Num(sj, "volume", 1.0))}, {"m_Caption", Str(sj, "caption")}};
    if (kind == "sound") {
        AddComponent(o, script);
        return o;
    }
    AddComponent(o, {{"type", "Animation"}, {"m_Clip", Str(sj, "clip")}, {"m_PlayAutomatically", false}});
    AddComponent(o, script);
    if (kind == "slam") {
        // A tall cupboard against the wall behind the object (its -z is the room side); the door
        // hangs on its left front edge and starts swung wide open.
        AddChild(o, Box(lv, "Cupboard", {0, 1.0, 0.2}, {0.9, 2.0, 0.5}, "woodDark", true));
        Json hinge = Object("SlamHinge", {-0.45, 0, -0.06}, 100);
        AddChild(hinge, Box(lv, "SlamDoor", {0.45, 1.0, 0}, {0.88, 1.9, 0.03}, "doorWood", false));
        AddChild(o, std::move(hinge));
    } else if (kind == "figure") {
        AddChild(o, Hatman(lv));
        AddComponent(o, {{"type", "SceneAnimation"}, {"butcher", {{"ref", "hatman"}}}});
        AddComponent(o, {{"type", "DisableAtStart"}, {"m_Objects", Json::array({{{"ref", "hatman"}}})}});
    } else {
        Fail("unknown scare kind '" + kind + "'");
    }
    return o;
}

// ---- Whole house ------------------------------------------------------------------------------

Json Build(Level& lv)
{
    const Json& d = lv.desc;
    lv.storey = Num(d, "storeyHeight", lv.storey);
    lv.ceiling = Num(d, "ceilingHeight", lv.ceiling);
    lv.slab = Num(d, "slab", lv.slab);
    lv.wall = Num(d, "wallThickness", lv.wall);
    lv.doorHeight = Num(d, "doorHeight", lv.doorHeight);
    if (lv.ceiling + lv.slab > lv.storey + 1e-6)
        Fail("ceiling height plus slab exceed the storey height");
    for (const Json& f : d["floors"])
        lv.floorNames.push_back(f.get<std::string>());
    for (const Json& rj : d["rooms"]) {
        Room r;
        r.name = Str(rj, "name");
        r.floor = static_cast<int>(Num(rj, "floor", 0));
        if (r.floor < 0 || r.floor >= static_cast<int>(lv.floorNames.size()))
            Fail("room '" + r.name + "' names floor " + std::to_string(r.floor) + ", which the floor list lacks");
        const auto rc = Nums(rj, "rect", 4);
        r.r = {rc[0], rc[1], rc[2], rc[3]};
        if (r.r.x1 <= r.r.x0 || r.r.z1 <= r.r.z0)
            Fail("room '" + r.name + "' has an empty rectangle");
        r.floorMat = Str(rj, "floorMaterial", "woodFloor");
        r.wallMat = Str(rj, "wallMaterial", "plaster");
        r.ceilingMat = Str(rj, "ceilingMaterial", "ceiling");
        r.outdoor = rj.value("outdoor", false);
        for (const Room& o : lv.rooms)
            if (o.name == r.name)
                Fail("two rooms are called '" + r.name + "'");
            else if (o.floor == r.floor && o.r.Overlaps(r.r))
                Fail("rooms '" + o.name + "' and '" + r.name + "' overlap");
        lv.rooms.push_back(std::move(r));
    }
    ParseDoorways(lv);

    // Slab openings: a hole in the boards of `floor` and in the ceiling of the floor below.
    std::map<int, std::vector<Rect>> floorHoles, ceilingHoles;
    for (const Json& o : d.value("openings", Json::array())) {
        const auto rc = Nums(o, "rect", 4);
        const int f = static_cast<int>(Num(o, "floor", 1));
        floorHoles[f].push_back({rc[0], rc[1], rc[2], rc[3]});
        ceilingHoles[f - 1].push_back({rc[0], rc[1], rc[2], rc[3]});
    }

    Json structure = Object("Structure");
    std::vector<Json> floorGroups;
    for (const std::string& n : lv.floorNames)
        floorGroups.push_back(Object(n));
    Json outside = Object("Outside");
    for (const Room& r : lv.rooms)
        BuildRoomShell(lv, r, r.outdoor ? outside : floorGroups[static_cast<size_t>(r.floor)], floorHoles[r.floor], ceilingHoles[r.floor]);

    // Stairs: solid blocks from the floor to each tread, so nothing hides under them.
    for (const Json& s : d.value("stairs", Json::array())) {
        const int f = static_cast<int>(Num(s, "floor", 0));
        const auto x = Nums(s, "x", 2);
        const double z0 = Num(s, "z", 0), rise = Num(s, "rise", 0.2), tread = Num(s, "tread", 0.3);
        const int risers = static_cast<int>(std::lround(lv.storey / rise));
        if (std::abs(risers * rise - lv.storey) > 1e-6 || rise > 0.3)
            Fail("stair risers must divide the storey height and stay at most 0.3 m");
        Json stair = Object(Str(s, "name", "Stairs"));
        for (int k = 0; k + 1 < risers; ++k) {
            const double top = lv.LevelOf(f) + (k + 1) * rise;
            AddChild(stair, Box(lv, "Step" + std::to_string(k + 1), {(x[0] + x[1]) / 2, (lv.LevelOf(f) + top) / 2, z0 + (k + 0.5) * tread},
                                {x[1] - x[0], top - lv.LevelOf(f), tread}, Str(s, "material", "woodFloor"), true));
        }
        floorGroups[static_cast<size_t>(f)]["children"].push_back(std::move(stair));
    }

    // Free-standing walls and railings, axis-aligned, centred on from..to.
    for (const Json& w : d.value("walls", Json::array())) {
        const int f = static_cast<int>(Num(w, "floor", 0));
        const auto a = Nums(w, "from", 2), b = Nums(w, "to", 2);
        const double t = Num(w, "thickness", 0.1), h = Num(w, "height", lv.ceiling), lvY = lv.LevelOf(f);
        const bool alongX = std::abs(a[1] - b[1]) < 1e-6;
        if (!alongX && std::abs(a[0] - b[0]) > 1e-6)
            Fail("walls must be axis-aligned: " + w.dump());
        const V3 c{(a[0] + b[0]) / 2, lvY + h / 2, (a[1] + b[1]) / 2};
        const V3 sz = alongX ? V3{std::abs(b[0] - a[0]), h, t} : V3{t, h, std::abs(b[1] - a[1])};
        floorGroups[static_cast<size_t>(f)]["children"].push_back(Box(lv, Str(w, "name", "Wall"), c, sz, Str(w, "material", "plaster"), true));
    }
    for (const Json& w : d.value("windows", Json::array())) {
        Room& r = lv.RoomNamed(Str(w, "room"));
        Window(lv, w, floorGroups[static_cast<size_t>(r.floor)]);
    }
    for (Json& g : floorGroups)
        AddChild(structure, std::move(g));
    AddChild(structure, std::move(outside));

    for (const Json& f : d.value("furniture", Json::array())) {
        Room& r = lv.RoomNamed(Str(f, "room"));
        r.children.push_back(Furniture(lv, f, r));
    }
    for (const Json& l : d.value("lamps", Json::array())) {
        Room& r = lv.RoomNamed(Str(l, "room"));
        r.children.push_back(Lamp(lv, l, r));
    }
    if (d.contains("cobwebs"))
        for (size_t i = 0; i < lv.rooms.size(); ++i)
            if (!lv.rooms[i].outdoor)
                Cobwebs(lv, lv.rooms[i], static_cast<int>(i), d["cobwebs"]);
    Groups g;
    for (const Json& p : d.value("placements", Json::array()))
        Place(lv, p, g);
    if (g.spawns.is_null() || g.win.is_null())
        Fail("the description needs a SpawnRoot and a gameWinTrigger placement");

    Json rooms = Object("Rooms");
    for (Room& r : lv.rooms) {
        Json ro = Object(r.name);
        if (!r.outdoor)
            r.children.push_back(RoomReverb(lv, r));
        if (!r.children.empty())
            ro["children"] = std::move(r.children);
        AddChild(rooms, std::move(ro));
    }

    Json house = Object(Str(d, "name", "House"));
    AddChild(house, std::move(structure));
    AddChild(house, std::move(rooms));
    AddChild(house, BuildDoors(lv));
    AddChild(house, std::move(g.weapons));
    AddChild(house, std::move(g.spawns));
    AddChild(house, std::move(g.win));
    // Last, so the lamps that look for the figure find it before the scare hides it.
    if (d.contains("scares")) {
        Json scares = Object("Scares");
        for (const Json& sj : d["scares"])
            AddChild(scares, Scare(lv, sj));
        AddChild(house, std::move(scares));
    }
    return Json{{"object", std::move(house)}};
}

// ---- The house guide --------------------------------------------------------------------------

// What the pause menu's map, floors panel and help page say about this house: each floor's rooms
// (plan rectangles, what opens them, where the way out is) and the two texts, all derived from
// the description so they stay true when the house changes.
Json Guide(const Level& lv)
{
    std::map<std::string, std::string> opener; // room -> "key" / "card"
    std::string exitRoom, exitSide;
    int keyDoors = 0, cardDoors = 0;
    for (const Doorway& w : lv.doorways) {
        if (w.kind == "DoorNormal") {
            ++keyDoors;
            opener[w.opensInto] = "key";
        } else if (w.kind == "Door_Slider") {
            ++cardDoors;
            if (!w.opensInto.empty())
                opener[w.opensInto] = "card";
        } else if (w.kind == "MainDoor") {
            for (const Room& r : lv.rooms)
                if (r.floor == w.floor && !r.outdoor && r.name != w.opensInto) {
                    const bool onZ = w.alongX && (std::abs(w.line - r.r.z0) < 1e-6 || std::abs(w.line - r.r.z1) < 1e-6) &&
                                     w.lo >= r.r.x0 - 1e-6 && w.hi <= r.r.x1 + 1e-6;
                    const bool onX = !w.alongX && (std::abs(w.line - r.r.x0) < 1e-6 || std::abs(w.line - r.r.x1) < 1e-6) &&
                                     w.lo >= r.r.z0 - 1e-6 && w.hi <= r.r.z1 + 1e-6;
                    if (onZ)
                        exitSide = std::abs(w.line - r.r.z0) < 1e-6 ? "south" : "north";
                    if (onX)
                        exitSide = std::abs(w.line - r.r.x0) < 1e-6 ? "west" : "east";
                    if (onZ || onX)
                        exitRoom = r.name;
                }
        }
    }
    if (exitRoom.empty())
        Fail("the house guide needs a MainDoor in a room's wall");
    bool stairs = !lv.desc.value("stairs", Json::array()).empty();
    std::string stairRoom;
    if (stairs) {
        const Json& st = lv.desc["stairs"][0];
        const auto xs = Nums(st, "x", 2);
        const double z = Num(st, "z", 0);
        for (const Room& r : lv.rooms)
            if (r.floor == static_cast<int>(Num(st, "floor", 0)) && r.r.Contains((xs[0] + xs[1]) / 2, z + 0.5))
                stairRoom = r.name;
    }

    Json floors = Json::array();
    std::string floorsText;
    double x0 = 1e9, z0 = 1e9, x1 = -1e9, z1 = -1e9;
    for (size_t f = 0; f < lv.floorNames.size(); ++f) {
        Json rooms = Json::array();
        std::string names;
        for (const Room& r : lv.rooms) {
            if (r.floor != static_cast<int>(f) || r.outdoor)
                continue;
            x0 = std::min(x0, r.r.x0); z0 = std::min(z0, r.r.z0); x1 = std::max(x1, r.r.x1); z1 = std::max(z1, r.r.z1);
            Json room = {{"name", r.name}, {"rect", Json::array({R(r.r.x0), R(r.r.z0), R(r.r.x1), R(r.r.z1)})}};
            if (opener.count(r.name))
                room["opens"] = opener.at(r.name);
            if (r.name == exitRoom)
                room["exit"] = exitSide;
            if (r.name == stairRoom)
                room["stairs"] = true;
            rooms.push_back(std::move(room));
            names += (names.empty() ? "" : ", ") + r.name;
        }
        floors.push_back({{"name", lv.floorNames[f]}, {"rooms", std::move(rooms)}});
        floorsText += (floorsText.empty() ? "" : "\n") + lv.floorNames[f] + " floor: " + names;
    }
    if (lv.floorNames.size() > 1 && !stairRoom.empty())
        floorsText += "\nThe stairs rise in the " + stairRoom + ".";
    std::string help = "Move with the stick (WASD), look by dragging (mouse).\n"
                       "USE opens doors and chests and takes keys (E).\n";
    if (keyDoors > 0)
        help += "Door keys open the " + std::to_string(keyDoors) + " wooden doors";
    if (cardDoors > 0)
        help += std::string(keyDoors > 0 ? ", the access card" : "The access card") + " the sliding door";
    help += ".\nDiamond box keys open the chests; each holds a digit.\n"
            "Three digits open the main door: the " + exitSide + " wall of the " + exitRoom + ".\n"
            "Each death ends a day. Day 3 is the last.";
    return {{"bounds", Json::array({R(x0), R(z0), R(x1), R(z1)})}, {"floors", std::move(floors)},
            {"floorsText", floorsText}, {"helpText", help}};
}

// A scene object without children on one line; one with children as its keys, then one line
// (or block) per child: the template diffs readably at a fraction of a fully indented dump.
void Write(std::ostream& o, const Json& j, int depth)
{
    if (!j.is_object() || !j.contains("children")) { o << j.dump(); return; }
    const std::string pad(static_cast<size_t>(depth + 1), ' '), end(static_cast<size_t>(depth), ' ');
    o << "{";
    bool first = true;
    for (const auto& [k, v] : j.items()) {
        o << (first ? "\n" : ",\n") << pad << Json(k).dump() << ": ";
        first = false;
        if (k != "children") { o << v.dump(); continue; }
        o << "[";
        for (size_t i = 0; i < v.size(); ++i) {
            o << (i ? ",\n" : "\n") << pad << ' ';
            Write(o, v[i], depth + 2);
        }
        o << "\n" << pad << "]";
    }
    o << "\n" << end << "}";
}

} // namespace

int main(int argc, char** argv)
{
    const std::string root = HH_SOURCE_DIR;
    const std::string in = argc > 1 ? argv[1] : root + "/content/levels/house.json";
    const std::string out = argc > 2 ? argv[2] : root + "/content/templates/House.json";
    const std::string guideOut = argc > 3 ? argv[3] : root + "/content/levels/HouseGuide.json";
    const std::string modelsOut = argc > 4 ? argv[4] : root + "/content/models/HouseFurniture.json";
    try {
        std::ifstream f(in);
        if (!f)
            Fail("cannot read");
        Level lv;
        lv.desc = Json::parse(f, nullptr, true, true); // comments allowed in the description
        const Json result = Build(lv);
        std::ofstream o(out, std::ios::binary);
        if (!o)
            Fail("cannot write " + out);
        o << "{\"object\": ";
        Write(o, result["object"], 0);
        o << '}';
        o << '\n';
        if (!o)
            Fail("write failed: " + out);
        std::ofstream g(guideOut, std::ios::binary);
        g << Guide(lv).dump(1) << '\n';
        if (!g)
            Fail("write failed: " + guideOut);
        std::ofstream m(modelsOut, std::ios::binary);
        m << Json{{"parts", lv.modelParts}}.dump(1) << '\n';
        if (!m)
            Fail("write failed: " + modelsOut);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hh_levelgen: %s: %s\n", in.c_str(), e.what());
        return 1;
    }
    std::printf("hh_levelgen: wrote %s, %s and %s (run hh_meshgen next)\n", out.c_str(), guideOut.c_str(), modelsOut.c_str());
    return 0;
}
