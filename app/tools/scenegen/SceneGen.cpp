/*
 * Expands a JSON source whose objects may call for named, parameterised parts into plain JSON, and
 * prints JSON in a readable layout. Expand sets the source's own parts aside and hands the rest to
 * an Expander, which walks the tree; at a "$use" it finds the part, puts the parameters into its
 * body and walks the result again, so parts can be built from parts. The part cache and the stack
 * of open part names last for one expansion. Problems are thrown as Error, naming the source and
 * the chain of parts that led there.
 */
#include "SceneGen.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

namespace SceneGen {

namespace {

// Deeper than any honest nesting of parts (the menu's deepest is 3): a longer chain is a cycle
// through parameter values, which the name stack alone does not see.
constexpr int kMaxDepth = 32;

// Tests the half-open range [from, to) of `s`, so names can be checked inside "${name}" without
// copying; an empty range is no name. The casts matter because isalpha and isalnum are undefined
// for negative char values.
bool IsName(const std::string& s, size_t from, size_t to)
{
    if (from >= to || !(std::isalpha(static_cast<unsigned char>(s[from])) || s[from] == '_'))
        return false;
    for (size_t i = from + 1; i < to; ++i)
        if (!(std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
            return false;
    return true;
}

bool IsDirective(const std::string& key) { return !key.empty() && key[0] == '$'; }

// A part split into its two halves. One written without "$body" keeps the empty `defaults` and has
// its whole definition as `body`.
struct Part {
    Json defaults = Json::object();
    Json body;
};

class Expander {
public:
    Expander(const Json& localParts, const PartLoader& loader, std::string where)
        : m_Local(localParts), m_Loader(loader), m_Where(std::move(where))
    {
    }

    // `depth` counts part uses, not JSON nesting: only Use raises it. Strings come back as
    // written, because "$name" is replaced only inside part bodies and defaults, never in the
    // source's own text.
    Json Value(const Json& v, int depth)
    {
        if (depth > kMaxDepth)
            Fail("parts nest deeper than " + std::to_string(kMaxDepth) + " (a part that uses itself?)");
        if (v.is_array())
            return Array(v, depth);
        if (!v.is_object())
            return v;
        // Tested before "$use", since an "$each" element carries both. Array handles such elements
        // itself, so one that arrives here stands somewhere else, such as under an object key.
        if (v.contains("$each"))
            Fail("\"$each\" stands only as an element of an array: " + Excerpt(v));
        // The expansion replaces the whole object and need not be an object itself; the keys
        // beside "$use" are its parameters.
        if (v.contains("$use"))
            return Use(v, Json::object(), depth);
        Json out = Json::object();
        for (const auto& [key, value] : v.items()) {
            if (key == "$doc")
                continue; // a note for the reader of the source
            if (IsDirective(key))
                Fail("unknown directive \"" + key + "\" in " + Excerpt(v));
            out[key] = Value(value, depth);
        }
        return out;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        std::string chain;
        // Outermost part first: a stack of a, b ends the message with " (in part 'a' < 'b')".
        for (const std::string& name : m_Stack)
            chain += (chain.empty() ? " (in part '" : "' < '") + name;
        throw Error(m_Where + ": " + what + (chain.empty() ? "" : chain + "')"));
    }

    static std::string Excerpt(const Json& v)
    {
        std::string s = v.dump();
        return s.size() > 120 ? s.substr(0, 117) + "..." : s;
    }

    // Only lists that come from a part are spliced, and by one level. If p's body is [2, 3], then
    // [1, {"$use": "p"}] gives [1, 2, 3], while a literal [1, [2, 3]] stays nested. An empty
    // "$each" adds nothing.
    Json Array(const Json& v, int depth)
    {
        Json out = Json::array();
        auto append = [&](Json item) {
            // A part whose body is a list of values stands for those values in a list.
            if (item.is_array())
                for (Json& e : item)
                    out.push_back(std::move(e));
            else
                out.push_back(std::move(item));
        };
        for (const Json& e : v) {
            if (e.is_object() && e.contains("$each")) {
                const Json& rows = e["$each"];
                if (!rows.is_array() || !e.contains("$use"))
                    Fail("\"$each\" takes a list of parameter objects and a \"$use\": " + Excerpt(e));
                for (const Json& row : rows) {
                    if (!row.is_object())
                        Fail("each row of \"$each\" is an object of parameters: " + Excerpt(row));
                    append(Use(e, row, depth));
                }
            } else if (e.is_object() && e.contains("$use")) {
                append(Use(e, Json::object(), depth));
            } else {
                out.push_back(Value(e, depth));
            }
        }
        return out;
    }

    // Expands the part a directive names with its parameters; `row` (from "$each") overrides the
    // directive's own. Parameter values are expanded where they are written, before they go in.
    Json Use(const Json& directive, const Json& row, int depth)
    {
        if (!directive["$use"].is_string())
            Fail("\"$use\" names a part: " + Excerpt(directive));
        const std::string name = directive["$use"].get<std::string>();
        Json given = Json::object();
        // The directive goes first so that the row's values overwrite its own: x = 1 on the
        // directive and x = 2 in the row gives 2.
        for (const Json* from : {&directive, &row})
            for (const auto& [key, value] : from->items()) {
                if (key == "$use" || key == "$each" || key == "$doc")
                    continue;
                if (IsDirective(key))
                    Fail("unknown directive \"" + key + "\" in " + Excerpt(directive));
                given[key] = Value(value, depth);
            }
        // The stack holds each part still being expanded, so this also catches a using b using a.
        // Parameter values were expanded above, before this part's name is pushed, so a part may
        // be passed to another use of itself.
        if (std::find(m_Stack.begin(), m_Stack.end(), name) != m_Stack.end())
            Fail("part '" + name + "' uses itself");
        const Part& part = Find(name);
        // Pushed only after Find, so an unknown part is reported against the parts that asked for
        // it.
        m_Stack.push_back(name);
        // A default may be made of the given parameters and the defaults before it ("plate":
        // "${name}", "pivot": "$anchor"); the parameters it names count as used.
        std::set<std::string> used;
        Json args = given;
        for (const auto& [key, value] : part.defaults.items())
            if (!given.contains(key))
                args[key] = Substitute(value, args, used);
        Json body = Substitute(part.body, args, used);
        // Catches misspelt parameters: each one given must be named by the body or by a default
        // that was applied, or have a default itself.
        for (const auto& [key, value] : given.items())
            if (!used.count(key) && !part.defaults.contains(key))
                Fail("part '" + name + "' has no parameter '" + key + "'");
        // Substitution comes first, so a parameter may even supply the name in a nested "$use".
        // The name stays on the stack during this walk for the cycle test.
        Json out = Value(body, depth + 1);
        m_Stack.pop_back();
        return out;
    }

    // The source's own parts hide those of the loader, and each definition is read once, then
    // cached. The returned reference stays valid as more parts are added, because std::map does
    // not move its elements.
    const Part& Find(const std::string& name)
    {
        if (auto it = m_Parts.find(name); it != m_Parts.end())
            return it->second;
        std::optional<Json> def;
        if (m_Local.is_object() && m_Local.contains(name))
            def = m_Local[name];
        else if (m_Loader) {
            try {
                def = m_Loader(name);
            } catch (const Error& e) {
                Fail(e.what()); // an unreadable part or a name leaving the folder, told with its user
            }
        }
        if (!def)
            Fail("unknown part '" + name + "'");
        Part part;
        if (def->is_object() && def->contains("$body")) {
            for (const auto& [key, value] : def->items())
                if (key != "$body" && key != "$defaults" && key != "$doc")
                    Fail("part '" + name + "' has \"" + key + "\" beside \"$body\", \"$defaults\" and \"$doc\"");
            if (def->contains("$defaults")) {
                if (!(*def)["$defaults"].is_object())
                    Fail("\"$defaults\" of part '" + name + "' is an object of parameter values");
                part.defaults = (*def)["$defaults"];
            }
            part.body = (*def)["$body"];
        } else {
            part.body = *def;
        }
        return m_Parts.emplace(name, std::move(part)).first->second;
    }

    // Fills parameters into values; object keys stay as written. With size = 3, "$size" becomes
    // the number 3, keeping its type, while "x${size}" becomes the text "x3". Inserted values are
    // not scanned again, so a '$' in them stays.
    Json Substitute(const Json& v, const Json& args, std::set<std::string>& used)
    {
        if (v.is_array()) {
            Json out = Json::array();
            for (const Json& e : v)
                out.push_back(Substitute(e, args, used));
            return out;
        }
        if (v.is_object()) {
            Json out = Json::object();
            for (const auto& [key, value] : v.items()) {
                // "key": "$name?" is left out when the part is used without that parameter.
                if (value.is_string()) {
                    const std::string& s = value.get_ref<const std::string&>();
                    // This form works only as the value of a key; as a list element, "$name?"
                    // stays literal text.
                    if (s.size() > 2 && s[0] == '$' && s.back() == '?' && IsName(s, 1, s.size() - 1)) {
                        if (args.contains(s.substr(1, s.size() - 2)))
                            out[key] = Arg(s.substr(1, s.size() - 2), args, used);
                        continue;
                    }
                }
                out[key] = Substitute(value, args, used);
            }
            return out;
        }
        if (!v.is_string())
            return v;
        const std::string& s = v.get_ref<const std::string&>();
        if (s.size() > 1 && s[0] == '$' && IsName(s, 1, s.size()))
            return Arg(s.substr(1), args, used);
        if (s.find('$') == std::string::npos)
            return v;
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '$') {
                out += s[i];
            } else if (i + 1 < s.size() && s[i + 1] == '$') {
                // "$$" escapes a dollar sign: "$${a}" comes out as "${a}" and "$$name" as "$name".
                out += '$';
                ++i;
            } else if (i + 1 < s.size() && s[i + 1] == '{') {
                const size_t close = s.find('}', i + 2);
                if (close == std::string::npos || !IsName(s, i + 2, close))
                    Fail("\"${\" opens no parameter name in \"" + s + "\"");
                // In "a${b}c", i is 1 and close is 4, so one character is taken from index 3;
                // setting i to close lets the loop go on at "c".
                const Json value = Arg(s.substr(i + 2, close - i - 2), args, used);
                if (value.is_string())
                    out += value.get<std::string>();
                else if (value.is_number())
                    out += value.dump();
                else
                    Fail("\"" + s + "\" puts a non-text value into text: " + Excerpt(value));
                i = close;
            } else {
                out += '$'; // "$1.99": no parameter follows
            }
        }
        return out;
    }

    // Lookups go through here so that `used` stays complete for the unknown-parameter test in Use.
    Json Arg(const std::string& name, const Json& args, std::set<std::string>& used)
    {
        if (!args.contains(name))
            Fail("no value for parameter '" + name + "'");
        used.insert(name);
        return args[name];
    }

    // Both references are borrowed, so the parts and the loader must outlive the Expander.
    const Json& m_Local;
    const PartLoader& m_Loader;
    std::string m_Where;
    std::map<std::string, Part> m_Parts;
    std::vector<std::string> m_Stack;
};

// One-line form with a space after each comma and colon; Put measures it to decide on breaking.
// Keys go through Json to be quoted and escaped.
std::string Compact(const Json& v)
{
    if (v.is_object()) {
        std::string s = "{";
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            s += (first ? "" : ", ") + Json(key).dump() + ": " + Compact(value);
            first = false;
        }
        return s + "}";
    }
    if (v.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i)
            s += (i ? ", " : "") + Compact(v[i]);
        return s + "]";
    }
    return v.dump();
}

