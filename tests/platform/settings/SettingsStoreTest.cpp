/*
 * Tests a settings store that keeps typed values in memory and writes them to one JSON file. The
 * store is reached through static functions, so a test starts with Open on its own directory, and
 * a second Open plays the part of a restart: pending changes are written and the file is read
 * again. Other tests put a damaged file, a leftover temporary or an obstacle in place first. One
 * test kills a process in the middle of saving, and the last checks how the default directories
 * follow the environment.
 */
#include "platform/settings/SettingsStore.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Platform::Log;
using Platform::LogLevel;
using Platform::SettingsStore;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text)
{
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before the store opens it.
    std::ofstream(p, std::ios::binary) << text;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X characters in the string's own buffer, so pattern holds the real
        // path afterwards.
        std::string pattern = (fs::temp_directory_path() / "hh-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
    }
    void TearDown() override
    {
        // With an error code remove_all reports a failure instead of throwing from the clean-up.
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }
    fs::path File() const { return m_Dir / SettingsStore::FileName; }

    fs::path m_Dir;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopenWithoutExplicitSave)
{
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    // Large enough to need many writes, then extended with a line break, quotes, a backslash and
    // non-ASCII letters, which have to survive JSON escaping.
    std::string bindings(200000, 'k');
    bindings += "\n\"quoted\" \\ ünïcødé";
    EXPECT_TRUE(SettingsStore::SetString("bindings", bindings));
    EXPECT_TRUE(SettingsStore::SetInt("min", INT_MIN));
    EXPECT_TRUE(SettingsStore::SetInt("max", INT_MAX));
    EXPECT_TRUE(SettingsStore::SetFloat("senX", 0.1f));
    EXPECT_TRUE(SettingsStore::SetFloat("aimS", -3.75f));
    // A key is free text: dots, slashes and quotes have to come back unchanged.
    EXPECT_TRUE(SettingsStore::SetString("../odd/key with \"quotes\"", "v"));
    EXPECT_TRUE(SettingsStore::SetInt("overwritten", 1));
    EXPECT_TRUE(SettingsStore::SetInt("overwritten", 2));

    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    EXPECT_EQ(SettingsStore::Directory(), m_Dir);
    EXPECT_EQ(SettingsStore::GetString("bindings"), bindings);
    EXPECT_EQ(SettingsStore::GetInt("min"), INT_MIN);
    EXPECT_EQ(SettingsStore::GetInt("max"), INT_MAX);
    // Compared exactly, not within a tolerance: the text in the file must carry enough digits to
    // give back the same float.
    EXPECT_EQ(SettingsStore::GetFloat("senX"), 0.1f);
    EXPECT_EQ(SettingsStore::GetFloat("aimS"), -3.75f);
    EXPECT_EQ(SettingsStore::GetString("../odd/key with \"quotes\""), "v");
    EXPECT_EQ(SettingsStore::GetInt("overwritten"), 2);
    EXPECT_FALSE(fs::exists(m_Dir / "odd"));

    // Only the settings file is left behind: no temporaries.
    int files = 0;
    for (const auto& e : fs::directory_iterator(m_Dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_TRUE(nlohmann::json::parse(ReadFile(File())).is_object());
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeGivesTheDefault)
{
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    SettingsStore::SetInt("int", 3);
    SettingsStore::SetFloat("float", 2.5f);
    SettingsStore::SetFloat("wholeFloat", 2.0f);
    SettingsStore::SetString("string", "7");

    // An empty optional means that this getter must return the default passed to it.
    struct Case {
        const char* key;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<std::string> asString;
    };
    // Types are not converted into one another: the int 3 is not readable as a float, 2.0 not as
    // an int, and the string "7" not as a number.
    const Case cases[] = {
        {"int", 3, std::nullopt, std::nullopt},
        {"float", std::nullopt, 2.5f, std::nullopt},
        {"wholeFloat", std::nullopt, 2.0f, std::nullopt},
        {"string", std::nullopt, std::nullopt, "7"},
        {"missing", std::nullopt, std::nullopt, std::nullopt},
    };
    // Once from memory, once from the file: a whole float must stay a float on disk.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (pass ? " after reopen" : " in memory"));
            // The defaults differ from all the stored values, so a fallback cannot be taken for a
            // real read.
            EXPECT_EQ(SettingsStore::GetInt(c.key, -99), c.asInt.value_or(-99));
            EXPECT_EQ(SettingsStore::GetFloat(c.key, -9.5f), c.asFloat.value_or(-9.5f));
            EXPECT_EQ(SettingsStore::GetString(c.key, "dflt"), c.asString.value_or("dflt"));
            EXPECT_EQ(SettingsStore::HasKey(c.key), std::string(c.key) != "missing");
        }
        // After the first pass this sends the values through the file, so the second pass reads
        // what was written.
        ASSERT_TRUE(SettingsStore::Open(m_Dir));
    }
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndDefaultsUsed)
{
    // A value nested past the reader's limit would overflow the stack on the next write.
    const std::string deep = "{\"senX\": 1.5, \"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The cases fail in different ways: text that is not JSON, JSON cut short, an array where an
    // object is expected, and 1e400, which is beyond the range of a double.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"garbage", "\x01\x02 this is not json"},
        {"truncated", "{\"senX\": 1.5, \"senY\""},
        {"wrong top level", "[{\"senX\": 1.5}]"},
        {"number out of range", "{\"senX\": 1.5, \"senY\": 1e400}"},
        {"nested too deep", deep},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case makes the numbering of files kept aside start again at
        // corrupt-1.
        fs::remove_all(m_Dir);
        fs::create_directory(m_Dir);
        WriteFile(File(), c.text);

        Log::BeginCapture();
        // Open still succeeds on a damaged file; the warning is the sign that something was wrong.
        ASSERT_TRUE(SettingsStore::Open(m_Dir));
        EXPECT_TRUE(Log::Contains("settings.json", LogLevel::Warning));
        Log::EndCapture();

        // Some cases contain a readable senX, but nothing is rescued from a damaged file: it is
        // rejected as a whole.
        EXPECT_FALSE(SettingsStore::HasKey("senX"));
        EXPECT_EQ(SettingsStore::GetFloat("senX", 4.0f), 4.0f);
        EXPECT_FALSE(fs::exists(File()));
        // Comparing inside EXPECT_TRUE keeps a failure from printing the nested text, which is
        // over 200,000 characters long.
        EXPECT_TRUE(ReadFile(m_Dir / "settings.json.corrupt-1") == c.text) << "kept aside unchanged";

        // The store carries on normally afterwards.
        EXPECT_TRUE(SettingsStore::SetFloat("senX", 2.0f));
        ASSERT_TRUE(SettingsStore::Open(m_Dir));
        EXPECT_EQ(SettingsStore::GetFloat("senX"), 2.0f);
    }

    // A second bad file never overwrites the first one kept aside.
    WriteFile(File(), "{oops");
    Log::BeginCapture();
    SettingsStore::Open(m_Dir);
    Log::EndCapture();
    EXPECT_EQ(ReadFile(m_Dir / "settings.json.corrupt-1"), "");
    EXPECT_EQ(ReadFile(m_Dir / "settings.json.corrupt-2"), "{oops");
}

