#pragma once
// The scene builder's expansion and writer, apart from the files so that tests can feed it
// sources from memory. A source is a scene or template JSON value in which objects carrying a
// "$use" key stand for a part expanded in their place (docs/scene-sources.md):
//
//     {"$use": "SliderRow", "label": "LOOK SENSITIVITY", "y": -420}   one expansion
//     {"$each": [{"label": "A"}, {"label": "B"}], "$use": "Row", "y": 0}   one per row, spliced
//
// A part is any JSON value, or {"$defaults": {...}, "$body": <value>}; a default may be made of the
// given parameters and the defaults before it ("plate": "${name}", "pivot": "$anchor"). A "$doc" member is a note for the reader, dropped. In its body the string
// "$name" is replaced by the parameter's value (any JSON) and "${name}" inside a longer string by
// its text; "$$" starts a literal "$"; an object member "key": "$name?" is left out when the part
// is used without that parameter. Parts are found in the source's own "$parts" object first,
// then through the loader (the files of the parts folder). Expansion is pure: the same source and
// parts always give the same value.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace SceneGen {

using Json = nlohmann::ordered_json;

// A fault in a source or part, with the place it was found ("MainMenu.json: ...").
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns the part named `name` from outside the source, or nothing when there is none.
using PartLoader = std::function<std::optional<Json>(const std::string& name)>;

// The expanded value of `source` (its "$parts" and "$output" keys dropped). `where` names the
// source in error messages. Throws Error on an unknown part, a parameter missing or unused, a
// malformed directive or a part that uses itself.
Json Expand(const Json& source, const PartLoader& loader, const std::string& where);

// The text written for a scene or template: small values on one line, larger objects and arrays
// one key or element a line, two spaces an indent level, with a final newline. Deterministic.
std::string Write(const Json& value);

} // namespace SceneGen