// Lines of at most this many characters stay whole.
constexpr size_t kLineWidth = 110;

// `column` is how much of the current line is already taken, key included. Starting at column 10,
// a value of 100 characters stays whole and one of 101 is broken, its children then being judged
// separately. Scalars and empty containers are never broken.
void Put(std::string& o, const Json& v, size_t indent, size_t column)
{
    const std::string compact = Compact(v);
    if ((!v.is_object() && !v.is_array()) || v.empty() || column + compact.size() <= kLineWidth) {
        o += compact;
        return;
    }
    const std::string pad(indent + 2, ' ');
    o += v.is_object() ? "{\n" : "[\n";
    size_t i = 0;
    // For an array, items() gives the indices as keys, so keys are printed for objects only.
    for (const auto& [key, value] : v.items()) {
        o += pad;
        size_t col = pad.size();
        if (v.is_object()) {
            const std::string k = Json(key).dump() + ": ";
            o += k;
            col += k.size();
        }
        Put(o, value, indent + 2, col);
        o += ++i < v.size() ? ",\n" : "\n";
    }
    o += std::string(indent, ' ') + (v.is_object() ? "}" : "]");
}

} // namespace

Json Expand(const Json& source, const PartLoader& loader, const std::string& where)
{
    if (!source.is_object())
        throw Error(where + ": a source is a JSON object (a scene or a template)");
    const Json local = source.contains("$parts") ? source["$parts"] : Json::object();
    if (!local.is_object())
        throw Error(where + ": \"$parts\" is an object of named parts");
    // "$parts" and "$output" are allowed only at the top level; left in, Value would refuse them
    // as unknown directives.
    Json rest = Json::object();
    for (const auto& [key, value] : source.items())
        if (key != "$parts" && key != "$output")
            rest[key] = value;
    return Expander(local, loader, where).Value(rest, 0);
}

std::string Write(const Json& value)
{
    std::string o;
    Put(o, value, 0, 0);
    return o + "\n";
}

} // namespace SceneGen
