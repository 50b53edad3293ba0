#include "app/Autopilot.h"

#include "app/AutopilotTouch.h"

#include "framework/core/Player.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/equipment/types/MeleeWeapon.h"
#include "framework/inventory/SaveableItem.h"
#include "game/ghosts/GhostController.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/resources/JsonReader.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace HollowHouse::Autopilot {

namespace {

using Platform::GameObject;
using Platform::Input;
using Platform::InputEvent;
using Platform::Transform;
using Platform::Vector2;
using Platform::Vector3;
using nlohmann::json;

enum class Kind { Wait, Ui, Select, Press, Walk, Use, Aim, WaitGhost, Face, Quit };

struct RouteStep {
    Kind kind = Kind::Wait;
    std::string target;                // object path ("House/Rooms/Study/DoorKey") or control name
    std::optional<Vector3> point;      // walk: a world point instead of an object
    Vector3 offset{0.f};               // use: added to the aim point (world metres)
    std::optional<Vector3> at;         // walk/use: of several objects of the path, the nearest to this
    float seconds = 0.f;               // wait: how long; press/use: how long the button is held; face: how long it looks
    float after = 0.5f;                // use: seconds to wait after letting go
    float near = 1.5f;                 // walk/use: horizontal metres from the target that count as there
    int slot = 0;                      // select: the number key
    bool ghost = false;                // aim: at the nearest live ghost instead of a point or object
    std::vector<std::string> alternatives; // use: further paths tried in order when `target` names nothing
};

// Route-wide switches.
struct Route {
    std::string name;
    std::vector<RouteStep> steps;
    bool fight = false;      // shoot visible ghosts whenever a gun with rounds is held
    float fightRange = 11.f; // metres
    bool touch = false;      // play by fingers only (AutopilotTouch)
};

// Driving state ---------------------------------------------------------------------------------
struct State {
    bool loaded = false;
    bool finished = false;
    Route route;
    size_t index = 0;
    bool stepStarted = false;
    Platform::Ref<GameObject> target; // the object of the current walk/use step, found once
    float stepStart = 0.f;   // unscaled seconds when the current step began
    int phase = 0;           // step-local progress
    float phaseStart = 0.f;
    // Path following.
    Platform::NavMeshPath path;
    float pathTime = -100.f;
    Vector3 goal{0.f}; // mesh point the walk heads for
    Vector3 lastProgressPos{0.f};
    float lastProgressTime = 0.f;
    // Inputs already sent, so only changes are injected.
    Vector2 stick{0.f};
    // Fighting.
    bool triggerDown = false;
    float lastShot = -100.f;
    float lastReload = -100.f;
    bool wasFighting = false;
};

State& S()
{
    static State s;
    return s;
}

float Now() { return Platform::Time::unscaledTime(); }
bool Touch() { return S().route.touch; }

float Round2(float v) { return std::round(v * 100.f) / 100.f; }

float WrapDegrees(float a)
{
    while (a > 180.f)
        a -= 360.f;
    while (a < -180.f)
        a += 360.f;
    return a;
}

// Injection -------------------------------------------------------------------------------------
void SendStick(Vector2 v)
{
    v = {Round2(v.x), Round2(v.y)};
    if (v == S().stick)
        return;
    S().stick = v;
    InputEvent e;
    e.kind = InputEvent::Kind::Joystick;
    e.name = "UJC_1";
    e.value = v;
    Input::Inject(e);
}

void SendButton(const std::string& name, bool down)
{
    if (Touch())
        return HollowHouse::AutopilotTouch::Button(name, down);
    InputEvent e;
    e.kind = InputEvent::Kind::Button;
    e.name = name;
    e.down = down;
    Input::Inject(e);
}

void SendLook(float yaw, float pitch)
{
    yaw = Round2(yaw);
    pitch = Round2(pitch);
    if (yaw == 0.f && pitch == 0.f)
        return;
    if (Touch())
        return HollowHouse::AutopilotTouch::Look(yaw, pitch);
    InputEvent e;
    e.kind = InputEvent::Kind::Look;
    e.value = {yaw, pitch};
    Input::Inject(e);
}

// Scene reading ---------------------------------------------------------------------------------
Ordvane::Player* FindPlayer() { return Platform::FindObjectOfType<Ordvane::Player>(); }

Transform* ViewOf(Ordvane::Player& p)
{
    if (Transform* t = p.transform()->Find("LookRoot/FirstPersonCamera"))
        return t;
    if (Transform* t = p.transform()->Find("LookRoot"))
        return t;
    return p.transform();
}

Vector3 AimPointOf(GameObject& go);

// "Root/child/grandchild": the first segment is found among the active objects of every loaded
// scene, the rest below it. With `near`, of all the active objects the path names (several
// doors of one name) the one whose aim point is nearest.
GameObject* FindPath(const std::string& path, const std::optional<Vector3>& near)
{
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos)
        return root;
    const size_t last = path.rfind('/');
    Transform* parent = root->transform();
    if (last != slash)
        parent = root->transform()->Find(path.substr(slash + 1, last - slash - 1));
    if (!parent)
        return nullptr;
    const std::string name = path.substr(last + 1);
    GameObject* best = nullptr;
    float bestDistance = 0.f;
    for (Transform* child : parent->children()) {
        GameObject* go = child->gameObject();
        if (go->name() != name || !go->activeInHierarchy())
            continue;
        if (!near)
            return go;
        const float d = glm::length(AimPointOf(*go) - *near);
        if (!best || d < bestDistance) {
            best = go;
            bestDistance = d;
        }
    }
    return best;
}

