/*
 * Converts one input event to a JSON object and back. The member name that marks the kind ("key",
 * "touch", "mouse" and so on) decides which fields are written and which are required. Writing
 * does no checking, while reading tests types, ranges and unknown members and stops at the first
 * problem, which it reports as a field path plus a message. The two directions share no table, so
 * a new kind or a renamed member has to be changed in both.
 */
#include "platform/input/InputEvent.h"

#include "platform/resources/JsonReader.h"

#include <algorithm>
#include <iterator>

#include <charconv>
#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <cstdlib>

namespace Platform {

namespace {
using Json = nlohmann::json;

// The decimal that reads back as exactly `f`, as a double: 0.1f is written "0.1".
double Tidy(float f)
{
    char buf[32];
    // to_chars writes the shortest digits that identify the float but no terminator, so one byte
    // is held back for the '\0' that strtod needs. A plain cast of 0.1f to double would give
    // 0.10000000149011612 instead.
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// Checks single members for FromJson. It holds references to the caller's field and error strings,
// which stay untouched until something fails.
struct Reader {
    const Json& j;
    std::string& field;
    std::string& error;

    // Returns false in every case, so a check can record the problem and leave in one return
    // statement.
    bool Fail(std::string f, std::string e) { field = std::move(f); error = std::move(e); return false; }
    // Reads a required number within lo..hi, both ends included. `out` is written only on success,
    // and `prefix` puts the parent in the reported path, as in "touch.x".
    bool Number(const Json& obj, const char* key, float lo, float hi, float& out, const std::string& prefix = "")
    {
        // The presence test has to come first: operator[] on a const Json must not be given a key
        // that is absent.
        if (!obj.contains(key)) return Fail(prefix + key, "missing");
        const Json& v = obj[key];
        // NaN would slip through the range test below, since both of its comparisons are false for
        // NaN.
        if (!v.is_number() || !std::isfinite(v.get<double>()))
            return Fail(prefix + key, "expected a number");
        const double d = v.get<double>();
        if (d < lo || d > hi)
            return Fail(prefix + key, fmt::format("expected a number in {}..{}", lo, hi));
        out = static_cast<float>(d);
        return true;
    }
    bool Bool(const Json& obj, const char* key, bool& out)
    {
        if (!obj.contains(key)) return Fail(key, "missing");
        if (!obj[key].is_boolean()) return Fail(key, "expected true or false");
        out = obj[key].get<bool>();
        return true;
    }
    // Has no presence test of its own, so `key` must be known to exist. FromJson passes only the
    // member that selected the kind.
    bool Name(const Json& obj, const char* key, std::string& out)
    {
        if (!obj[key].is_string() || obj[key].get<std::string>().empty()) return Fail(key, "expected a non-empty string");
        out = obj[key].get<std::string>();
        return true;
    }
    // Every member of `obj` must be one of `allowed`.
    bool Only(const Json& obj, std::initializer_list<const char*> allowed, const std::string& prefix = "")
    {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || it.key() == a;
            // Refusing unknown members exposes misspellings: "fase" inside a touch is reported as
            // "touch.fase".
            if (!ok) return Fail(prefix + it.key(), "unknown field");
        }
        return true;
    }
};

constexpr float kBig = 1e6f; // pixel and degree magnitudes beyond this are typing mistakes
} // namespace

// FromJson compares against these same spellings, so a change here must be made there too.
std::string_view TouchPhaseName(TouchPhase p)
{
    switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
    }
    // Reached only by a value that none of the cases names.
    return "began";
}

Json InputEvent::ToJson() const
{
    Json j = Json::object();
    switch (kind) {
    case Kind::Key: j["key"] = std::string(KeyCodeName(key)); j["down"] = down; break;
    case Kind::Button: j["button"] = name; j["down"] = down; break;
    // The kind is called Joystick in code but "axis" in JSON.
    case Kind::Joystick: j["axis"] = name; j["x"] = Tidy(value.x); j["y"] = Tidy(value.y); break;
    case Kind::Touch: {
        Json t = {{"finger", finger}, {"phase", std::string(TouchPhaseName(phase))}, {"x", Tidy(position.x)}, {"y", Tidy(position.y)}};
        // Written only when true; FromJson treats the member as optional.
        if (fromMouse) t["mouse"] = true;
        j["touch"] = t;
        break;
    }
    case Kind::Ui: j["ui"] = name; break;
    case Kind::Look: j["look"] = {{"x", Tidy(value.x)}, {"y", Tidy(value.y)}}; break;
    case Kind::Mouse: {
        Json m = {{"dx", Tidy(value.x)}, {"dy", Tidy(value.y)}};
        // Both coordinates go out together, because FromJson demands the second once either is
        // present.
        if (hasPosition) { m["x"] = Tidy(position.x); m["y"] = Tidy(position.y); }
        j["mouse"] = m;
        break;
    }
    // The wheel travels in value.y alone, whereas a gamepad axis uses value.x.
    case Kind::Wheel: j["wheel"] = Tidy(value.y); break;
    case Kind::Text: j["text"] = text; break;
    case Kind::Gamepad: j["gamepad"] = std::string(GamepadAxisName(axis)); j["value"] = Tidy(value.x); break;
    case Kind::PointerLock: j["pointerLock"] = down; break;
    case Kind::Quit: j["quit"] = true; break;
    case Kind::App: j["app"] = name; break;
    }
    return j;
}

