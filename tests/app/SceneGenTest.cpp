// The scene builder behind hh_scenegen: a part expands with its parameters wherever it is used
// (whole values, inside text, optional members, defaults made of other parameters), a list of
// rows becomes that many copies in place, parts nest, and every fault in a source names the part
// and the parameter at fault instead of writing a wrong scene.
#include "SceneGen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using SceneGen::Json;

// Parts as the parts folder would hold them, by name.
SceneGen::PartLoader Parts(std::map<std::string, std::string> texts)
{
    // The map is moved into the returned function, so the loader owns its texts and stays usable
    // after the call; kButton below relies on this.
    return [texts = std::move(texts)](const std::string& name) -> std::optional<Json> {
        auto it = texts.find(name);
        // An empty optional is the answer for an unknown name, and Expand turns it into the
        // "unknown part" error checked below. A known text is parsed anew on each call.
        if (it == texts.end())
            return std::nullopt;
        return Json::parse(it->second);
    };
}

// The fixed name "T.json" stands for the source file, and FaultsNameThePartAndTheParameter expects
// it at the head of each message.
Json Expand(const std::string& source, const SceneGen::PartLoader& loader = {})
{
    return SceneGen::Expand(Json::parse(source), loader, "T.json");
}

// Gives the message of a SceneGen::Error, or an empty string when the expansion succeeds. Only
// that type is caught, so malformed JSON in a test's own source raises the JSON library's
// exception and fails the test instead of passing as an expected fault.
std::string ErrorOf(const std::string& source, const SceneGen::PartLoader& loader = {})
{
    try {
        Expand(source, loader);
    } catch (const SceneGen::Error& e) {
        return e.what();
    }
    return "";
}

// Button covers each way to use a parameter: "$size" puts in the whole value, "${plate}_plate"
// builds text around it, "$id?" drops the member when no id is given, and the plate falls back to
// the name. The body of Pair is a list, so one use of it yields two buttons.
const auto kButton = Parts({
    {"Button", R"J({"$defaults": {"size": [300, 54], "plate": "${name}"},
                   "$body": {"name": "$name", "id": "$id?", "size": "$size",
                             "components": [{"type": "Image", "id": "${plate}_plate"},
                                            {"type": "Text", "m_Text": "$label", "m_Tip": "Press ${label} (${n})"}]}})J"},
    {"Pair", R"J([{"$use": "Button", "name": "${stem}A", "label": "A", "n": 1},
                 {"$use": "Button", "name": "${stem}B", "label": "B", "n": 2}])J"},
});

TEST(SceneGen, PartsExpandWithTheirParametersDefaultsAndOptionalMembers)
{
    // Play leaves size and plate to their defaults, so its plate id becomes "Play_plate". Back
    // sets both and gives no id, so its object must have no id member at all. The number n turns
    // into text inside the tip, as in "(1)".
    const Json out = Expand(R"J({"objects": [
        {"$use": "Button", "name": "Play", "label": "PLAY", "n": 1, "id": "intro_play"},
        {"$use": "Button", "name": "Back", "label": "BACK", "n": 2, "size": [200, 40], "plate": "HelpBack"}]})J",
                            kButton);
    const Json want = Json::parse(R"J({"objects": [
        {"name": "Play", "id": "intro_play", "size": [300, 54],
         "components": [{"type": "Image", "id": "Play_plate"}, {"type": "Text", "m_Text": "PLAY", "m_Tip": "Press PLAY (1)"}]},
        {"name": "Back", "size": [200, 40],
         "components": [{"type": "Image", "id": "HelpBack_plate"}, {"type": "Text", "m_Text": "BACK", "m_Tip": "Press BACK (2)"}]}]})J");
    EXPECT_EQ(out, want);
    // Key order is kept as written: the committed scenes are compared as text.
    EXPECT_EQ(out.dump(), want.dump());

    // A default made of an earlier default takes its value whole, whatever its type.
    const auto rect = Parts({{"Rect", R"J({"$defaults": {"anchor": [0, 1], "pivot": "$anchor"},
                                           "$body": {"m_AnchorMin": "$anchor", "m_Pivot": "$pivot"}})J"}});
    // Defaults are worked out after the given values are known: "b" passes only the anchor [1, 0]
    // and its pivot follows. In "c" a plain number replaces a default that is an array, so a
    // default does not fix the type of its parameter.
    EXPECT_EQ(Expand(R"J({"a": {"$use": "Rect"}, "b": {"$use": "Rect", "anchor": [1, 0]}, "c": {"$use": "Rect", "pivot": 5}})J", rect),
              Json::parse(R"J({"a": {"m_AnchorMin": [0, 1], "m_Pivot": [0, 1]}, "b": {"m_AnchorMin": [1, 0], "m_Pivot": [1, 0]},
                               "c": {"m_AnchorMin": [0, 1], "m_Pivot": 5}})J"));
}

