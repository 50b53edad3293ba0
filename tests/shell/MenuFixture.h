/*
 * Gives each menu test a clean start and short ways to reach the scene's controls. SetUp opens a
 * settings store in a directory of the test's own, resets input and the static menu state, and
 * registers the scenes. OpenMenu then loads the menu document and runs one frame, after which the
 * lookups can find its rows. A test that wants stored values or flags in place when the menu
 * starts sets them before OpenMenu.
 */
#pragma once
// Menu tests: the real menu scene (content/scenes/MainMenu.json) loaded headless with a private
// settings store; "InGame" stands in as a light room so the menu's paths are tested alone.
#include "game/loading/Loading.h"
#include "shell/menu/MainPanelManager.h"
#include "shell/menu/SplashScreenManager.h"
#include "support/Headless.h"

#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIImage.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace MenuTesting {

class MenuFixture : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The process id keeps test processes running side by side apart, the test's name keeps
        // the tests of one process apart. Whatever an earlier run left under the same path is
        // removed before the store opens on it.
        m_Dir = std::filesystem::temp_directory_path() / ("hh-menu-" + std::to_string(::getpid()) + "-" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        Platform::SettingsStore::Open(m_Dir);
        Platform::Input::Install();
        Platform::Input::Reset();
        Platform::Input::LoadMap();
        // Both are static and outlive scene and test: a test that marks the splash as shown would
        // otherwise decide how the next test's menu starts.
        HollowHouse::SplashScreenManager::splashScreenHasShown = false;
        HollowHouse::Loading::nextlevel.clear();
        Platform::SceneManager::SetBuildList({{"First", "scenes/RenderTest.json"},
                                              {"Loading", "scenes/Loading.json"},
                                              {"MainMenu", "scenes/MainMenu.json"},
                                              {"InGame", "scenes/RenderTest.json"}});
    }
    void TearDown() override
    {
        Platform::Input::Reset();
        HeadlessTest::TearDown();
        std::filesystem::remove_all(m_Dir);
    }

    // Loads the menu document, changed by `edit` first, and runs its first frame.
    template <class Edit> void OpenMenu(Edit edit)
    {
        Platform::JsonResult r = Platform::Resources::LoadJson("scenes/MainMenu.json");
        ASSERT_TRUE(r.ok) << r.error;
        nlohmann::json doc = r.json;
        edit(doc);
        Platform::SceneManager::LoadSceneFromJson(doc, "MainMenu", "scenes/MainMenu.json");
        Step();
    }
    void OpenMenu()
    {
        OpenMenu([](nlohmann::json&) {});
    }
    static HollowHouse::MainPanelManager* Menu() { return HollowHouse::MainPanelManager::instance(); }
    // Any object of the menu by name, active or not.
    static Platform::GameObject* Part(const std::string& name)
    {
        // The first match wins, so a name used twice gives the object met earlier. Null means no
        // loaded scene has it.
        for (Platform::Scene* s : Platform::SceneManager::LoadedScenes())
            for (Platform::GameObject* go : s->AllObjects())
                if (go->name() == name)
                    return go;
        return nullptr;
    }
    // Row, child and component must exist: these three shortcuts follow each pointer without a
    // check.
    static Platform::Slider* SliderOf(const std::string& row) { return Part(row)->transform()->Find("Track")->gameObject()->GetComponent<Platform::Slider>(); }
    static Platform::Toggle* ToggleOf(const std::string& row) { return Part(row)->transform()->Find("Box")->gameObject()->GetComponent<Platform::Toggle>(); }
    static Platform::GameObject* ContentOf(const std::string& panel) { return Part(panel)->transform()->Find("Content")->gameObject(); }
    // The name is compared before each frame, so a scene that is already active costs none; the
    // last comparison catches one that arrives on the final frame.
    static bool StepUntilScene(const std::string& name, int frames = 120)
    {
        for (int i = 0; i < frames && Platform::SceneManager::GetActiveScene()->name() != name; ++i)
            Step();
        return Platform::SceneManager::GetActiveScene()->name() == name;
    }

    // Kept so that a test can open the store on the same directory again, as after a restart.
    std::filesystem::path m_Dir;
};

} // namespace MenuTesting
