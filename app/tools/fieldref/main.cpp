// hh_fieldref: the field reference (docs/field-reference.md) from the type registry: every
// registered component type with its base, and every record type, each field with its type,
// range, unit and default, then the numbers, vectors and colours that declare no range with the
// reason each gives. Deterministic: types and records sorted by name, fields in
// registration order. A default outside its own declared range is a registration fault, and so
// is a number, vector or colour field that declares neither a range nor why it has none: each is
// named on stderr and the tool fails, in every mode.
//
//     hh_fieldref                 the reference on stdout
//     hh_fieldref --write FILE    writes it to FILE
//     hh_fieldref --check FILE    fails (exit 1) when FILE differs, naming the command that rewrites it
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "shell/Registration.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Platform::FieldDoc;
using Platform::TypeInfo;

const char* const kRegenerate = "cmake --build build/dev --target field-reference";

// Table cells: pipes and line breaks would end the cell.
std::string Cell(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '|') out += "\\|";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

std::string Code(const std::string& s) { return s.empty() ? "" : "`" + Cell(s) + "`"; }

// "0..20" for each component, "length 0.5..2" for a vector's length, or "any: <why>".
std::string RangeCell(const FieldDoc& f)
{
    std::string s = f.range.set ? Platform::RangeText(f.range, "") : "";
    if (f.length.set)
        s += (s.empty() ? "" : ", ") + std::string("length ") + Platform::RangeText(f.length, "");
    if (!f.unbounded.empty())
        s += (s.empty() ? "any: " : "; ") + f.unbounded;
    return s;
}

struct Writer {
    std::ostringstream out;
    int faults = 0;
    std::vector<std::array<std::string, 3>> unbounded; // (type, field, why), in the order listed

    void Table(const std::string& owner, const std::vector<FieldDoc>& fields)
    {
        if (fields.empty()) {
            out << "No fields of its own.\n\n";
            return;
        }
        out << "| field | type | range | unit | default |\n|---|---|---|---|---|\n";
        for (const FieldDoc& f : fields) {
            out << "| " << Code(f.name) << " | " << Cell(f.type) << " | " << Cell(RangeCell(f)) << " | " << Cell(f.unit)
                << " | " << Code(f.value) << " |\n";
            for (const auto& o : f.defaultOutOfRange) {
                const std::string range =
                    o.range.empty() ? Platform::RangeText(f.range, f.unit) : o.range + " " + f.unit;
                std::fprintf(stderr, "hh_fieldref: %s.%s%s: default %s is outside %s\n", owner.c_str(), f.name.c_str(),
                    o.where.c_str(), o.value.c_str(), range.c_str());
                ++faults;
            }
            if (!f.unbounded.empty())
                unbounded.push_back({owner, f.name, f.unbounded});
            if (f.rangeable && !f.range.set && !f.length.set && f.unbounded.empty()) {
                std::fprintf(stderr,
                    "hh_fieldref: %s.%s (%s) declares no range: add .Range(min, max) (or .Length) to its "
                    "registration, or .Unbounded(\"why any value is valid\")\n",
                    owner.c_str(), f.name.c_str(), f.type.c_str());
                ++faults;
            }
        }
        out << "\n";
    }
};

// The first concrete type (by name) derived from `abstract`, whose object shows the defaults.
const TypeInfo* ConcreteOf(const TypeInfo* abstract, const std::vector<const TypeInfo*>& all)
{
    for (const TypeInfo* t : all)
        if (t->makeDefault && t != abstract && t->IsA(abstract))
            return t;
    return nullptr;
}

std::string Generate(int& faults)
{
    Writer w;
    w.out << "# Field reference\n\n"
             "Generated from the type registry by `hh_fieldref` (app/tools/fieldref); do not edit by hand.\n"
             "After changing a registered field, rewrite it with `"
          << kRegenerate
          << "` and commit it\n"
             "(the test `docs.FieldReference` fails while it is out of date).\n\n"
             "Every component type that scenes and templates name in `\"type\"`, with the type it derives from,\n"
             "then the record types used as field values. A field's range is inclusive, in its unit: the\n"
             "loader clamps a value outside it and warns, naming file, object, component, field, value and\n"
             "range. A vector's or colour's range holds for each component (the warning names the axis: `.y`,\n"
             "`.g`); a vector may also bound its length (a direction that must not be zero: a zero vector keeps\n"
             "the value it had). Colours are 0..1 unless their unit says HDR. A number, vector or colour with no\n"
             "range says why (\"any: …\"): positions and offsets in a space where every value is valid, ids,\n"
             "layer masks, indices the code checks; they are listed together at the end. Defaults are the\n"
             "members' initialisers; for an abstract type they are shown as the first concrete type derived\n"
             "from it constructs them. Fields of a base are listed under the base.\n"
             "Formats: docs/scene-format.md.\n\n## Components\n\n";
    const std::vector<const TypeInfo*> all = Platform::TypeRegistry::All();
    for (const TypeInfo* t : all) {
        const TypeInfo* base = t->base();
        w.out << "### " << t->name << "\n\n";
        w.out << "Base: `" << (base ? base->name : "none") << "`";
        const TypeInfo* maker = t->makeDefault ? t : ConcreteOf(t, all);
        if (!t->create)
            w.out << " · abstract" << (maker ? " (defaults as in `" + maker->name + "`)" : "");
        w.out << "\n\n";
        std::unique_ptr<Platform::Component> defaults = maker ? maker->makeDefault() : nullptr;
        std::vector<FieldDoc> fields;
        for (const auto& f : t->fields)
            fields.push_back(f.Describe(defaults.get()));
        w.Table(t->name, fields);
    }
    w.out << "## Records\n\n";
    std::vector<Platform::RecordInfo> records = Platform::RecordTypes();
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& r : records) {
        w.out << "### " << r.name << "\n\n";
        w.Table(r.name, r.describe());
    }
    w.out << "## Numbers, vectors and colours with no range\n\n"
             "Each says why any value is valid; every other such field above declares a range.\n\n"
             "| type | field | why |\n|---|---|---|\n";
    for (const auto& [owner, field, why] : w.unbounded)
        w.out << "| " << owner << " | " << Code(field) << " | " << Cell(why) << " |\n";
    faults = w.faults;
    return w.out.str();
}

int Usage()
{
    std::fprintf(stderr, "usage: hh_fieldref [--write FILE | --check FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!(argc == 1 || (argc == 3 && (mode == "--write" || mode == "--check"))))
        return Usage();
    Shell::RegisterShellTypes(); // every layer's types, as the game registers them
    int faults = 0;
    const std::string text = Generate(faults);
    if (faults) {
        std::fprintf(stderr, "hh_fieldref: %d field(s) with a default outside its range or no range declared: see above\n", faults);
        return 1;
    }
    if (argc == 1) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    const std::string path = argv[2];
    if (mode == "--write") {
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out) {
            std::fprintf(stderr, "hh_fieldref: cannot write %s\n", path.c_str());
            return 1;
        }
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream current;
    current << in.rdbuf();
    if (!in || current.str() != text) {
        std::fprintf(stderr, "hh_fieldref: %s is out of date with the type registry: run `%s` and commit the file\n",
            path.c_str(), kRegenerate);
        return 1;
    }
    return 0;
}
