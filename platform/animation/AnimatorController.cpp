/*
 * Holds the state machine's data as vectors addressed by index, and fills it either step by step
 * from code or in one pass from JSON. FromJson reads the parameters before the layers, since
 * conditions and speed parameters are checked against those already read; ReadLayer likewise reads
 * a layer's states before the transitions that point at them. Destinations are resolved to state
 * indices while loading, whereas conditions keep their parameter's name. The readers stop at the
 * first fault, put its place in the shared error string and return false, and FromJson then drops
 * the half-built controller.
 */
#include "platform/animation/AnimatorController.h"

#include <nlohmann/json.hpp>

namespace Platform {

// The first of several equal names wins; -1 means none. The result is a position in states, so it
// holds only while the order of that vector is kept.
int AnimatorLayer::FindState(std::string_view name) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Appends without searching for the name, which must be new: with two equal names FindParameter
// keeps returning the earlier one.
int AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue)
{
    parameters.push_back({std::move(name), type, defaultValue});
    return static_cast<int>(parameters.size()) - 1;
}

int AnimatorController::AddLayer(std::string name, float weight, AnimatorLayerBlending blending)
{
    AnimatorLayer l;
    l.name = std::move(name);
    l.defaultWeight = weight;
    l.blending = blending;
    layers.push_back(std::move(l));
    return static_cast<int>(layers.size()) - 1;
}

int AnimatorController::AddState(int layer, std::string name, ClipPtr clip, float speed)
{
    // With no layer yet, one is made, so a single-layer machine can be built from AddState(0, ...)
    // alone. Only that one is made: asking for layer 1 on an empty controller still throws from
    // at() below.
    if (layers.empty())
        AddLayer("Base Layer");
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.speed = speed;
    auto& states = layers.at(static_cast<size_t>(layer)).states;
    states.push_back(std::move(s));
    return static_cast<int>(states.size()) - 1;
}

// Throws std::out_of_range for a bad layer or source state, but stores the destination as given,
// so it must be a state index of the same layer. The returned reference is for filling in
// conditions and times, and lasts until another transition is added to this state, as push_back
// may move the elements. Give it a condition or an exit time; the loader's check for that is not
// run here.
AnimatorTransition& AnimatorController::AddTransition(int layer, int from, int to)
{
    auto& t = layers.at(static_cast<size_t>(layer)).states.at(static_cast<size_t>(from)).transitions;
    t.push_back({});
    t.back().destination = to;
    return t.back();
}

// The returned reference lasts until the next any-state transition is added to this layer.
AnimatorTransition& AnimatorController::AddAnyStateTransition(int layer, int to)
{
    auto& t = layers.at(static_cast<size_t>(layer)).anyStateTransitions;
    t.push_back({});
    t.back().destination = to;
    return t.back();
}