TEST_F(SettingsStoreTest, StaleTemporaryFromInterruptedWriteIsIgnored)
{
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    SettingsStore::SetInt("doneFirstLoading", 1);
    SettingsStore::SetFloat("senY", 0.5f);
    const fs::path stale = m_Dir / "settings.json.tmp-Ab12Cd";
    // Cut off in the middle of a number, and with other values than the real file, so reading it
    // by mistake would show up in the checks below.
    WriteFile(stale, "{\"doneFirstLoading\": 0, \"senY\": 9.");

    Log::BeginCapture();
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    EXPECT_FALSE(Log::Contains("", LogLevel::Warning));
    Log::EndCapture();
    EXPECT_EQ(SettingsStore::GetInt("doneFirstLoading"), 1);
    EXPECT_EQ(SettingsStore::GetFloat("senY"), 0.5f);
    EXPECT_FALSE(fs::exists(stale));
}

TEST_F(SettingsStoreTest, MissingDirectoryIsCreated)
{
    // Neither a nor b exists yet, so Open has to create two levels.
    const fs::path nested = m_Dir / "a" / "b";
    ASSERT_TRUE(SettingsStore::Open(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(SettingsStore::SetInt("noads", 1));
    EXPECT_TRUE(SettingsStore::Save());
    EXPECT_TRUE(fs::exists(nested / SettingsStore::FileName));
}

TEST_F(SettingsStoreTest, NonFiniteFloatsAreRefused)
{
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    SettingsStore::SetFloat("aimS", 1.25f);
    // JSON has no notation for NaN or infinity, so such a value could not be stored as a number.
    // The refusal leaves the earlier 1.25 in place, in memory and after reopening.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
             -std::numeric_limits<float>::infinity()}) {
        Log::BeginCapture();
        EXPECT_FALSE(SettingsStore::SetFloat("aimS", bad));
        EXPECT_TRUE(Log::Contains("aimS", LogLevel::Warning));
        Log::EndCapture();
    }
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    EXPECT_EQ(SettingsStore::GetFloat("aimS"), 1.25f);
}

