/*
 * Turns a JSON input map into button and axis bindings, and lays a player's own keys over an
 * existing map. Parse hands both sections to ReadSection, which runs ReadButton or ReadAxis on
 * each entry; these share ReadKeys and ReadNumber for the values. Errors travel back as text: the
 * inner readers say what was expected and their callers put the entry and field in front. Both
 * entry points build the result in a separate map and move it into place last, so refused input
 * leaves the current bindings as they were.
 */
#include "platform/input/InputMap.h"

#include "platform/resources/JsonReader.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

namespace Platform {

namespace {
using Json = nlohmann::json;

// Relies on the gamepad buttons being the last block of KeyCode, from GamepadA up to Count; a key
// added after them would count as a gamepad button.
bool IsGamepadKey(KeyCode k) { return k >= KeyCode::GamepadA && k < KeyCode::Count; }

// Replaces `out` rather than adding to it; an empty array is valid and leaves no keys. A bad name
// stops the read with `out` partly filled, so callers pass a list they can throw away.
bool ReadKeys(const Json& j, std::vector<KeyCode>& out, std::string& err)
{
    if (!j.is_array()) { err = "expected an array of key names"; return false; }
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string()) { err = "[" + std::to_string(i) + "] expected a key name"; return false; }
        const KeyCode k = KeyCodeFromName(j[i].get<std::string>());
        // None doubles as the "not found" result, so the literal name "None" is refused as well.
        if (k == KeyCode::None) { err = "[" + std::to_string(i) + "] unknown key '" + j[i].get<std::string>() + "'"; return false; }
        out.push_back(k);
    }
    return true;
}

// Both limits are inclusive, and `out` keeps its default when the value is refused.
bool ReadNumber(const Json& j, float lo, float hi, float& out, std::string& err)
{
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < lo || j.get<double>() > hi) {
        err = fmt::format("expected a number in {}..{}", lo, hi);
        return false;
    }
    out = j.get<float>();
    return true;
}

bool ReadButton(const Json& j, ButtonBinding& b, std::string& field, std::string& err)
{
    if (!j.is_object()) { err = "expected an object"; return false; }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Set before the value is read, so on failure the caller knows which field was at fault.
        // It stays empty when the entry itself is not an object.
        field = it.key();
        if (it.key() == "keys") {
            if (!ReadKeys(*it, b.keys, err)) return false;
        } else if (it.key() == "gamepadAxes") {
            if (!it->is_array()) { err = "expected an array of gamepad axis names"; return false; }
            for (const auto& a : *it) {
                const GamepadAxis ax = a.is_string() ? GamepadAxisFromName(a.get<std::string>()) : GamepadAxis::None;
                if (ax == GamepadAxis::None) { err = "unknown gamepad axis " + JsonSnippet(a); return false; }
                b.axes.push_back(ax);
            }
        } else if (it.key() == "axisThreshold") {
            if (!ReadNumber(*it, 0.01f, 1.f, b.axisThreshold, err)) return false;
        } else {
            err = "unknown field";
            return false;
        }
    }
    return true;
}

// Fields left out keep the defaults of AxisBinding, because the entry comes in freshly
// constructed. Works like ReadButton, with `field` following the loop.
bool ReadAxis(const Json& j, AxisBinding& a, std::string& field, std::string& err)
{
    if (!j.is_object()) { err = "expected an object"; return false; }
    for (auto it = j.begin(); it != j.end(); ++it) {
        field = it.key();
        const std::string& k = it.key();
        if (k == "negative") { if (!ReadKeys(*it, a.negative, err)) return false; }
        else if (k == "positive") { if (!ReadKeys(*it, a.positive, err)) return false; }
        else if (k == "gamepad") {
            a.gamepad = it->is_string() ? GamepadAxisFromName(it->get<std::string>()) : GamepadAxis::None;
            if (a.gamepad == GamepadAxis::None) { err = "unknown gamepad axis " + JsonSnippet(*it); return false; }
        } else if (k == "invert") {
            if (!it->is_boolean()) { err = "expected true or false"; return false; }
            a.invert = it->get<bool>();
        } else if (k == "deadZone") { if (!ReadNumber(*it, 0.f, 0.95f, a.deadZone, err)) return false; }
        else if (k == "sensitivity") { if (!ReadNumber(*it, -1000.f, 1000.f, a.sensitivity, err)) return false; }
        else if (k == "gamepadSpeed") { if (!ReadNumber(*it, 0.f, 100000.f, a.gamepadSpeed, err)) return false; }
        else if (k == "mouse") {
            const std::string m = it->is_string() ? it->get<std::string>() : "";
            // These three names are matched with exact case, unlike key and gamepad axis names,
            // which ignore it.
            if (m == "X") a.mouse = MouseAxis::X;
            else if (m == "Y") a.mouse = MouseAxis::Y;
            else if (m == "Wheel") a.mouse = MouseAxis::Wheel;
            else { err = "expected \"X\", \"Y\" or \"Wheel\""; return false; }
        } else {
            err = "unknown field";
            return false;
        }
    }
    return true;
}