namespace {
using nlohmann::json;

// Turns a JSON string into the enumerator at the same position in the name table: "Less" is at
// index 3 of kModes and gives AnimatorConditionMode::Less. Case matters. A non-string or unknown
// name returns false and leaves the output untouched.
template <class E, size_t N> bool EnumFrom(const json& j, const char* (&names)[N], E& out)
{
    if (!j.is_string())
        return false;
    for (size_t i = 0; i < N; ++i)
        if (j.get<std::string>() == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// The order in these tables must follow their enums in the header, because EnumFrom casts the
// position. A new enumerator needs its name at the same place.
const char* kParamTypes[] = {"Float", "Int", "Bool", "Trigger"};
const char* kModes[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
const char* kBlend[] = {"Override", "Additive"};

// Reads an optional number. An absent key is a success and leaves the default already in the
// output; a key that is there with another type, null included, fails with a text such as
// "layers[0].weight: expected a number".
bool Number(const json& o, const char* key, float& out, std::string& error, const std::string& where)
{
    if (!o.contains(key))
        return true;
    if (!o[key].is_number()) {
        error = where + "." + key + ": expected a number";
        return false;
    }
    out = o[key].get<float>();
    return true;
}

// The layer must already hold its states and the controller its parameters, since both are
// searched here. On failure the transition may be half filled, and the callers discard it.
bool ReadTransition(const json& j, const AnimatorLayer& layer, const AnimatorController& c, AnimatorTransition& t,
                    std::string& error, const std::string& where)
{
    if (!j.is_object() || !j.contains("to") || !j["to"].is_string()) {
        error = where + ": needs a string \"to\"";
        return false;
    }
    t.destination = layer.FindState(j["to"].get<std::string>());
    if (t.destination < 0) {
        error = where + ".to: no state '" + j["to"].get<std::string>() + "' in layer '" + layer.name + "'";
        return false;
    }
    // Giving an exit time switches it on, and an explicit hasExitTime has the last word. With
    // "exitTime": 0.9 alone the flag is true; adding "hasExitTime": false keeps the 0.9 but turns
    // the flag off, and the transition then needs a condition.
    t.hasExitTime = j.contains("exitTime");
    if (j.contains("hasExitTime")) {
        if (!j["hasExitTime"].is_boolean()) { error = where + ".hasExitTime: expected true or false"; return false; }
        t.hasExitTime = j["hasExitTime"].get<bool>();
    }
    if (!Number(j, "exitTime", t.exitTime, error, where) || !Number(j, "duration", t.duration, error, where) ||
        !Number(j, "offset", t.offset, error, where))
        return false;
    // A negative cross-fade time does not reject the document; it becomes an immediate switch.
    if (t.duration < 0.f) t.duration = 0.f;
    if (j.contains("canTransitionToSelf")) {
        if (!j["canTransitionToSelf"].is_boolean()) { error = where + ".canTransitionToSelf: expected true or false"; return false; }
        t.canTransitionToSelf = j["canTransitionToSelf"].get<bool>();
    }
    if (j.contains("conditions")) {
        const json& cs = j["conditions"];
        if (!cs.is_array()) { error = where + ".conditions: expected an array"; return false; }
        for (size_t i = 0; i < cs.size(); ++i) {
            const std::string cw = where + ".conditions[" + std::to_string(i) + "]";
            const json& cj = cs[i];
            if (!cj.is_object() || !cj.contains("parameter") || !cj["parameter"].is_string()) {
                error = cw + ": needs a string \"parameter\"";
                return false;
            }
            AnimatorCondition cond;
            cond.parameter = cj["parameter"].get<std::string>();
            int p = c.FindParameter(cond.parameter);
            if (p < 0) { error = cw + ": no parameter '" + cond.parameter + "'"; return false; }
            const auto type = c.parameters[static_cast<size_t>(p)].type;
            // The default test depends on the parameter: a number without a mode is tested with
            // Greater, against 0 if no threshold is given either, and a bool or trigger with If.
            cond.mode = (type == AnimatorParameterType::Float || type == AnimatorParameterType::Int)
                ? AnimatorConditionMode::Greater : AnimatorConditionMode::If;
            if (cj.contains("mode") && !EnumFrom(cj["mode"], kModes, cond.mode)) {
                error = cw + ".mode: expected one of If, IfNot, Greater, Less, Equals, NotEqual";
                return false;
            }
            if (!Number(cj, "threshold", cond.threshold, error, cw))
                return false;
            t.conditions.push_back(std::move(cond));
        }
    }
    if (t.conditions.empty() && !t.hasExitTime) {
        // Would fire every frame: the machine could never stay in its source state.
        error = where + ": a transition without conditions needs an exit time";
        return false;
    }
    return true;
}

// Fills a layer that the caller adds to the controller only on success. In the one-layer shorthand
// the JSON passed here is the whole document.
bool ReadLayer(const json& lj, AnimatorController& c, AnimatorLayer& layer, std::string& error, const std::string& where)
{
    if (lj.contains("name")) {
        if (!lj["name"].is_string()) { error = where + ".name: expected a string"; return false; }
        layer.name = lj["name"].get<std::string>();
    }
    if (!Number(lj, "weight", layer.defaultWeight, error, where))
        return false;
    if (lj.contains("blending") && !EnumFrom(lj["blending"], kBlend, layer.blending)) {
        error = where + ".blending: expected Override or Additive";
        return false;
    }
    if (!lj.contains("states") || !lj["states"].is_array()) {
        error = where + ".states: expected an array";
        return false;
    }
    const json& states = lj["states"];
    for (size_t i = 0; i < states.size(); ++i) { // names first: transitions may point forward
        const json& sj = states[i];
        const std::string sw = where + ".states[" + std::to_string(i) + "]";
        if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) {
            error = sw + ": needs a string \"name\"";
            return false;
        }
        AnimatorState s;
        s.name = sj["name"].get<std::string>();
        // Transitions and the default state refer to states by name, so a second state of the same
        // name could not be reached.
        if (layer.FindState(s.name) >= 0) { error = sw + ": state '" + s.name + "' is defined twice"; return false; }
        if (!Number(sj, "speed", s.speed, error, sw))
            return false;
        // The types are checked first because value() below throws on a key of the wrong type,
        // where bad data should end in an error text.
        for (const char* key : {"speedParameter", "tag"})
            if (sj.contains(key) && !sj[key].is_string()) {
                error = sw + "." + key + ": expected a string";
                return false;
            }
        s.speedParameter = sj.value("speedParameter", "");
        s.tag = sj.value("tag", "");
        if (!s.speedParameter.empty()) {
            int p = c.FindParameter(s.speedParameter);
            if (p < 0 || c.parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float) {
                error = sw + ".speedParameter: no float parameter '" + s.speedParameter + "'";
                return false;
            }
        }
        // A missing or null clip leaves the state empty. A string is a path to load; anything else
        // is parsed as a clip written in place, with the state's name passed along.
        if (sj.contains("clip") && !sj["clip"].is_null()) {
            const json& cj = sj["clip"];
            if (cj.is_string()) {
                s.clip = AnimationClip::Load(cj.get<std::string>());
                if (!s.clip) { error = sw + ".clip: cannot load '" + cj.get<std::string>() + "'"; return false; }
            } else {
                std::string clipError;
                s.clip = AnimationClip::FromJson(cj, s.name, clipError);
                if (!s.clip) { error = sw + ".clip: " + clipError; return false; }
            }
        }
        layer.states.push_back(std::move(s));
    }
    // Index 0, the default state when none is named, has to exist.
    if (layer.states.empty()) { error = where + ".states: a layer needs at least one state"; return false; }
    // Second pass, now that every name can be found. Index i means the same state in the JSON and
    // in layer.states, because the first pass added exactly one state per entry or returned.
    for (size_t i = 0; i < states.size(); ++i) {
        const json& sj = states[i];
        if (!sj.contains("transitions"))
            continue;
        const std::string sw = where + ".states[" + std::to_string(i) + "].transitions";
        if (!sj["transitions"].is_array()) { error = sw + ": expected an array"; return false; }
        for (size_t k = 0; k < sj["transitions"].size(); ++k) {
            AnimatorTransition t;
            if (!ReadTransition(sj["transitions"][k], layer, c, t, error, sw + "[" + std::to_string(k) + "]"))
                return false;
            layer.states[i].transitions.push_back(std::move(t));
        }
    }
    // Any-state entries go through the same reader, so they too need a condition or an exit time.
    if (lj.contains("anyState")) {
        if (!lj["anyState"].is_array()) { error = where + ".anyState: expected an array"; return false; }
        for (size_t k = 0; k < lj["anyState"].size(); ++k) {
            AnimatorTransition t;
            if (!ReadTransition(lj["anyState"][k], layer, c, t, error, where + ".anyState[" + std::to_string(k) + "]"))
                return false;
            layer.anyStateTransitions.push_back(std::move(t));
        }
    }
    // The first state listed is the default unless one is named: with states Idle and Run,
    // "defaultState": "Run" gives 1.
    layer.defaultState = 0;
    if (lj.contains("defaultState")) {
        if (!lj["defaultState"].is_string() || layer.FindState(lj["defaultState"].get<std::string>()) < 0) {
            error = where + ".defaultState: expected the name of a state of this layer";
            return false;
        }
        layer.defaultState = layer.FindState(lj["defaultState"].get<std::string>());
    }
    return true;
}
} // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& doc, const std::string& name, std::string& error)
{
    // Cleared first, so a string reused from an earlier call does not carry old text into a
    // successful load.
    error.clear();
    if (!doc.is_object()) {
        error = "a controller must be an object";
        return nullptr;
    }
    if (doc.contains("name") && !doc["name"].is_string()) {
        error = "name: expected a string";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->setName(doc.value("name", name));
    if (doc.contains("parameters")) {
        const json& ps = doc["parameters"];
        if (!ps.is_array()) { error = "parameters: expected an array"; return nullptr; }
        for (size_t i = 0; i < ps.size(); ++i) {
            const std::string pw = "parameters[" + std::to_string(i) + "]";
            const json& pj = ps[i];
            AnimatorParameter p;
            if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string() || !pj.contains("type") ||
                !EnumFrom(pj["type"], kParamTypes, p.type)) {
                error = pw + ": needs a string \"name\" and a \"type\" of Float, Int, Bool or Trigger";
                return nullptr;
            }
            p.name = pj["name"].get<std::string>();
            if (c->FindParameter(p.name) >= 0) { error = pw + ": parameter '" + p.name + "' is defined twice"; return nullptr; }
            if (pj.contains("default")) {
                const json& d = pj["default"];
                // Defaults are kept as floats whatever the parameter's type: true becomes 1 and 3
                // becomes 3.0.
                if (d.is_boolean()) p.defaultFloat = d.get<bool>() ? 1.f : 0.f;
                else if (d.is_number()) p.defaultFloat = d.get<float>();
                else { error = pw + ".default: expected a number or true/false"; return nullptr; }
            }
            c->parameters.push_back(std::move(p));
        }
    }
    // When "layers" is present, states at the top of the document are not read.
    if (doc.contains("layers")) {
        const json& ls = doc["layers"];
        if (!ls.is_array() || ls.empty()) { error = "layers: expected a non-empty array"; return nullptr; }
        for (size_t i = 0; i < ls.size(); ++i) {
            AnimatorLayer layer;
            if (!ReadLayer(ls[i], *c, layer, error, "layers[" + std::to_string(i) + "]"))
                return nullptr;
            c->layers.push_back(std::move(layer));
        }
    } else {
        AnimatorLayer layer; // one-layer shorthand: "states" etc. at the top
        if (!ReadLayer(doc, *c, layer, error, "base layer"))
            return nullptr;
        // Set after ReadLayer, which has taken the document's name for the layer. A document named
        // "Door" thus gives a controller "Door" with a layer "Base Layer".
        layer.name = "Base Layer";
        c->layers.push_back(std::move(layer));
    }
    return c;
}

} // namespace Platform