TEST_F(SettingsStoreTest, EntriesOfOtherTypesInTheFileAreKept)
{
    // The store has no getter for a flag or a list, and 99999999999 is above the int maximum of
    // 2147483647. Reading huge as an int therefore gives the default, while the entry itself must
    // stay.
    WriteFile(File(), R"({"flag": true, "list": [1, 2], "huge": 99999999999, "senX": 1.5})");
    Log::BeginCapture();
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    EXPECT_TRUE(Log::Contains("flag", LogLevel::Warning));
    Log::EndCapture();
    EXPECT_EQ(SettingsStore::GetInt("huge", -1), -1);
    EXPECT_EQ(SettingsStore::GetFloat("senX"), 1.5f);

    // Makes a change, so the save has something to write, and the foreign entries have to pass
    // through that rewrite.
    SettingsStore::SetInt("noads", 1);
    ASSERT_TRUE(SettingsStore::Save());
    const auto onDisk = nlohmann::json::parse(ReadFile(File()));
    EXPECT_EQ(onDisk.at("flag"), true);
    EXPECT_EQ(onDisk.at("list"), nlohmann::json({1, 2}));
    EXPECT_EQ(onDisk.at("huge"), 99999999999LL);
}

TEST_F(SettingsStoreTest, DeletesPersist)
{
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    SettingsStore::SetInt("RateSubmitted", 1);
    SettingsStore::SetInt("Stopnotification", 1);
    EXPECT_TRUE(SettingsStore::DeleteKey("RateSubmitted"));
    // Reopening reads the file again, so the key is gone from disk and not just from memory; the
    // other key shows that the deletion was limited to one.
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    EXPECT_FALSE(SettingsStore::HasKey("RateSubmitted"));
    EXPECT_TRUE(SettingsStore::HasKey("Stopnotification"));
    EXPECT_TRUE(SettingsStore::DeleteAll());
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    EXPECT_FALSE(SettingsStore::HasKey("Stopnotification"));
}

TEST_F(SettingsStoreTest, FailedWriteIsReportedAndValueKeptForTheSession)
{
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    // A directory in the file's place makes the final rename fail, even for root.
    fs::create_directories(File() / "blocker");

    Log::BeginCapture();
    // Setting touches memory alone and so succeeds; the obstacle is met by the save.
    EXPECT_TRUE(SettingsStore::SetInt("Notificationtimerindex", 3));
    EXPECT_FALSE(SettingsStore::Save());
    EXPECT_TRUE(Log::Contains("settings.json", LogLevel::Error));
    // A failed save must leave the change marked as pending, or the later save would have nothing
    // to write.
    EXPECT_TRUE(SettingsStore::HasPendingChanges());
    Log::EndCapture();
    EXPECT_EQ(SettingsStore::GetInt("Notificationtimerindex"), 3);
    // The failed save also has to remove its own temporary file.
    for (const auto& e : fs::directory_iterator(m_Dir))
        EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();

    // Once the obstacle is gone, the pending change is written by the next save.
    fs::remove_all(File());
    EXPECT_TRUE(SettingsStore::Save());
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    EXPECT_EQ(SettingsStore::GetInt("Notificationtimerindex"), 3);
}

// A slider drag sets a value on every step: memory only, until the store is saved.
TEST_F(SettingsStoreTest, ChangesStayInMemoryUntilSaved)
{
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    SettingsStore::SetFloat("senX", 1.f);
    ASSERT_TRUE(SettingsStore::Save());
    const std::string before = ReadFile(File());
    for (int step = 0; step < 50; ++step)
        SettingsStore::SetFloat("senX", 1.f + static_cast<float>(step) * 0.1f);
    // Deleting a key that does not exist must not touch the file either.
    SettingsStore::DeleteKey("senX2");
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_TRUE(SettingsStore::HasPendingChanges());
    // The last step is 49, so the value is 1 + 49 * 0.1 = 5.9.
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("senX"), 5.9f);

    ASSERT_TRUE(SettingsStore::Save());
    EXPECT_FALSE(SettingsStore::HasPendingChanges());
    EXPECT_FLOAT_EQ(nlohmann::json::parse(ReadFile(File())).at("senX").get<float>(), 5.9f);
}