TEST(SceneGen, RowsAndListPartsAreSplicedInPlaceAndPartsNest)
{
    // Four entries become six objects: the two rows give X and Y, and Pair gives TabA and TabB.
    // The n beside "$each" is shared by the rows, and Y replaces it with 9.
    const Json out = Expand(R"J({"objects": [
        {"name": "First"},
        {"$each": [{"name": "X", "label": "x"}, {"name": "Y", "label": "y", "n": 9}], "$use": "Button", "n": 0},
        {"$use": "Pair", "stem": "Tab"},
        {"name": "Last", "position": [1, 2, 3]}]})J",
                            kButton);
    // Reading a name from each element also proves the lists were flattened: an array left nested
    // in "objects" cannot be indexed by a string key and would throw.
    std::vector<std::string> names;
    for (const Json& o : out["objects"])
        names.push_back(o["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"First", "X", "Y", "TabA", "TabB", "Last"}));
    EXPECT_EQ(out["objects"][1]["components"][1]["m_Tip"], "Press x (0)"); // the common value
    EXPECT_EQ(out["objects"][2]["components"][1]["m_Tip"], "Press y (9)"); // the row's own wins
    // The value passes through two parts: Pair makes "TabB" from its stem and hands it to Button
    // as the name, from which the plate default is taken.
    EXPECT_EQ(out["objects"][4]["components"][0]["id"], "TabB_plate");
    EXPECT_EQ(out["objects"][5]["position"], Json::parse("[1, 2, 3]")); // plain lists stay lists
}

TEST(SceneGen, TextWithoutParametersIsKept)
{
    // Inside a part "$$" collapses to one dollar, while a dollar before a digit, as in "$2" or
    // "$9", is plain text and not a parameter. The "p" member stands outside any part and keeps
    // its text unchanged.
    const auto loader = Parts({{"Price", R"J({"m_Text": "$$1.99 or $2, ${what}", "m_Raw": "$9"})J"}});
    EXPECT_EQ(Expand(R"J({"o": {"$use": "Price", "what": "cheap"}, "p": "$1.99"})J", loader),
              Json::parse(R"J({"o": {"m_Text": "$1.99 or $2, cheap", "m_Raw": "$9"}, "p": "$1.99"})J"));
}

TEST(SceneGen, FaultsNameThePartAndTheParameter)
{
    // Each part prepares one kind of fault. Outer passes on a name but no label, so the error
    // arises one level down and must show the chain 'Outer' < 'Button'.
    const auto loader = Parts({
        {"Button", R"J({"name": "$name", "m_Text": "${label}"})J"},
        {"Loop", R"J({"$use": "Loop"})J"},
        {"Outer", R"J({"child": {"$use": "Button", "name": "$name"}})J"},
        {"Obj", R"J({"m_Text": "${what}"})J"},
        {"Odd", R"J({"$body": 1, "$params": []})J"},
    });
    // The error is a piece of the expected message, and an empty one means the source must expand
    // without a fault. The misspelt "lable" comes together with a correct label, so that the
    // surplus parameter is the only thing wrong.
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {R"J({"o": {"$use": "Missing"}})J", "unknown part 'Missing'"},
        {R"J({"o": {"$use": "Button", "name": "B"}})J", "no value for parameter 'label' (in part 'Button')"},
        {R"J({"o": {"$use": "Button", "name": "B", "label": "L", "lable": "L"}})J", "part 'Button' has no parameter 'lable'"},
        {R"J({"o": {"$use": "Outer", "name": "B"}})J", "no value for parameter 'label' (in part 'Outer' < 'Button')"},
        {R"J({"o": {"$use": "Loop"}})J", "part 'Loop' uses itself"},
        {R"J({"o": {"$use": "Obj", "what": [1]}})J", "puts a non-text value into text"},
        {R"J({"o": {"$use": "Odd"}})J", "has \"$params\" beside \"$body\""},
        {R"J({"o": {"$each": [{"name": "a"}], "$use": "Button"}})J", "\"$each\" stands only as an element of an array"},
        {R"J({"o": [{"$each": {"name": "a"}, "$use": "Button"}]})J", "\"$each\" takes a list"},
        {R"J({"o": {"$use": "Button", "name": "B", "label": "L", "$with": 1}})J", "unknown directive \"$with\""},
        {R"J({"o": {"$sue": "Button"}})J", "unknown directive \"$sue\""},
        {R"J({"o": {"$use": 3}})J", "\"$use\" names a part"},
        {R"J({"o": {"$use": "Obj", "what": "${x"}})J", ""}, // a value is not a part body: left alone
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.source, loader);
        // This case needs its own check, because a search for an empty string succeeds in any
        // message.
        if (*c.error == '\0') {
            EXPECT_EQ(error, "") << c.source;
            continue;
        }
        EXPECT_NE(error.find(c.error), std::string::npos) << c.source << "\n  gave: " << error;
        // Finding the prefix at position 0 shows that the message opens with the source's name.
        EXPECT_EQ(error.rfind("T.json: ", 0), 0u) << error;
    }
}

