/*
 * Checks the bounded JSON reader from both sides: what it refuses and how the error reads, and
 * what it accepts right up to the depth limit. Nested() builds the deep texts that most of the
 * tests feed to ReadJson. The last test goes through Resources::LoadJson with real files, to show
 * that content gets the same limits, and for that it swaps the shared content root and puts it
 * back.
 */
#include "platform/resources/JsonReader.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Platform::JsonSnippet;
using Platform::kMaxJsonDepth;
using Platform::ReadJson;

namespace {

// Nested(3, "1") gives "[[[1]]]"; with no inner text the innermost array is empty.
std::string Nested(int depth, const std::string& inner = "")
{
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// Every way a text can fail to be a document answers with the file and the place, and never
// throws or recurses past the limit.
TEST(JsonReader, BadTextIsAnErrorNamingFileAndPlace)
{
    // The limit is 128 open levels, so with 129 brackets the error points at the last one, column
    // 129. Objects count as levels too, and the number cases show that a value too large for a
    // double is refused, not turned into infinity.
    const struct {
        const char* name;
        std::string text;
        const char* expected; // in the error
    } cases[] = {
        {"syntax", "{\n  \"a\": 1,\n  oops\n}", "line 3"},
        {"number beyond a double", "{\"senX\":\n 1e400}", "line 2"},
        {"negative number beyond a double", "[-1e400]", "number overflow"},
        {"nested too deep", Nested(100000), "nested deeper than 128"},
        {"one past the limit", Nested(kMaxJsonDepth + 1), "line 1, column 129"},
        {"deep inside an object", "{\"a\": {\"b\": " + Nested(200) + "}}", "nested deeper"},
        {"truncated", "{\"a\": [1, 2", "parse error"},
        {"invalid UTF-8", "[\"\xff\xfe\"]", "parse error"},
        {"comment where none are allowed", "// hi\n{}", "parse error"},
        {"empty", "", "parse error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ReadJson(c.text, "file 'x.json'");
        EXPECT_FALSE(r.ok);
        // rfind from position 0 matches only at the start, so the caller's label has to lead the
        // message.
        EXPECT_EQ(r.error.rfind("file 'x.json': ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

TEST(JsonReader, GoodTextUpToTheLimitIsRead)
{
    // Exactly 128 levels still pass: the limit itself is allowed.
    const auto atLimit = ReadJson(Nested(kMaxJsonDepth, "1"), "x");
    ASSERT_TRUE(atLimit.ok) << atLimit.error;
    // Brackets inside strings are not nesting.
    const auto inString = ReadJson("{\"s\": \"" + std::string(1000, '[') + "\\\"]\"}", "x");
    ASSERT_TRUE(inString.ok) << inString.error;
    // 1000 opening brackets, the escaped quote and one closing bracket make 1002 characters. The
    // escaped quote also shows that the string is not taken to end there.
    EXPECT_EQ(inString.json["s"].get<std::string>().size(), 1002u);
    // The third argument allows comments, which the error cases show are refused without it.
    const auto commented = ReadJson("// a route\n{\"steps\": [] /* none */}", "x", true);
    ASSERT_TRUE(commented.ok) << commented.error;
    EXPECT_TRUE(commented.json["steps"].is_array());
}

TEST(JsonReader, SnippetIsShortAndSingleLine)
{
    const auto r = ReadJson(Nested(100, "\"key\""), "x");
    ASSERT_TRUE(r.ok);
    const std::string s = JsonSnippet(r.json, 20);
    // The cut falls after 20 characters and the dots come on top, so the result is 23 long.
    EXPECT_EQ(s, std::string(20, '[') + "...");
    EXPECT_EQ(JsonSnippet(nlohmann::json(std::string("\xff"))), "\"\xEF\xBF\xBD\"") << "invalid UTF-8 is replaced, not thrown";
}

// A content file too deep for the reader is an error, not a crash while the cache copies it.
TEST(JsonReader, ContentFilesGoThroughTheBoundedReader)
{
    namespace fs = std::filesystem;
    // mkdtemp writes the unique name over the X's in place, so `pattern` is the real path
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "hh-jsonreader-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // The root is shared by the whole process; it is kept here so that later tests get it back.
    const fs::path previous = Platform::Resources::Root();
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(fs::path(pattern) / "deep.json") << Nested(1000000);
    std::ofstream(fs::path(pattern) / "huge.json") << "{\"m_Speed\": 1e999}";
    ASSERT_TRUE(Platform::Resources::SetRoot(pattern));
    const auto deep = Platform::Resources::LoadJson("deep.json");
    EXPECT_FALSE(deep.ok);
    EXPECT_NE(deep.error.find("content file 'deep.json': line 1, column 129"), std::string::npos) << deep.error;
    const auto huge = Platform::Resources::LoadJson("huge.json");
    EXPECT_FALSE(huge.ok);
    EXPECT_NE(huge.error.find("huge.json"), std::string::npos) << huge.error;
    Platform::Resources::SetRoot(previous);
    fs::remove_all(pattern);
}

} // namespace