// A child process saves a growing file over and over and is killed at random moments: what is
// left is always one whole file that some save wrote, never a torn mix.
TEST_F(SettingsStoreTest, KillDuringAWriteLeavesTheOldOrTheNewFile)
{
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    // Generation 0 is on disk before the first child starts, so a child killed before its first
    // save still leaves a whole file to check.
    SettingsStore::SetInt("generation", 0);
    SettingsStore::SetString("payload", std::string(1000, 'a'));
    ASSERT_TRUE(SettingsStore::Save());
    // The delay before the kill grows by 1.7 ms a round, from 2 ms to 20.7 ms, so the rounds hit
    // the writer at different points.
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit: the child must never return into the test framework, which
            // belongs to the parent, and it ends only by the signal.
            for (int g = 1;; ++g) {
                // Each generation is a different size, so a torn write could not parse as whole.
                SettingsStore::SetInt("generation", g);
                // The payload follows from g alone. For g = 30 it is 1000 + 30 * 1000 = 31000
                // characters of 'e', as 30 % 26 is 4.
                SettingsStore::SetString("payload", std::string(1000 + (g % 97) * 1000, static_cast<char>('a' + g % 26)));
                SettingsStore::Save();
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 1700));
        ::kill(child, SIGKILL);
        // Waiting for the child reaps it and makes sure that it has stopped writing before the
        // file is read.
        int status = 0;
        ::waitpid(child, &status, 0);

        SCOPED_TRACE("round " + std::to_string(round));
        // The last argument turns exceptions off, so broken text gives a discarded value, which is
        // not an object and fails the next check.
        const auto onDisk = nlohmann::json::parse(ReadFile(File()), nullptr, false);
        ASSERT_TRUE(onDisk.is_object()) << "torn file";
        const int g = onDisk.at("generation").get<int>();
        const std::string payload = onDisk.at("payload").get<std::string>();
        // Rebuilds the payload from the generation found in the file. A file mixing two
        // generations would have a payload of the wrong length or letter.
        const std::string expected = g == 0 ? std::string(1000, 'a')
                                            : std::string(1000 + (g % 97) * 1000, static_cast<char>('a' + g % 26));
        EXPECT_EQ(payload, expected) << "generation " << g;
    }
    // The next start removes what the killed writer left behind and reads the last whole file.
    Log::BeginCapture();
    ASSERT_TRUE(SettingsStore::Open(m_Dir));
    Log::EndCapture();
    EXPECT_TRUE(SettingsStore::HasKey("generation"));
    for (const auto& e : fs::directory_iterator(m_Dir))
        EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
}

TEST(SettingsStoreDirectory, FollowsXdgConfigHomeOnlyWhenAbsolute)
{
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings at once, because later setenv calls may invalidate the pointers from
    // getenv. An empty optional records that the variable was not set.
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;

    ::setenv("HOME", "/home/player", 1);
    // An absolute path is used as the base; a relative one is ignored in favour of .config below
    // HOME. A null xdg stands for a variable that is not set.
    const struct {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/xdg/conf", "/xdg/conf/hollowhouse"},
        {"relative/conf", "/home/player/.config/hollowhouse"},
        {"", "/home/player/.config/hollowhouse"},
        {nullptr, "/home/player/.config/hollowhouse"},
    };
    for (const auto& c : cases) {
        if (c.xdg)
            ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(SettingsStore::DefaultDirectory(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    // The state folder (the log) follows the same rule with its own variable.
    const char* oldState = std::getenv("XDG_STATE_HOME");
    const std::optional<std::string> savedState = oldState ? std::optional<std::string>(oldState) : std::nullopt;
    ::setenv("XDG_STATE_HOME", "/xdg/state", 1);
    EXPECT_EQ(SettingsStore::DefaultStateDirectory(), fs::path("/xdg/state/hollowhouse"));
    ::setenv("XDG_STATE_HOME", "state", 1);
    EXPECT_EQ(SettingsStore::DefaultStateDirectory(), fs::path("/home/player/.local/state/hollowhouse"));
    // A variable that was not set before is removed again, so tests that run later in this process
    // see the environment they would have had.
    if (savedState) ::setenv("XDG_STATE_HOME", savedState->c_str(), 1); else ::unsetenv("XDG_STATE_HOME");

    if (savedXdg) ::setenv("XDG_CONFIG_HOME", savedXdg->c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
    if (savedHome) ::setenv("HOME", savedHome->c_str(), 1); else ::unsetenv("HOME");
}

} // namespace