TEST(SceneGen, WriterKeepsShortValuesOnALineAndReadsBackEqual)
{
    // The values are chosen to be easily lost in writing: 1.0 and -0.0 beside the integer 2, a
    // non-ASCII letter, escaped quotes and a line break inside a text.
    const Json scene = Json::parse(R"J({"settings": {"ambient": [0.06, 0.06, 0.075], "fog": {"start": 3, "end": 22.5}},
        "objects": [{"name": "A", "position": [1.0, -0.0, 2], "components": [{"type": "Text", "m_Text": "Zoë \"quoted\"\nline"}]},
                    {"name": "B", "children": [{"name": "C", "components": [{"type": "RectTransform", "m_AnchorMin": [0, 1],
                     "m_AnchorMax": [0, 1], "m_Pivot": [0, 1], "m_SizeDelta": [1300, 140], "m_AnchoredPosition": [110, -90]}]}]}]})J");
    const std::string text = SceneGen::Write(scene);
    // The dumps are compared, not the values, because the JSON library holds 1.0 and 1 to be
    // equal; as text they differ.
    EXPECT_EQ(Json::parse(text).dump(), scene.dump()); // floats stay floats, order stays
    EXPECT_NE(text.find(R"J("ambient": [0.06, 0.06, 0.075])J"), std::string::npos) << text;
    // The closing newline also matters to the loop below, which measures a line only up to a
    // newline.
    EXPECT_EQ(text.back(), '\n');
    // Each line is measured without its newline, and in bytes, so a letter such as "ë" counts as
    // two.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 130u) << text.substr(start, end - start);
    EXPECT_EQ(SceneGen::Write(scene), text);
}

} // namespace