// Builds the event in a local and hands it over at the very end, so `out` keeps its old content on
// failure. An empty `field` means the problem lies with the object as a whole.
bool InputEvent::FromJson(const Json& j, InputEvent& out, std::string& field, std::string& error)
{
    Reader r{j, field, error};
    if (!j.is_object()) return r.Fail("", "expected an object");
    // A kind added here also needs its own branch below, since the final else takes whatever is
    // left as "quit".
    static constexpr const char* kinds[] = {"key", "button", "axis", "touch", "ui", "look", "mouse", "wheel", "text", "gamepad", "pointerLock", "quit", "app"};
    const char* kind = nullptr;
    for (const char* k : kinds)
        if (j.contains(k)) {
            // With both "key" and "touch" present, "key" is found first, so the field reported is
            // "touch" and the message names "key".
            if (kind) return r.Fail(k, std::string("an event has one kind; this one also has \"") + kind + "\"");
            kind = k;
        }
    if (!kind) return r.Fail("", "no event kind (key, button, axis, touch, ui, look, mouse, wheel, text, gamepad, pointerLock, quit, app)");
    InputEvent e;
    // Copied to a std::string so that == below compares characters, not pointers.
    const std::string k = kind;
    if (k == "key") {
        e.kind = Kind::Key;
        // "t" is accepted beside every kind but is not read here.
        if (!r.Only(j, {"t", "key", "down"})) return false;
        // The type test must precede get<std::string>(), which throws on other types. The lookup
        // result is stored within the condition, and None counts as unknown.
        if (!j["key"].is_string() || (e.key = KeyCodeFromName(j["key"].get<std::string>())) == KeyCode::None)
            return r.Fail("key", "unknown key " + JsonSnippet(j["key"]));
        if (!r.Bool(j, "down", e.down)) return false;
    } else if (k == "button") {
        e.kind = Kind::Button;
        // The chain stops at the first failing check, so its report is not overwritten by a later
        // one.
        if (!r.Only(j, {"t", "button", "down"}) || !r.Name(j, "button", e.name) || !r.Bool(j, "down", e.down)) return false;
    } else if (k == "axis") {
        e.kind = Kind::Joystick;
        if (!r.Only(j, {"t", "axis", "x", "y"}) || !r.Name(j, "axis", e.name)) return false;
        if (!r.Number(j, "x", -1.f, 1.f, e.value.x) || !r.Number(j, "y", -1.f, 1.f, e.value.y)) return false;
    } else if (k == "touch") {
        e.kind = Kind::Touch;
        const Json& t = j["touch"];
        if (!r.Only(j, {"t", "touch"})) return false;
        if (!t.is_object()) return r.Fail("touch", "expected an object with finger, phase, x and y");
        if (!r.Only(t, {"finger", "phase", "x", "y", "mouse"}, "touch.")) return false;
        // Only integers pass, so 3.0 is refused. The range is tested in 64 bits before the
        // narrowing to int, which could otherwise turn 4294967296 into finger 0.
        if (!t.contains("finger") || !t["finger"].is_number_integer() || t["finger"].get<int64_t>() < 0 || t["finger"].get<int64_t>() > 63)
            return r.Fail("touch.finger", "expected an integer in 0..63");
        e.finger = t["finger"].get<int>();
        // A missing or non-string phase becomes "", matches no name and ends in the same error as
        // a wrong one.
        const std::string phase = t.contains("phase") && t["phase"].is_string() ? t["phase"].get<std::string>() : "";
        if (phase == "began") e.phase = TouchPhase::Began;
        else if (phase == "moved") e.phase = TouchPhase::Moved;
        else if (phase == "stationary") e.phase = TouchPhase::Stationary;
        else if (phase == "ended") e.phase = TouchPhase::Ended;
        else if (phase == "canceled") e.phase = TouchPhase::Canceled;
        else return r.Fail("touch.phase", "expected \"began\", \"moved\", \"stationary\", \"ended\" or \"canceled\"");
        // Positions are fractions in 0..1 here, not pixels.
        if (!r.Number(t, "x", 0.f, 1.f, e.position.x, "touch.") || !r.Number(t, "y", 0.f, 1.f, e.position.y, "touch.")) return false;
        if (t.contains("mouse")) {
            if (!t["mouse"].is_boolean()) return r.Fail("touch.mouse", "expected true or false");
            e.fromMouse = t["mouse"].get<bool>();
        }
    } else if (k == "ui") {
        e.kind = Kind::Ui;
        if (!r.Only(j, {"t", "ui"}) || !r.Name(j, "ui", e.name)) return false;
    } else if (k == "look" || k == "mouse") {
        const bool look = k == "look";
        e.kind = look ? Kind::Look : Kind::Mouse;
        const Json& v = j[k];
        // Passes `kind` rather than `k` because the list holds C strings.
        if (!r.Only(j, {"t", kind})) return false;
        if (!v.is_object()) return r.Fail(k, look ? "expected an object with x and y" : "expected an object with dx and dy");
        const std::string p = k + ".";
        if (look) {
            if (!r.Only(v, {"x", "y"}, p) || !r.Number(v, "x", -kBig, kBig, e.value.x, p) || !r.Number(v, "y", -kBig, kBig, e.value.y, p)) return false;
        } else {
            if (!r.Only(v, {"dx", "dy", "x", "y"}, p) || !r.Number(v, "dx", -kBig, kBig, e.value.x, p) || !r.Number(v, "dy", -kBig, kBig, e.value.y, p)) return false;
            // The position is optional but comes as a pair: dx, dy and x without y fails with
            // "mouse.y" missing.
            if (v.contains("x") || v.contains("y")) {
                e.hasPosition = true;
                if (!r.Number(v, "x", 0.f, 1.f, e.position.x, p) || !r.Number(v, "y", 0.f, 1.f, e.position.y, p)) return false;
            }
        }
    } else if (k == "wheel") {
        e.kind = Kind::Wheel;
        if (!r.Only(j, {"t", "wheel"}) || !r.Number(j, "wheel", -1000.f, 1000.f, e.value.y)) return false;
    } else if (k == "text") {
        e.kind = Kind::Text;
        if (!r.Only(j, {"t", "text"})) return false;
        // An empty string is accepted here, unlike the names checked by Reader::Name.
        if (!j["text"].is_string()) return r.Fail("text", "expected a string");
        e.text = j["text"].get<std::string>();
    } else if (k == "gamepad") {
        e.kind = Kind::Gamepad;
        if (!r.Only(j, {"t", "gamepad", "value"})) return false;
        if (!j["gamepad"].is_string() || (e.axis = GamepadAxisFromName(j["gamepad"].get<std::string>())) == GamepadAxis::None)
            return r.Fail("gamepad", "unknown gamepad axis " + JsonSnippet(j["gamepad"]));
        if (!r.Number(j, "value", -1.f, 1.f, e.value.x)) return false;
    } else if (k == "pointerLock") {
        e.kind = Kind::PointerLock;
        if (!r.Only(j, {"t", "pointerLock"}) || !r.Bool(j, "pointerLock", e.down)) return false;
    } else if (k == "app") {
        e.kind = Kind::App;
        if (!r.Only(j, {"t", "app"})) return false;
        // A closed list, matched exactly including case.
        static constexpr const char* names[] = {"focus-lost", "focus-gained", "minimized", "restored", "background", "foreground"};
        if (!j["app"].is_string() || std::find(std::begin(names), std::end(names), j["app"].get<std::string>()) == std::end(names))
            return r.Fail("app", "expected focus-lost, focus-gained, minimized, restored, background or foreground, not " + JsonSnippet(j["app"]));
        e.name = j["app"].get<std::string>();
    } else {
        e.kind = Kind::Quit;
        if (!r.Only(j, {"t", "quit"})) return false;
        // Only the boolean true passes; false and the number 1 are both refused.
        if (j["quit"] != true) return r.Fail("quit", "expected true");
    }
    out = std::move(e);
    return true;
}

} // namespace Platform