// The object's own first enabled collider that is not a trigger, or null.
Platform::Collider* SolidCollider(GameObject& go)
{
    for (Platform::Collider* c : go.GetComponents<Platform::Collider>())
        if (c->enabled() && !c->isTrigger())
            return c;
    return nullptr;
}

// The middle of the object's first enabled solid collider (what the interaction ray must
// hit), else its position.
Vector3 AimPointOf(GameObject& go)
{
    if (Platform::Collider* c = SolidCollider(go)) {
        Vector3 lo, hi;
        c->GetBounds(lo, hi);
        if (lo != hi)
            return (lo + hi) * 0.5f;
    }
    return go.transform()->position();
}

float Horizontal(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool IsBelow(Transform* t, Transform* root)
{
    for (; t; t = t->parent())
        if (t == root)
            return true;
    return false;
}

// What the eye meets first along a ray, triggers (the win and scare volumes) ignored.
bool Cast(const Vector3& from, const Vector3& direction, float length, Platform::RayHit& hit)
{
    return Platform::Physics::Raycast(from, direction, hit, length, Platform::AllLayers,
                                      Platform::QueryTriggerInteraction::Ignore);
}

// Turns the view part of the way towards `point` (the view answers a frame later, so half the
// error per frame at most 8 degrees keeps it from overshooting). Returns the remaining error in
// degrees.
float AimAt(Ordvane::Player& p, const Vector3& point, bool level = false, float maxStep = 8.f)
{
    Transform* view = ViewOf(p);
    const Vector3 f = view->forward();
    const Vector3 d = point - view->position();
    const float yawNow = std::atan2(f.x, f.z) * Platform::Math::Rad2Deg;
    const float pitchNow = std::asin(std::clamp(f.y, -1.f, 1.f)) * Platform::Math::Rad2Deg;
    const float yawWant = std::atan2(d.x, d.z) * Platform::Math::Rad2Deg;
    const float flat = std::hypot(d.x, d.z);
    const float pitchWant = level ? -8.f : std::atan2(d.y, std::max(flat, 1e-3f)) * Platform::Math::Rad2Deg;
    const float dy = WrapDegrees(yawWant - yawNow), dp = pitchWant - pitchNow;
    auto step = [maxStep](float err) {
        const float s = std::clamp(err * 0.5f, -maxStep, maxStep);
        return std::abs(err) < 0.05f ? 0.f : s;
    };
    SendLook(step(dy), step(dp));
    return level ? std::abs(dy) : std::hypot(dy, dp);
}

bool ClearSight(Ordvane::Player& p, GameObject& target, const Vector3& point)
{
    Transform* view = ViewOf(p);
    const Vector3 from = view->position();
    const Vector3 d = point - from;
    const float len = glm::length(d);
    if (len < 1e-3f)
        return true;
    Platform::RayHit hit;
    if (!Cast(from, d / len, len + 0.5f, hit))
        return true;
    // The target's own collider, or something lying at the aim point (a pickup on a marker).
    return (hit.collider && IsBelow(hit.collider->transform(), target.transform())) ||
           glm::length(hit.point - point) < 0.12f;
}

// Where to walk to reach `aim`: the nearest mesh point (on rings round it) from whose eye height
// the aim point can be seen, so a thing by a wall is approached from its own side of the wall.
Vector3 StandPoint(GameObject* target, const Vector3& aim)
{
    std::optional<Vector3> best;
    float bestDistance = 0.f;
    for (float r : {0.f, 0.5f, 1.0f, 1.5f})
        for (int k = 0; k < (r == 0.f ? 1 : 12); ++k) {
            const float a = static_cast<float>(k) * (2.f * 3.14159265f / 12.f);
            Platform::NavMeshHit hit;
            const Vector3 probe = aim + Vector3(std::sin(a) * r, -1.f, std::cos(a) * r);
            if (!Platform::Navigation::SamplePosition(probe, 1.5f, hit))
                continue;
            const Vector3 eye = hit.position + Vector3(0.f, 1.6f, 0.f);
            const Vector3 d = aim - eye;
            const float len = glm::length(d);
            Platform::RayHit ray;
            const bool seen = len < 1e-3f ||
                !Cast(eye, d / len, len, ray) ||
                (target && ray.collider && IsBelow(ray.collider->transform(), target->transform())) ||
                glm::length(ray.point - aim) < 0.2f;
            const float flat = Horizontal(hit.position, aim);
            if (seen && (!best || flat < bestDistance)) {
                best = hit.position;
                bestDistance = flat;
            }
        }
    if (best)
        return *best;
    Platform::NavMeshHit hit;
    return Platform::Navigation::SamplePosition(aim, 2.5f, hit) ? hit.position : aim;
}

// The interaction ray (2.5 m straight ahead of the view) meets the target, or a thing lying at
// the aim point.
bool RayMeets(Ordvane::Player& p, GameObject& target, const Vector3& point)
{
    Transform* view = ViewOf(p);
    Platform::RayHit hit;
    if (!Cast(view->position(), view->forward(), 2.5f, hit))
        return false;
    // The game names what it meets by the object owning the hit collider: a target with a
    // collider of its own must be hit on it.
    if (Platform::Collider* own = SolidCollider(target))
        return hit.collider == own;
    return glm::length(hit.point - point) < 0.12f;
}

// Ghosts ------------------------------------------------------------------------------------------
struct Sighting {
    GhostController* ghost = nullptr;
    Vector3 aim{0.f};
    float distance = 0.f;
    float radius = 0.2f; // metres round the aim point that still hit
};

std::optional<Sighting> VisibleGhost(Ordvane::Player& p)
{
    Transform* view = ViewOf(p);
    const Vector3 from = view->position();
    std::optional<Sighting> best;
    for (GhostController* g : Platform::FindObjectsOfType<GhostController>()) {
        if (g->deathState)
            continue;
        // The head counts double; the torso is the surer mark from afar.
        for (const char* part : {"Figure/Head", "Figure/Torso"}) {
            Transform* t = g->transform()->Find(part);
            const Vector3 aim = t ? AimPointOf(*t->gameObject()) : g->transform()->position() + Vector3(0, 1.1f, 0);
            const Vector3 d = aim - from;
            const float len = glm::length(d);
            if (len > S().route.fightRange || len < 1e-3f)
                continue;
            if (part[7] == 'H' && len > 6.f)
                continue;
            Platform::RayHit hit;
            if (Cast(from, d / len, len + 0.2f, hit) &&
                !(hit.collider && IsBelow(hit.collider->transform(), g->transform())))
                continue;
            if (!best || len < best->distance - 0.5f)
                best = Sighting{g, aim, len, part[7] == 'H' ? 0.12f : 0.2f};
            break;
        }
    }
    return best;
}

// The live ghost in sight (its body seen from the player's eye, whatever the view's direction)
// nearest the player, or null.
GhostController* NearestGhost(Ordvane::Player& p)
{
    GhostController* best = nullptr;
    float bestDistance = 0.f;
    const Vector3 eye = ViewOf(p)->position();
    for (GhostController* g : Platform::FindObjectsOfType<GhostController>()) {
        if (g->deathState)
            continue;
        const Vector3 body = g->transform()->position() + Vector3(0.f, 1.1f, 0.f);
        const float len = glm::length(body - eye);
        Platform::RayHit hit;
        if (len > 1e-3f && Cast(eye, (body - eye) / len, len, hit) &&
            !(hit.collider && IsBelow(hit.collider->transform(), g->transform())))
            continue;
        const float d = glm::length(g->transform()->position() - p.transform()->position());
        if (!best || d < bestDistance) {
            best = g;
            bestDistance = d;
        }
    }
    return best;
}

// Rounds in the held gun's magazine, or nothing when the held item is not a gun.
std::optional<int> HeldRounds(Ordvane::Player& p)
{
    const auto& item = p.EquippedItem.Get();
    const Ordvane::ItemProperty::Value* ammo = item ? item->GetProperty("Ammo") : nullptr;
    if (!ammo)
        return std::nullopt;
    return static_cast<int>(ammo->Val().Current());
}

// The melee weapon in the player's hands (wielded or being wielded), or null.
const Ordvane::MeleeWeapon* HeldMelee(Ordvane::Player& p)
{
    const auto* handler = p.GetComponentInChildren<Ordvane::EquipmentHandler>();
    return handler ? dynamic_cast<const Ordvane::MeleeWeapon*>(handler->CurrentItem()) : nullptr;
}

// One frame of a melee fight: stand, keep the view on the ghost and swing when it is in reach.
bool FightMelee(Ordvane::Player& p, const Ordvane::MeleeWeapon& weapon)
{
    State& s = S();
    if (p.Health.Get() <= 0.f) { // caught: the route goes on after the respawn
        s.wasFighting = false;
        return false;
    }
    const std::optional<Sighting> seen = VisibleGhost(p);
    if (!seen) {
        s.wasFighting = false;
        return false;
    }
    if (!s.wasFighting)
        Platform::Log::Messagef("autopilot: ghost '{}' at {:.1f} m (melee)", seen->ghost->gameObject()->name(), seen->distance);
    s.wasFighting = true;
    SendStick({0.f, 0.f});
    const float error = AimAt(p, seen->aim, false, 16.f);
    // The hit test comes a cast delay (~0.15 s) after the click, so a swing starts a little
    // before a charging ghost is in reach; the click buffer keeps a click made in the cooldown.
    const float reach = weapon.Reach() + 0.4f;
    const float allowed = std::clamp(std::atan2(seen->radius, seen->distance) * Platform::Math::Rad2Deg, 2.f, 8.f);
    if (seen->distance <= reach && error < allowed && Now() - s.lastShot > 0.23f) {
        SendButton("UseEquipment", true);
        s.triggerDown = true;
        s.lastShot = Now();
    }
    return true;
}

// One frame of fighting; false when there is nothing to fight (the route goes on).
bool Fight(Ordvane::Player& p)
{
    State& s = S();
    if (s.triggerDown) { // a press is one frame
        SendButton("UseEquipment", false);
        s.triggerDown = false;
    }
    if (!s.route.fight)
        return false;
    if (const Ordvane::MeleeWeapon* melee = HeldMelee(p))
        return FightMelee(p, *melee);
    const std::optional<int> rounds = HeldRounds(p);
    if (!rounds)
        return false;
    const std::optional<Sighting> seen = VisibleGhost(p);
    if (!seen) {
        if (s.wasFighting && *rounds == 0 && Now() - s.lastReload > 2.5f) {
            SendButton("ReloadEquipment", true);
            SendButton("ReloadEquipment", false);
            s.lastReload = Now();
        }
        s.wasFighting = false;
        return false;
    }
    if (!s.wasFighting)
        Platform::Log::Messagef("autopilot: ghost '{}' at {:.1f} m", seen->ghost->gameObject()->name(), seen->distance);
    s.wasFighting = true;
    // Stand and shoot; back away when it is close.
    SendStick({0.f, seen->distance < 4.f ? -1.f : 0.f});
    const float error = AimAt(p, seen->aim, false, 16.f);
    if (*rounds == 0) {
        if (Now() - s.lastReload > 2.5f) {
            SendButton("ReloadEquipment", true);
            SendButton("ReloadEquipment", false);
            s.lastReload = Now();
        }
        return true;
    }
    // Well inside the part aimed at, so the allowed error shrinks with distance.
    const float allowed = std::clamp(std::atan2(seen->radius * 0.6f, seen->distance) * Platform::Math::Rad2Deg, 0.5f, 5.f);
    if (error < allowed && Now() - s.lastShot > 0.23f && !p.Reload.Active()) {
        SendButton("UseEquipment", true);
        s.triggerDown = true;
        s.lastShot = Now();
    }
    return true;
}

// Walking -----------------------------------------------------------------------------------------
// Walks towards `goal` along the navigation mesh. True once within `near` metres (horizontal)
// of `stopAt`; sets `failed` when it cannot get there.
bool WalkTowards(Ordvane::Player& p, const Vector3& goal, const Vector3& stopAt, float near, bool& failed)
{
    State& s = S();
    const Vector3 pos = p.transform()->position();
    if (Horizontal(pos, stopAt) <= near && std::abs(pos.y - goal.y) < 1.2f) {
        SendStick({0.f, 0.f});
        return true;
    }
    if (Now() - s.pathTime > 1.f || s.path.corners.empty()) {
        Platform::NavMeshPath path;
        if (!Platform::Navigation::CalculatePath(pos, goal, path) || path.corners.empty()) {
            Platform::Log::Errorf("autopilot: no path from ({:.2f}, {:.2f}, {:.2f}) to ({:.2f}, {:.2f}, {:.2f})",
                                  pos.x, pos.y, pos.z, goal.x, goal.y, goal.z);
            failed = true;
            return false;
        }
        s.path = path;
        s.pathTime = Now();
    }
    // No headway for 3 s: give up rather than walk into a wall for ever.
    if (glm::length(pos - s.lastProgressPos) > 0.3f) {
        s.lastProgressPos = pos;
        s.lastProgressTime = Now();
    } else if (Now() - s.lastProgressTime > 3.f) {
        Platform::Log::Errorf("autopilot: no headway at ({:.2f}, {:.2f}, {:.2f}), {:.2f} m short", pos.x, pos.y, pos.z,
                              Horizontal(pos, stopAt) - near);
        SendStick({0.f, 0.f});
        failed = true;
        return false;
    }
    // Drop the corners already reached.
    auto& c = s.path.corners;
    while (c.size() > 1 && Horizontal(pos, c.front()) < 0.35f)
        c.erase(c.begin());
    const Vector3 next = c.front();
    if (c.size() == 1 && Horizontal(pos, next) < 0.2f) {
        // The end of the mesh path and not near enough: a door or a wall is in the way, or was
        // when the path was planned (an opened door frees its doorway a moment later). Plan
        // again every half second until the headway check gives up.
        SendStick({0.f, 0.f});
        if (Now() - s.pathTime > 0.5f)
            s.path.Clear();
        return false;
    }
    const float yawError = AimAt(p, Vector3(next.x, pos.y + 1.6f, next.z), true);
    SendStick({0.f, yawError < 25.f ? 1.f : 0.f});
    return false;
}

void ResetWalk()
{
    State& s = S();
    s.path.Clear();
    s.pathTime = -100.f;
    s.lastProgressTime = Now();
    if (Ordvane::Player* p = FindPlayer())
        s.lastProgressPos = p->transform()->position();
}

// Loading -------------------------------------------------------------------------------------------
bool ReadVector(const json& j, Vector3& out)
{
    if (!j.is_array() || j.size() != 3)
        return false;
    for (size_t i = 0; i < 3; ++i)
        if (!j[i].is_number())
            return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

bool ParseStep(const json& j, RouteStep& out, std::string& error)
{
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    auto number = [&](const char* key, float& field, float lo, float hi) {
        if (!j.contains(key))
            return true;
        if (!j[key].is_number() || j[key].get<float>() < lo || j[key].get<float>() > hi) {
            error = fmt::format("'{}' must be a number from {} to {}", key, lo, hi);
            return false;
        }
        field = j[key].get<float>();
        return true;
    };
    if (j.contains("wait")) {
        out.kind = Kind::Wait;
        return number("wait", out.seconds, 0.f, 600.f);
    }
    if (j.contains("ui") && j["ui"].is_string()) {
        out.kind = Kind::Ui;
        out.target = j["ui"];
        return true;
    }
    if (j.contains("select") && j["select"].is_number_integer()) {
        out.kind = Kind::Select;
        out.slot = j["select"];
        if (out.slot < 0 || out.slot > 9) {
            error = "'select' must be a number key 0 to 9";
            return false;
        }
        return true;
    }
    if (j.contains("press") && j["press"].is_string()) {
        out.kind = Kind::Press;
        out.target = j["press"];
        out.seconds = 0.1f;
        return number("hold", out.seconds, 0.f, 60.f);
    }
    if (j.contains("walk") || j.contains("use")) {
        const bool use = j.contains("use");
        const json& t = use ? j["use"] : j["walk"];
        out.kind = use ? Kind::Use : Kind::Walk;
        out.near = use ? 1.6f : 0.5f;
        out.seconds = 0.3f;
        Vector3 v;
        if (t.is_string())
            out.target = t;
        else if (use && t.is_array() && !t.empty() &&
                 std::all_of(t.begin(), t.end(), [](const json& e) { return e.is_string(); })) {
            out.target = t[0];
            for (size_t i = 1; i < t.size(); ++i)
                out.alternatives.push_back(t[i]);
        } else if (!use && ReadVector(t, v))
            out.point = v;
        else {
            error = use ? "'use' must be an object path or a list of them" : "'walk' must be an object path or [x, y, z]";
            return false;
        }
        if (j.contains("at")) {
            Vector3 at;
            if (!ReadVector(j["at"], at)) {
                error = "'at' must be [x, y, z]";
                return false;
            }
            out.at = at;
        }
        if (j.contains("offset") && !ReadVector(j["offset"], out.offset)) {
            error = "'offset' must be [x, y, z]";
            return false;
        }
        return number("near", out.near, 0.f, 20.f) && number("hold", out.seconds, 0.f, 10.f) &&
               number("after", out.after, 0.f, 60.f);
    }
    if (j.contains("aim")) {
        out.kind = Kind::Aim;
        out.seconds = 5.f;
        const json& t = j["aim"];
        if (t.is_string() && t == "ghost")
            out.ghost = true;
        else if (t.is_string())
            out.target = t;
        else if (!ReadVector(t, out.offset)) {
            error = "'aim' must be \"ghost\", an object path or [x, y, z]";
            return false;
        }
        if (!out.ghost && out.target.empty()) {
            out.point = out.offset;
            out.offset = Vector3(0.f);
        }
        if (j.contains("offset") && !ReadVector(j["offset"], out.offset)) {
            error = "'offset' must be [x, y, z]";
            return false;
        }
        return number("timeout", out.seconds, 0.f, 60.f);
    }
    if (j.contains("waitGhost")) {
        out.kind = Kind::WaitGhost;
        out.seconds = 30.f;
        return number("waitGhost", out.near, 0.f, 50.f) && number("timeout", out.seconds, 0.f, 600.f);
    }
    if (j.contains("face")) {
        // Stands and keeps the view on a point or an object (a moving ghost stays in view).
        out.kind = Kind::Face;
        out.seconds = 1.f;
        Vector3 v;
        if (j["face"].is_string())
            out.target = j["face"];
        else if (ReadVector(j["face"], v))
            out.point = v;
        else {
            error = "'face' must be an object path or [x, y, z]";
            return false;
        }
        if (j.contains("offset") && !ReadVector(j["offset"], out.offset)) {
            error = "'offset' must be [x, y, z]";
            return false;
        }
        return number("for", out.seconds, 0.f, 60.f);
    }
    if (j.contains("quit")) {
        out.kind = Kind::Quit;
        return true;
    }
    error = "expected one of wait, ui, select, press, walk, use, aim, waitGhost, face, quit";
    return false;
}

// Step running --------------------------------------------------------------------------------------
void Fail(const std::string& why)
{
    State& s = S();
    Platform::Log::Errorf("autopilot: step {} of {} failed: {}", s.index + 1, s.route.name, why);
    SendStick({0.f, 0.f});
    s.finished = true;
    s.target = nullptr;
    Platform::Engine::Quit(); // a route that cannot go on ends the run
}

void NextStep()
{
    State& s = S();
    ++s.index;
    s.stepStarted = false;
}

// One frame of the current step.
void RunStep(Ordvane::Player* p)
{
    State& s = S();
    const RouteStep& step = s.route.steps[s.index];
    if (!s.stepStarted) {
        s.stepStarted = true;
        s.stepStart = s.phaseStart = Now();
        s.phase = 0;
        s.target = nullptr;
        ResetWalk();
        if (p) {
            const Vector3 pos = p->transform()->position();
            Platform::Log::Messagef("autopilot: step {} at {:.2f} s, player at ({:.2f}, {:.2f}, {:.2f})", s.index + 1,
                                    Now(), pos.x, pos.y, pos.z);
        }
    }
    const float inStep = Now() - s.stepStart;
    switch (step.kind) {
    case Kind::Wait:
        SendStick({0.f, 0.f});
        if (inStep >= step.seconds)
            NextStep();
        return;
    case Kind::Ui: {
        InputEvent e;
        e.kind = InputEvent::Kind::Ui;
        e.name = step.target;
        Input::Inject(e);
        NextStep();
        return;
    }
    case Kind::Select:
        if (Touch()) {
            HollowHouse::AutopilotTouch::Select(step.slot);
            NextStep();
            return;
        }
        // The number key goes down, types its digit, comes up: as a keyboard does.
        if (s.phase == 0) {
            InputEvent e;
            e.kind = InputEvent::Kind::Key;
            e.key = Platform::KeyCodeFromName(std::to_string(step.slot));
            e.down = true;
            Input::Inject(e);
            InputEvent t;
            t.kind = InputEvent::Kind::Text;
            t.text = std::to_string(step.slot);
            Input::Inject(t);
            s.phase = 1;
        } else {
            InputEvent e;
            e.kind = InputEvent::Kind::Key;
            e.key = Platform::KeyCodeFromName(std::to_string(step.slot));
            e.down = false;
            Input::Inject(e);
            NextStep();
        }
        return;
    case Kind::Press:
        if (s.phase == 0) {
            SendButton(step.target, true);
            s.phase = 1;
        } else if (inStep >= step.seconds) {
            SendButton(step.target, false);
            NextStep();
        }
        return;
    case Kind::Aim: {
        if (!p)
            return;
        SendStick({0.f, 0.f});
        Vector3 aim{0.f};
        if (step.ghost) {
            GhostController* g = NearestGhost(*p);
            if (!g)
                return Fail("no live ghost to aim at");
            aim = g->transform()->position();
        } else if (step.point) {
            aim = *step.point;
        } else {
            GameObject* target = FindPath(step.target, std::nullopt);
            if (!target)
                return Fail(fmt::format("no active object '{}'", step.target));
            aim = AimPointOf(*target);
        }
        if (AimAt(*p, aim + step.offset) < 0.5f)
            return NextStep();
        if (inStep > step.seconds)
            return Fail("could not turn to the aim point");
        return;
    }
    case Kind::WaitGhost: {
        if (!p)
            return;
        SendStick({0.f, 0.f});
        if (GhostController* g = NearestGhost(*p); g && glm::length(g->transform()->position() - p->transform()->position()) <= step.near) {
            const Vector3 at = g->transform()->position();
            Platform::Log::Messagef("autopilot: ghost '{}' within {:.1f} m, at ({:.2f}, {:.2f}, {:.2f})", g->gameObject()->name(),
                                    step.near, at.x, at.y, at.z);
            return NextStep();
        }
        if (inStep > step.seconds)
            return Fail(fmt::format("no ghost came within {:.1f} m", step.near));
        return;
    }
    case Kind::Quit:
        SendStick({0.f, 0.f});
        Platform::Engine::Quit();
        s.finished = true;
        s.target = nullptr;
        return;
    case Kind::Face: {
        if (!p)
            return;
        SendStick({0.f, 0.f});
        Vector3 aim{0.f};
        if (step.point) {
            aim = *step.point;
        } else {
            if (!s.target)
                s.target = FindPath(step.target, std::nullopt);
            if (!s.target || !s.target->activeInHierarchy())
                return Fail(fmt::format("no active object '{}'", step.target));
            aim = AimPointOf(*s.target) + step.offset;
        }
        AimAt(*p, aim, false, 16.f);
        if (inStep >= step.seconds)
            NextStep();
        return;
    }
    case Kind::Walk:
    case Kind::Use: {
        if (!p)
            return; // between scenes: wait for the player
        GameObject* target = nullptr;
        Vector3 aim{0.f};
        if (step.point) {
            aim = *step.point;
        } else {
            if (!s.target && s.phase == 0) {
                s.target = FindPath(step.target, step.at);
                for (size_t i = 0; !s.target && i < step.alternatives.size(); ++i)
                    s.target = FindPath(step.alternatives[i], step.at);
            }
            target = s.target.get();
            if (!target && s.phase == 0)
                return Fail(fmt::format("no active object '{}'", step.target));
            if (!target || !target->activeInHierarchy()) {
                // Gone while facing it or after the press (a pickup taken): the step is done.
                if (s.phase == 2)
                    SendButton("Interact", false);
                return NextStep();
            }
            aim = AimPointOf(*target) + step.offset;
        }
        if (s.phase == 0) { // walking there
            bool failed = false;
            if (s.path.corners.empty() || Now() - s.pathTime > 1.f) {
                const Vector3 was = s.goal;
                s.goal = StandPoint(target, aim);
                if (glm::length(was - s.goal) > 0.3f)
                    Platform::Log::Messagef("autopilot: heading for ({:.2f}, {:.2f}, {:.2f})", s.goal.x, s.goal.y, s.goal.z);
            }
            const Vector3 goal = s.goal;
            const bool sight = step.kind == Kind::Walk || ClearSight(*p, *target, aim);
            // Near enough but something in between: step closer, down to half a metre.
            const float near = sight ? step.near : std::max(0.5f, step.near - 0.5f * (Now() - s.phaseStart));
            if (!sight && Now() - s.phaseStart > 20.f)
                return Fail(fmt::format("no clear view of '{}'", step.target));
            if (WalkTowards(*p, goal, aim, near, failed) && sight) {
                if (step.kind == Kind::Walk)
                    return NextStep();
                s.phase = 1;
                s.phaseStart = Now();
                Platform::Log::Messagef("autopilot: facing ({:.2f}, {:.2f}, {:.2f}) from {:.2f} m", aim.x, aim.y, aim.z,
                                        glm::length(aim - ViewOf(*p)->position()));
            } else if (failed) {
                return Fail(fmt::format("cannot reach '{}'", step.point ? "the point" : step.target));
            }
            return;
        }
        if (s.phase == 1) { // facing it
            SendStick({0.f, 0.f});
            // Aimed at the middle but the ray meets something else first: try other points of
            // the target, a third of the way to its sides, one every 0.3 s.
            const int tryIndex = static_cast<int>((Now() - s.phaseStart) / 0.3f);
            if (tryIndex > 0 && target) {
                static const Vector3 kTries[] = {{0, 0.33f, 0}, {0.33f, 0, 0}, {-0.33f, 0, 0}, {0, 0, 0.33f},
                                                 {0, 0, -0.33f}, {0, -0.33f, 0}};
                if (Platform::Collider* own = SolidCollider(*target)) {
                    Vector3 lo, hi;
                    own->GetBounds(lo, hi);
                    aim += kTries[(tryIndex - 1) % 6] * (hi - lo);
                }
            }
            const float error = AimAt(*p, aim);
            if (target && (error < 6.f && RayMeets(*p, *target, aim))) {
                SendButton("Interact", true);
                {
                    Transform* view = ViewOf(*p);
                    Platform::RayHit hit;
                    if (Cast(view->position(), view->forward(), 2.5f, hit) && hit.collider)
                        Platform::Log::Messagef("autopilot: pressing on '{}' at {:.2f} m", hit.collider->gameObject()->name(), hit.distance);
                    else
                        Platform::Log::Message("autopilot: pressing on nothing");
                }
                s.phase = 2;
                s.phaseStart = Now();
            } else if (Now() - s.phaseStart > 3.f) {
                return Fail(fmt::format("cannot face '{}' (still {:.1f} degrees off)", step.target, AimAt(*p, aim)));
            }
            return;
        }
        if (s.phase == 2) { // holding the button
            AimAt(*p, aim);
            if (Now() - s.phaseStart >= std::max(step.seconds, 0.04f)) {
                SendButton("Interact", false);
                s.phase = 3;
                s.phaseStart = Now();
            }
            return;
        }
        if (Now() - s.phaseStart >= step.after)
            NextStep();
        return;
    }
    }
}

} // namespace

bool Load(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Platform::JsonResult read = Platform::ReadJson(text.str(), path, true); // routes may hold comments
    if (!read.ok) {
        error = read.error;
        return false;
    }
    const json& j = read.json;
    if (!j.is_object() || !j.contains("steps") || !j["steps"].is_array()) {
        error = path + ": expected a JSON object with a \"steps\" list";
        return false;
    }
    Route route;
    route.name = path;
    if (j.contains("fight"))
        route.fight = j["fight"].is_boolean() && j["fight"].get<bool>();
    if (j.contains("touch"))
        route.touch = j["touch"].is_boolean() && j["touch"].get<bool>();
    if (j.contains("fightRange") && j["fightRange"].is_number())
        route.fightRange = std::clamp(j["fightRange"].get<float>(), 1.f, 50.f);
    for (size_t i = 0; i < j["steps"].size(); ++i) {
        RouteStep step;
        std::string why;
        if (!ParseStep(j["steps"][i], step, why)) {
            error = fmt::format("{}: step {}: {}", path, i + 1, why);
            return false;
        }
        route.steps.push_back(step);
    }
    State& s = S();
    s = State{};
    s.route = std::move(route);
    s.loaded = true;
    HollowHouse::AutopilotTouch::Reset();
    return true;
}

void StepRoute();

void Step()
{
    if (!S().loaded || S().finished)
        return;
    if (Touch())
        HollowHouse::AutopilotTouch::BeginFrame();
    StepRoute();
    if (Touch())
        HollowHouse::AutopilotTouch::EndFrame();
}

void StepRoute()
{
    State& s = S();
    Ordvane::Player* p = FindPlayer();
    if (p && Fight(*p)) {
        if (s.stepStarted && s.phase == 2) { // a use cut short: let go and face it again
            SendButton("Interact", false);
            s.phase = 1;
            s.phaseStart = Now();
        }
        s.path.Clear(); // the way on is planned afresh from wherever the fight ended
        s.lastProgressTime = Now();
        return;
    }
    if (s.index >= s.route.steps.size()) {
        SendStick({0.f, 0.f});
        s.finished = true;
        s.target = nullptr;
        Platform::Log::Messagef("autopilot: route done at {:.2f} s", Now());
        return;
    }
    RunStep(p);
}

bool Finished() { return S().finished; }

} // namespace HollowHouse::Autopilot
