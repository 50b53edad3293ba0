// Every scene and template shipped under content/ loads headless without one error or warning:
// the ranges declared with the registered fields admit every value the content uses, and no
// field, type or reference in it is unknown. Scenes are loaded (their objects wake) but not run;
// the build list's scenes are also run by the game itself (tests/app/BuildListTest.cpp). The
// equipment templates, item databases and surfaces that no scene loads (they are read on first
// use) are read here too.
#include "support/Headless.h"

#include "framework/equipment/database/FPItemDatabase.h"
#include "framework/equipment/database/FirstPersonArms.h"
#include "framework/inventory/ItemDatabase.h"
#include "framework/surfaces/SurfaceInfo.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/settings/SettingsStore.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ContentFiles(const std::string& folder)
{
    const fs::path root = fs::path(HH_SOURCE_DIR) / "content";
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root / folder))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Lines(const std::vector<Platform::LogEntry>& entries)
{
    std::string s;
    for (const auto& e : entries)
        if (e.level != Platform::LogLevel::Message)
            s += "  " + e.text + "\n";
    return s;
}

class ContentLoad : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        m_Dir = fs::temp_directory_path() / ("hh-content-" + std::to_string(::getpid()));
        Platform::SettingsStore::Open(m_Dir);
        Platform::Input::Install();
        Platform::Input::LoadMap();
    }
    void TearDown() override
    {
        Platform::SceneLoader::ClearTemplates();
        Platform::Input::Reset();
        HeadlessTest::TearDown();
        fs::remove_all(m_Dir);
    }
    fs::path m_Dir;

    // Loads each file of `paths` that is an object template (the folders also hold animator
    // controllers, databases and animations, read by their own loaders), expecting no log line.
    static void ExpectTemplatesLoadWithoutAWord(const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths) {
            Platform::JsonResult doc = Platform::Resources::LoadJson(path);
            ASSERT_TRUE(doc.ok) << doc.error;
            if (!doc.json.contains("object"))
                continue;
            Platform::Log::BeginCapture();
            const bool loaded = Platform::SceneLoader::LoadTemplate(path) != nullptr;
            const auto log = Platform::Log::EndCapture();
            EXPECT_TRUE(loaded) << path;
            EXPECT_EQ(Lines(log), "") << path;
        }
    }
};

TEST_F(ContentLoad, EveryTemplateLoadsWithoutAWarning)
{
    const auto files = ContentFiles("templates");
    ASSERT_GT(files.size(), 20u);
    ExpectTemplatesLoadWithoutAWord(files);
}

TEST_F(ContentLoad, EveryEquipmentTemplateDatabaseAndSurfaceLoadsWithoutAWarning)
{
    const auto equipment = ContentFiles("equipment");
    ASSERT_GT(equipment.size(), 20u);
    ExpectTemplatesLoadWithoutAWord(equipment);
    Ordvane::FPItemDatabase::ResetDefault();
    Ordvane::FirstPersonArms::ResetDefault();
    Ordvane::ItemDatabase::ResetDefault();
    Platform::Log::BeginCapture();
    EXPECT_NE(Ordvane::FPItemDatabase::Default(), nullptr);
    EXPECT_NE(Ordvane::FirstPersonArms::Default(), nullptr);
    EXPECT_NE(Ordvane::ItemDatabase::Default(), nullptr);
    const auto surfaces = ContentFiles("Surfaces");
    for (const std::string& path : surfaces)
        EXPECT_NE(Ordvane::SurfaceInfo::Load(path), nullptr) << path;
    const auto log = Platform::Log::EndCapture();
    EXPECT_FALSE(surfaces.empty());
    EXPECT_EQ(Lines(log), "");
    Ordvane::FPItemDatabase::ResetDefault();
    Ordvane::FirstPersonArms::ResetDefault();
    Ordvane::ItemDatabase::ResetDefault();
    Ordvane::SurfaceInfo::ClearCache();
}

TEST_F(ContentLoad, EverySceneLoadsWithoutAWarning)
{
    const auto files = ContentFiles("scenes");
    ASSERT_GE(files.size(), 4u);
    for (const std::string& path : files) {
        if (path.rfind("scenes/src/", 0) == 0)
            continue; // the builder's sources (app/tools/scenegen), not scenes
        Platform::JsonResult doc = Platform::Resources::LoadJson(path);
        ASSERT_TRUE(doc.ok) << doc.error;
        Platform::Log::BeginCapture();
        Platform::SceneManager::LoadSceneFromJson(doc.json, fs::path(path).stem().string(), path);
        const auto log = Platform::Log::EndCapture();
        EXPECT_EQ(Lines(log), "") << path;
        Platform::Engine::Shutdown();
    }
}

} // namespace
