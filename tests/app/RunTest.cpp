// Runs the built game as a player's machine would and reads its report.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST(Executable, BadCommandLinesAndMissingDisplayAreRefused)
{
    const struct {
        const char* args;
        int code;
    } cases[] = {
        {"--frames many", 2},
        {"--no-such-option", 2},
        {"--headless --scene NoSuchScene --frames 1", 2},
        {"--frames 1", 1}, // windowed without a display
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunGame(c.args).exitCode, c.code) << c.args;
}

} // namespace
