// Runs the built game as a player's machine would and reads its report.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct RunResult {
    int exitCode;
    nlohmann::json report;
};

RunResult RunGame(const std::string& args)
{
    char tmpl[] = "/tmp/hh-run-XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);
    std::string report = (dir / "report.json").string();
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + HH_GAME_EXE + " --config-dir " + (dir / "cfg").string() +
                      " --log-level off --report " + report + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    RunResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, nullptr};
    std::ifstream in(report);
    if (in)
        r.report = nlohmann::json::parse(in, nullptr, false);
    std::filesystem::remove_all(dir);
    return r;
}

TEST(Executable, HeadlessRunWritesItsReport)
{
    RunResult r = RunGame("--headless --frames 120");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.report.is_object());
    EXPECT_EQ(r.report["frames"], 120);
    EXPECT_EQ(r.report["errors"], 0);
    EXPECT_EQ(r.report["mode"], "headless");
    EXPECT_TRUE(r.report["game"].is_object());
    EXPECT_NEAR(r.report["game_time"].get<double>(), 2.0, 1e-3) << "60 frames per game second when headless";
}

// The trace shows the run over time: a line every N frames and one after the last frame.
TEST(Executable, TraceWritesTheStateEveryNFrames)
{
    char tmpl[] = "/tmp/hh-trace-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    const std::string trace = (dir / "trace.jsonl").string();
    ASSERT_EQ(RunGame("--headless --scene InGame --skip-intro --no-ghosts --frames 110 --trace " + trace + " --trace-every 50").exitCode, 0);
    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    ASSERT_EQ(lines.size(), 3u);
    const int frames[] = {50, 100, 110};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["frames"], frames[i]);
        EXPECT_EQ(lines[i]["scene"], "InGame");
        EXPECT_TRUE(lines[i]["game"]["position"].is_array());
        EXPECT_EQ(lines[i]["game"]["day"], 1);
        EXPECT_TRUE(lines[i]["game"]["ghosts"].is_array());
        EXPECT_TRUE(lines[i]["game"]["panels"].is_array());
        EXPECT_EQ(lines[i]["game"]["paused"], false);
    }
    EXPECT_EQ(RunGame("--headless --frames 1 --trace /nonexistent/dir/trace.jsonl").exitCode, 2);
    std::filesystem::remove_all(dir);
}

// The log goes to a file in the session's state folder as well as the console (off here).
TEST(Executable, TheLogIsKeptInAFile)
{
    char tmpl[] = "/tmp/hh-log-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    const std::string cmd = std::string(HH_GAME_EXE) + " --headless --frames 2 --log-level off --scene NoSuchScene --config-dir " +
                            dir.string() + " >/dev/null 2>&1";
    for (int run = 0; run < 2; ++run)
        EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "state" / "hollowhouse.log");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[error]"), std::string::npos) << text;
    EXPECT_NE(text.find("NoSuchScene"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(dir / "state" / "hollowhouse.1.log")) << "the previous run is kept";
    std::filesystem::remove_all(dir);
}

TEST(Executable, BadCommandLinesAndMissingDisplayAreRefused)
{
    const struct {
        const char* args;
        int code;
    } cases[] = {
        {"--frames many", 2},
        {"--no-such-option", 2},
        {"--headless --scene NoSuchScene --frames 1", 2},
        // A file or folder named on the command line that is not there: all answered alike.
        {"--headless --frames 1 --data-dir /nonexistent/content", 2},
        {"--headless --frames 1 --replay /nonexistent/replay.json", 2},
        {"--headless --frames 1 --autopilot /nonexistent/route.json", 2},
        {"--frames 1", 1}, // windowed without a display: SDL's video start-up finds none
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunGame(c.args).exitCode, c.code) << c.args;
}

// The route driver plays by input only, so its recording replays to the very same place; a bad
// route is refused before anything runs, and a step that cannot be done ends the run with an error.
TEST(Executable, RouteDriverRecordsAReplayThatEndsWhereItDid)
{
    char tmpl[] = "/tmp/hh-route-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const std::string walk = write("walk.json", R"({"steps": [{"wait": 0.5}, {"ui": "SkipIntroButton"},
        {"walk": [8.6, 0, 4.0], "near": 0.3}, {"quit": true}]})");
    const std::string replay = (dir / "walk.replay.json").string();
    const std::string scene = "--headless --scene InGame --no-ghosts --fixed-dt 0.02 ";
    RunResult driven = RunGame(scene + "--autopilot " + walk + " --record " + replay);
    ASSERT_EQ(driven.exitCode, 0);
    ASSERT_EQ(driven.report["errors"], 0);
    const auto at = driven.report["game"]["position"];
    EXPECT_NEAR(at[0].get<double>(), 8.6, 0.3);
    EXPECT_NEAR(at[2].get<double>(), 4.0, 0.3);
    RunResult replayed = RunGame(scene + "--replay " + replay);
    ASSERT_EQ(replayed.exitCode, 0);
    EXPECT_EQ(replayed.report["game"]["position"], at);

    EXPECT_EQ(RunGame(scene + "--autopilot " + write("bad.json", R"({"steps": [{"fly": 1}]})")).exitCode, 2);
    RunResult lost = RunGame(scene + "--autopilot " +
                             write("lost.json", R"({"steps": [{"wait": 0.2}, {"use": "House/NoSuchThing"}, {"wait": 600}]})"));
    EXPECT_EQ(lost.exitCode, 0);
    EXPECT_GE(lost.report["errors"].get<int>(), 1);
    EXPECT_LT(lost.report["game_time"].get<double>(), 5.0) << "the failed step ends the run";
    std::filesystem::remove_all(dir);
}

} // namespace