// Map is either of InputMap's two maps, and its mapped_type picks the binding struct that `read`
// fills. A missing section is not an error and leaves `out` untouched.
template <class Map, class Reader>
bool ReadSection(const Json& j, const char* section, Map& out, Reader read, std::string& error)
{
    if (!j.contains(section))
        return true;
    const Json& s = j[section];
    if (!s.is_object()) { error = std::string(section) + ": expected an object"; return false; }
    for (auto it = s.begin(); it != s.end(); ++it) {
        typename Map::mapped_type entry;
        std::string field, err;
        if (!read(*it, entry, field, err)) {
            // For an unknown key this gives, for example: buttons 'Jump', field 'keys': [0]
            // unknown key 'Foo'.
            error = std::string(section) + " '" + it.key() + "'" + (field.empty() ? "" : ", field '" + field + "'") + ": " + err;
            return false;
        }
        out[it.key()] = std::move(entry);
    }
    return true;
}
} // namespace

bool InputMap::Parse(const Json& j, InputMap& out, std::string& error)
{
    if (!j.is_object()) { error = "expected an object with \"buttons\" and \"axes\""; return false; }
    // Other top-level names are refused, so a misspelt section is reported instead of being taken
    // for a missing one.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "buttons" && it.key() != "axes") { error = "unknown field '" + it.key() + "'"; return false; }
    InputMap m;
    if (!ReadSection(j, "buttons", m.buttons, ReadButton, error)) return false;
    if (!ReadSection(j, "axes", m.axes, ReadAxis, error)) return false;
    out = std::move(m);
    return true;
}

bool InputMap::ApplyUserOverrides(const Json& j, std::string& error)
{
    if (!j.is_object()) { error = "expected an object"; return false; }
    // Changes go into a copy, so an error in a later entry also drops the overrides already
    // applied before it.
    InputMap result = *this;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "buttons" && it->is_object()) {
            for (auto b = it->begin(); b != it->end(); ++b) {
                auto found = result.buttons.find(b.key());
                std::vector<KeyCode> keys;
                std::string err;
                if (found == result.buttons.end()) { error = "buttons '" + b.key() + "': no such button"; return false; }
                if (!ReadKeys(*b, keys, err)) { error = "buttons '" + b.key() + "': " + err; return false; }
                auto& cur = found->second.keys;
                // Only the keyboard and mouse keys make way; the new ones go in front of the
                // gamepad buttons that remain. With keys Space and GamepadA, an override of ["W"]
                // gives W, GamepadA.
                std::erase_if(cur, [](KeyCode k) { return !IsGamepadKey(k); });
                cur.insert(cur.begin(), keys.begin(), keys.end());
            }
        } else if (it.key() == "axes" && it->is_object()) {
            for (auto a = it->begin(); a != it->end(); ++a) {
                auto found = result.axes.find(a.key());
                if (found == result.axes.end()) { error = "axes '" + a.key() + "': no such axis"; return false; }
                if (!a->is_object()) { error = "axes '" + a.key() + "': expected an object"; return false; }
                for (const char* side : {"negative", "positive"}) {
                    // A side that is not mentioned keeps its keys, so a player can rebind
                    // "negative" alone.
                    if (!a->contains(side)) continue;
                    std::string err;
                    auto& dst = std::string(side) == "negative" ? found->second.negative : found->second.positive;
                    // Reads straight into the copied axis; a list left half filled by a bad name
                    // is discarded with the copy.
                    if (!ReadKeys((*a)[side], dst, err)) { error = "axes '" + a.key() + "', field '" + side + "': " + err; return false; }
                }
            }
        } else {
            error = "unknown field '" + it.key() + "'";
            return false;
        }
    }
    *this = std::move(result);
    return true;
}

} // namespace Platform
