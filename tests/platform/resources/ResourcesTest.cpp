/*
 * Runs the resource reader against a real folder tree made afresh for each test, with a content
 * root and a neighbour folder that must stay out of reach. The tests follow a path through its
 * stages: resolving it inside the root, reading text or bytes, parsing and caching JSON, and
 * listing folders by walking or from a manifest. The root, the cache and the log capture are
 * static state shared by all calls, so tests set the root in SetUp, clear the cache where they
 * need a fresh read, and pair each BeginCapture with an EndCapture.
 */
#include "platform/resources/Resources.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;
using Platform::Log;
using Platform::LogLevel;
using Platform::Resources;

namespace {

// Makes missing parent folders and replaces a file that already exists, which the tests use to
// change content between two loads. Binary mode keeps line endings as given, and the stream closes
// before the function returns.
void WriteFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A content root beside a folder outside it, with symlinks leading in and out.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "hh-resources-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // The temp folder may itself lie behind a symlink. Resolved paths are compared with
        // m_Root, so the base has to be in its real form too.
        m_Base = fs::canonical(pattern);
        m_Root = m_Base / "content";
        const fs::path outside = m_Base / "outside";
        WriteFile(outside / "secret.json", "{\"secret\": true}");
        WriteFile(m_Root / "a.json", "{\"a\": 1}");
        WriteFile(m_Root / "Surfaces/Wood.json", "{}");
        WriteFile(m_Root / "Surfaces/sub/Tile.json", "{}");
        WriteFile(m_Root / "Surfaces/Metal.json", "{}");
        WriteFile(m_Root / "Surfaces/readme.txt", "notes");
        // Two links lead out of the root, one to a file and one to a folder; the third stays
        // inside and points at a.json.
        fs::create_symlink(outside / "secret.json", m_Root / "Surfaces/Escape.json");
        fs::create_directory_symlink(outside, m_Root / "linkdir");
        fs::create_symlink(m_Root / "a.json", m_Root / "alias.json");
        ASSERT_TRUE(Resources::SetRoot(m_Root));
    }
    void TearDown() override
    {
        // With an error code the removal reports failure instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(m_Base, ec);
    }

    // Holds both the content root and the folder outside it, so removing it clears everything a
    // test wrote.
    fs::path m_Base;
    fs::path m_Root;
};

TEST_F(ResourcesTest, PathsStayInsideTheRoot)
{
    // A file need not exist to resolve (NotYet.json), and a link inside the root resolves to its
    // target. A ".." part is refused even where the path would end inside, as in
    // "Surfaces/../a.json", and a link is judged by where it leads.
    const struct {
        const char* path;
        const char* expected; // relative to the root; nullptr when refused
    } cases[] = {
        {"a.json", "a.json"},
        {"./a.json", "a.json"},
        {"Surfaces/sub/Tile.json", "Surfaces/sub/Tile.json"},
        {"Surfaces/NotYet.json", "Surfaces/NotYet.json"},
        {"alias.json", "a.json"},
        {"", nullptr},
        {"..", nullptr},
        {"a/../../x", nullptr},
        {"Surfaces/../a.json", nullptr},
        {"/etc/passwd", nullptr},
        {"Surfaces/Escape.json", nullptr},
        {"linkdir/secret.json", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("path '") + c.path + "'");
        // A capture for each case keeps one path's errors from counting for the next.
        Log::BeginCapture();
        const auto resolved = Resources::ResolvePath(c.path);
        if (c.expected) {
            ASSERT_TRUE(resolved.has_value());
            EXPECT_EQ(*resolved, m_Root / c.expected);
            EXPECT_FALSE(Log::Contains("", LogLevel::Error));
        } else {
            EXPECT_FALSE(resolved.has_value());
            // A refusal has to quote the path as it was asked for.
            EXPECT_TRUE(Log::Contains(std::string("'") + c.path + "'", LogLevel::Error));
        }
        Log::EndCapture();
    }
}

TEST_F(ResourcesTest, ReadTextReportsMissingAndRefusedFiles)
{
    const auto good = Resources::ReadText("Surfaces/readme.txt");
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.text, "notes");

    const auto missing = Resources::ReadText("Surfaces/none.txt");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("Surfaces/none.txt"), std::string::npos) << missing.error;

    // The refusal is logged as an error, so it is captured. The file behind the link exists and
    // holds text, so the empty result comes from the refusal and not from a missing file.
    Log::BeginCapture();
    const auto escaped = Resources::ReadText("linkdir/secret.json");
    Log::EndCapture();
    EXPECT_FALSE(escaped.ok);
    EXPECT_TRUE(escaped.text.empty());
    EXPECT_NE(escaped.error.find("linkdir/secret.json"), std::string::npos) << escaped.error;

    // The folder lies inside the root, so it fails for not being a file.
    const auto folder = Resources::ReadText("Surfaces");
    EXPECT_FALSE(folder.ok);
}

TEST_F(ResourcesTest, MalformedJsonErrorNamesFileAndPosition)
{
    WriteFile(m_Root / "Surfaces/Broken.json", "{\n  \"a\": 1,\n  oops\n}\n");
    const auto result = Resources::LoadJson("Surfaces/Broken.json");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("Surfaces/Broken.json"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("line 3"), std::string::npos) << result.error;

    // Fixing the file is seen at once: failures are not cached.
    WriteFile(m_Root / "Surfaces/Broken.json", "{\"a\": 2}");
    const auto fixed = Resources::LoadJson("Surfaces/Broken.json");
    ASSERT_TRUE(fixed.ok) << fixed.error;
    EXPECT_EQ(fixed.json.at("a"), 2);
}

