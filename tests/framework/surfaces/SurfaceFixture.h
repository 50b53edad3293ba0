#pragma once
// A headless scene with physics, a pooling manager and a surface manager loaded from scene data
// (so its fields are set before it starts), over either the shipped content or a small content
// root written by the test.
#include "framework/pooling/PoolingManager.h"
#include "framework/surfaces/SurfaceInfo.h"
#include "framework/surfaces/SurfaceManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "support/Headless.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace SurfaceTests {

class SurfaceFixture : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Platform::Physics::Install();
        ForgetAssets();
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Platform::Physics::Uninstall();
        ForgetAssets();
        if (!m_Root.empty()) {
            std::filesystem::remove_all(m_Root);
            Platform::Resources::SetRoot(std::filesystem::path(HH_SOURCE_DIR) / "content");
        }
    }
    static void ForgetAssets()
    {
        Ordvane::SurfaceInfo::ClearCache();
        Platform::Material::ClearCache();
        Platform::SceneLoader::ClearTemplates();
    }

    // Writes `files` (content path -> text) under a fresh root and uses it as the content root.
    void UseContent(const std::map<std::string, std::string>& files)
    {
        m_Root = std::filesystem::temp_directory_path() / ("hh_surfaces_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Root);
        for (const auto& [path, text] : files) {
            const auto file = m_Root / path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << text;
        }
        ASSERT_TRUE(Platform::Resources::SetRoot(m_Root));
    }

    // A pooling manager and a surface manager started with these fields (null default: none).
    Ordvane::SurfaceManager* MakeManagers(const std::string& surfacesPath, const char* defaultSurface)
    {
        Platform::Json manager = {{"type", "SurfaceManager"}, {"m_SurfacesPath", surfacesPath}};
        manager["m_DefaultSurface"] = defaultSurface ? Platform::Json(defaultSurface) : Platform::Json(nullptr);
        const Platform::Json doc = {
            {"objects",
             {{{"name", "Pools"}, {"components", {{{"type", "PoolingManager"}}}}},
              {{"name", "Surfaces"}, {"components", {manager}}}}}};
        EXPECT_EQ(Platform::SceneLoader::Load(*Platform::SceneManager::GetActiveScene(), doc, "managers.json"), 0);
        return Ordvane::SurfaceManager::Instance();
    }

    static std::string NameOf(const Ordvane::SurfaceInfo* s) { return s ? s->name() : std::string("(none)"); }

    std::filesystem::path m_Root;
};

} // namespace SurfaceTests
