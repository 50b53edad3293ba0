// The built game from launch, as a player's machine runs it: headless runs read the report,
// offscreen runs leave screenshots of the menu and the loading screen in the tests folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// This executable sits in <build>/tests, the game in <build>/app.
fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }
fs::path GameExe() { return BuildDir() / "app" / "hollowhouse"; }

struct RunResult {
    int exitCode = -1;
    nlohmann::json report;
};

class Launch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(GameExe())) << "build the game first: " << GameExe();
        m_Dir = fs::temp_directory_path() / ("hh-launch-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // Every run of one test shares its settings folder, as one installation would.
    RunResult Run(const std::string& args, const std::string& env = "")
    {
        const fs::path report = m_Dir / "report.json";
        fs::remove(report);
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + env + " " + GameExe().string() + " --config-dir " + (m_Dir / "cfg").string() +
                                " --log-level off --report " + report.string() + " " + args + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(report);
        if (in)
            r.report = nlohmann::json::parse(in, nullptr, false);
        return r;
    }
    std::string Replay(const std::string& events)
    {
        const fs::path p = m_Dir / "replay.json";
        std::ofstream(p) << R"({"version": 1, "fixed_dt": 0.02, "seed": 1, "events": [)" << events << "]}";
        return p.string();
    }
    fs::path m_Dir;
};

// Headless runs step 60 frames per game second.
TEST_F(Launch, TheMenuIsOnScreenAboutFiveSecondsAfterLaunch)
{
    RunResult early = Run("--headless --frames 270");
    ASSERT_EQ(early.exitCode, 0);
    EXPECT_EQ(early.report["scene"], "Startup") << "the first scene holds for 5 s";

    RunResult menu = Run("--headless --frames 330");
    ASSERT_EQ(menu.exitCode, 0);
    EXPECT_EQ(menu.report["scene"], "MainMenu");
    EXPECT_EQ(menu.report["errors"], 0);
    EXPECT_EQ(menu.report["game"]["menuSplash"], true) << "first visit of the run";

    RunResult skip = Run("--headless --skip-intro --frames 5");
    EXPECT_EQ(skip.report["scene"], "MainMenu") << "--skip-intro goes straight to the menu";
}

TEST_F(Launch, TappingPlayReachesTheGame)
{
    // Menu from about 5.1 s, its splash until about 8.3 s; the consent question (which holds the
    // menu behind it) is answered and the first start's picture screen closed, then play is
    // tapped on the home panel.
    const std::string replay = Replay(
        R"({"t": 0.5, "ui": "ConsentDeclineButton"}, {"t": 8.6, "ui": "CalibrationDoneButton"}, {"t": 9.0, "ui": "PlayButton"})");
    RunResult r = Run("--headless --frames 560 --replay " + replay);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report["scene"], "InGame");
}

TEST_F(Launch, HomeFromThePauseMenuReturnsToTheMenuWithoutTheSplash)
{
    // Consent answered on the first screen, the first start's picture screen closed; into the
    // game, past its story, pause (the pause shows an interstitial stand-in), home.
    const std::string replay = Replay(R"({"t": 0.5, "ui": "ConsentDeclineButton"},
        {"t": 8.6, "ui": "CalibrationDoneButton"},
        {"t": 9.0, "ui": "PlayButton"},
        {"t": 10.5, "ui": "SkipIntroButton"},
        {"t": 13.0, "ui": "PauseButton"},
        {"t": 13.3, "ui": "TestAdCloseButton"},
        {"t": 13.6, "ui": "PauseHomeButton"})");
    RunResult r = Run("--headless --frames 760 --replay " + replay);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report["scene"], "MainMenu");
    EXPECT_EQ(r.report["game"]["menuSplash"], false) << "the splash belongs to the first visit only";
}

// Fraction of pixels brighter than a dark background, and whether some are clearly red.
struct PixelStats {
    int width = 0, height = 0;
    double lit = 0.0;
    bool red = false;
    bool bright = false;
};

PixelStats Inspect(const fs::path& png)
{
    PixelStats s;
    int channels = 0;
    unsigned char* px = stbi_load(png.string().c_str(), &s.width, &s.height, &channels, 4);
    if (!px)
        return s;
    size_t lit = 0;
    const size_t n = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
    for (size_t i = 0; i < n; ++i) {
        const int r = px[i * 4], g = px[i * 4 + 1], b = px[i * 4 + 2];
        if (r + g + b > 45)
            ++lit;
        if (r > 110 && r > 2 * g && r > 2 * b)
            s.red = true;
        if (r > 170 && g > 160 && b > 140)
            s.bright = true;
    }
    stbi_image_free(px);
    s.lit = static_cast<double>(lit) / static_cast<double>(n);
    return s;
}

TEST_F(Launch, MenuAndLoadingScreenshotsShowTheirContent)
{
    const fs::path out = BuildDir() / "tests";
    const struct {
        const char* file;
        const char* args;
    } shots[] = {
        // Panels fully in, before the cross-promotion appears.
        {"menu.png", "--scene MainMenu --frames 260 --fixed-dt 0.0166"},
        // Two frames into the background load: bar partly filled.
        {"loading.png", "--scene Loading --frames 2 --fixed-dt 0.0166"},
    };
    for (const auto& s : shots) {
        const fs::path png = out / s.file;
        fs::remove(png);
        // The system GL driver keeps a few small allocations to process exit; in sanitizer builds
        // the leak check would fail the run for memory that is not ours.
        RunResult r = Run(std::string("--offscreen --resolution 1280x720 ") + s.args + " --screenshot " + png.string(),
                          "ASAN_OPTIONS=detect_leaks=0");
        ASSERT_EQ(r.exitCode, 0) << s.file;
        const PixelStats p = Inspect(png);
        EXPECT_EQ(p.width, 1280) << s.file;
        EXPECT_EQ(p.height, 720) << s.file;
        EXPECT_GT(p.lit, 0.01) << s.file << ": more than a black frame";
        EXPECT_TRUE(p.red) << s.file << ": the red of the title or the bar";
        EXPECT_TRUE(p.bright) << s.file << ": light text";
    }
}

} // namespace