TEST_F(ResourcesTest, ParsedJsonIsCachedUntilCleared)
{
    ASSERT_EQ(Resources::LoadJson("a.json").json.at("a"), 1);
    // The file now says 5 while the next loads still answer 1, which can only come from the cache.
    // The alias was not loaded before, so it has to find the entry by its resolved path.
    WriteFile(m_Root / "a.json", "{\"a\": 5}");
    EXPECT_EQ(Resources::LoadJson("a.json").json.at("a"), 1);
    EXPECT_EQ(Resources::LoadJson("./alias.json").json.at("a"), 1); // same file, same entry
    Resources::ClearCache();
    EXPECT_EQ(Resources::LoadJson("a.json").json.at("a"), 5);
}

TEST_F(ResourcesTest, ListIsSortedAndFiltered)
{
    // The order is by byte value, where capitals come before small letters: "Wood.json" sorts
    // before "sub/Tile.json". Subfolders are included, and Escape.json is left out because its
    // link leads outside.
    const std::vector<std::string> surfaces = {
        "Surfaces/Metal.json", "Surfaces/Wood.json", "Surfaces/sub/Tile.json"};
    EXPECT_EQ(Resources::List("Surfaces/", ".json"), surfaces);
    // The slash after the folder and the dot before the extension are both optional.
    EXPECT_EQ(Resources::List("Surfaces", "json"), surfaces);
    EXPECT_EQ(Resources::List("Surfaces", ".txt"), std::vector<std::string>{"Surfaces/readme.txt"});
    // Listed paths are relative to the root, so they can be passed straight back to the loader.
    for (const std::string& path : surfaces)
        EXPECT_TRUE(Resources::LoadJson(path).ok) << path;

    // A missing folder gives an empty list and a warning; one that leads outside gives an empty
    // list and an error.
    Log::BeginCapture();
    EXPECT_TRUE(Resources::List("Missing", ".json").empty());
    EXPECT_TRUE(Log::Contains("Missing", LogLevel::Warning));
    EXPECT_TRUE(Resources::List("../outside", ".json").empty());
    EXPECT_TRUE(Resources::List("linkdir", ".json").empty());
    EXPECT_TRUE(Log::Contains("linkdir", LogLevel::Error));
    Log::EndCapture();
}

// A root with a manifest is listed from it, not walked: a package cannot be walked. Lines that
// are not plain relative paths are skipped.
TEST_F(ResourcesTest, ListReadsTheManifestInsteadOfWalking)
{
    // Packed.json is not on disk and Metal.json is on disk but not named here, so the result shows
    // which source was used. The first line ends in CR LF, which must not become part of the name,
    // and the blank line is passed over.
    WriteFile(m_Root / Resources::kManifestFile,
        "Surfaces/Wood.json\r\nSurfaces/Packed.json\n/etc/passwd\nSurfaces/../../outside/secret.json\n\nSurfaces/sub/Tile.json\n");
    ASSERT_TRUE(Resources::SetRoot(m_Root)); // a new root reads its manifest again
    Log::BeginCapture();
    EXPECT_EQ(Resources::List("Surfaces", ".json"),
        (std::vector<std::string>{"Surfaces/Packed.json", "Surfaces/Wood.json", "Surfaces/sub/Tile.json"}));
    EXPECT_TRUE(Log::Contains("/etc/passwd", LogLevel::Warning));
    Log::EndCapture();
    EXPECT_EQ(Resources::List("Surfaces/sub", ""), std::vector<std::string>{"Surfaces/sub/Tile.json"});
    // readme.txt is in the folder but not in the manifest, so it is not listed.
    EXPECT_TRUE(Resources::List("Surfaces", ".txt").empty());
}

// Bytes come through the same reader as text, within a size limit.
TEST_F(ResourcesTest, BytesAreReadWholeWithinTheirLimit)
{
    // The length is given because the literal holds a zero byte, which would otherwise end the
    // string after four bytes. With the filler the file is 100007 bytes.
    std::string binary("\x89PNG\0\r\n", 7);
    binary += std::string(100000, '\xff');
    WriteFile(m_Root / "Textures/x.png", binary);
    const auto whole = Resources::ReadBytes("Textures/x.png");
    ASSERT_TRUE(whole.ok) << whole.error;
    EXPECT_EQ(std::string(whole.bytes.begin(), whole.bytes.end()), binary);

    // A file over the limit fails as a whole; it is not cut to the first 1000 bytes.
    const auto capped = Resources::ReadBytes("Textures/x.png", 1000);
    EXPECT_FALSE(capped.ok);
    EXPECT_NE(capped.error.find("larger than 1000 bytes"), std::string::npos) << capped.error;
    EXPECT_FALSE(Resources::ReadBytes("Textures/none.png").ok);
    EXPECT_FALSE(Resources::ReadBytes("Textures").ok) << "a folder is not a file";
    EXPECT_FALSE(Resources::ReadFile(m_Base / "nowhere.json").ok);
    // ReadFile takes a path as it stands, with no root check, so it reads the very file that
    // ReadText refuses through the link.
    EXPECT_TRUE(Resources::ReadFile(m_Base / "outside/secret.json").ok);
}

TEST_F(ResourcesTest, SetRootRefusesAMissingFolder)
{
    Log::BeginCapture();
    EXPECT_FALSE(Resources::SetRoot(m_Base / "nowhere"));
    EXPECT_TRUE(Log::Contains("nowhere", LogLevel::Error));
    Log::EndCapture();
    // A failed SetRoot leaves the former root in force.
    EXPECT_EQ(Resources::Root(), m_Root);
}

} // namespace
