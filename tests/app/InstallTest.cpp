// `cmake --install` lays the game out under a prefix, and the installed game plays from the
// content installed beside it, not from the source tree it was built from.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Install, TheInstalledGameFindsItsContentInThePrefix)
{
    const fs::path build = fs::path(HH_GAME_EXE).parent_path().parent_path();
    const fs::path prefix = fs::temp_directory_path() / ("hh-install-" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    const std::string install = "cmake --install " + build.string() + " --prefix " + prefix.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;

    for (const char* file : {"bin/hollowhouse", "share/hollowhouse/content/build.json", "share/hollowhouse/content/manifest.txt",
             "share/applications/hollowhouse.desktop", "share/icons/hicolor/scalable/apps/hollowhouse.svg"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;

    // From another folder, without the source tree's variable: only the prefix can serve.
    const fs::path report = prefix / "report.json";
    const std::string run = "cd / && env -u HH_SOURCE_DIR " + (prefix / "bin/hollowhouse").string() +
                            " --headless --frames 330 --log-level off --config-dir " + (prefix / "cfg").string() +
                            " --report " + report.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0);
    std::ifstream in(report);
    const auto r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(fs::path(r["content_root"].get<std::string>()), fs::canonical(prefix / "share/hollowhouse/content"));
    EXPECT_EQ(r["scene"], "MainMenu");
    EXPECT_EQ(r["errors"], 0);
    fs::remove_all(prefix);
}

} // namespace
