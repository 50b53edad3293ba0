// A phone may drop the GL context while the app is in the background: a new context and a
// reinstalled renderer draw the same frame again from the meshes' and textures' CPU copies.
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/Render.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"
#include "support/Headless.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

class ContextLoss : public TestSupport::HeadlessTest {
protected:
    // A 64 x 64 offscreen window, or null with `error` said (the test is then skipped).
    static std::unique_ptr<Window> OpenWindow(std::string& error)
    {
        WindowOptions o;
        o.mode = RunMode::Offscreen;
        o.width = 64;
        o.height = 64;
        return Window::Create(o, &error);
    }
};

TEST_F(ContextLoss, ANewContextDrawsTheSameFrameFromTheCpuCopies)
{
    std::string error;
    auto window = OpenWindow(error);
    if (!window)
        GTEST_SKIP() << "no offscreen window: " << error;
    ASSERT_TRUE(Render::Install(*window));
    SceneManager::GetActiveScene()->settings() = {{"ambient", {0, 0, 0}}};

    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->setClearFlags(CameraClearFlags::SolidColor);
    cam->setBackgroundColor(Color::Black());
    auto* quad = GameObject::Create("Quad");
    quad->transform()->setPosition({0, 0, 3});
    quad->transform()->setLocalScale({4, 4, 1});
    quad->AddComponent<MeshFilter>()->setSharedMesh(Mesh::CreatePrimitive("Quad"));
    auto material = std::make_shared<Material>(Color::White());
    material->unlit = true;
    material->mainTexture = Texture2D::FromPixels(1, 1, {{20, 200, 90, 255}});
    quad->AddComponent<MeshRenderer>()->setSharedMaterial(material);

    Step(1);
    const Image before = Render::Capture();
    ASSERT_FALSE(before.empty());
    const Color32 centre = before.pixel(32, 32);
    ASSERT_GT(centre.g, 150) << "the textured quad is drawn";

    EXPECT_FALSE(window->ContextLost());
    Render::Uninstall();
    ASSERT_TRUE(window->RecreateContext(error)) << error;
    ASSERT_TRUE(Render::Install(*window));
    Step(1);
    const Image after = Render::Capture();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.pixel(32, 32).r, centre.r);
    EXPECT_EQ(after.pixel(32, 32).g, centre.g);
    EXPECT_EQ(after.pixel(32, 32).b, centre.b);

    Engine::Shutdown();
    Render::Uninstall();
}

// A pattern's CPU copy is freed once the GPU has it; the new context's upload makes the same
// pixels again from the pattern, so the frame is unchanged.
TEST_F(ContextLoss, APatternWhosePixelsWereFreedIsMadeAgain)
{
    std::string error;
    auto window = OpenWindow(error);
    if (!window)
        GTEST_SKIP() << "no offscreen window: " << error;
    ASSERT_TRUE(Render::Install(*window));
    SceneManager::GetActiveScene()->settings() = {{"ambient", {0, 0, 0}}};

    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->setClearFlags(CameraClearFlags::SolidColor);
    cam->setBackgroundColor(Color::Black());
    auto* quad = GameObject::Create("Quad");
    quad->transform()->setPosition({0, 0, 3});
    quad->transform()->setLocalScale({4, 4, 1});
    quad->AddComponent<MeshFilter>()->setSharedMesh(Mesh::CreatePrimitive("Quad"));
    auto material = std::make_shared<Material>(Color::White());
    material->unlit = true;
    material->mainTexture = ProceduralTextures::Checker(4, 2, {0.1f, 0.8f, 0.3f}, {0.9f, 0.2f, 0.6f});
    quad->AddComponent<MeshRenderer>()->setSharedMaterial(material);

    Step(1);
    material->mainTexture->DropPixels(); // the CPU copy freed once the driver holds the pattern
    EXPECT_TRUE(material->mainTexture->isDeferred());
    const Image before = Render::Capture();
    ASSERT_FALSE(before.empty());

    Render::Uninstall();
    ASSERT_TRUE(window->RecreateContext(error)) << error;
    ASSERT_TRUE(Render::Install(*window));
    Step(1);
    const Image after = Render::Capture();
    ASSERT_EQ(after.width, before.width);
    for (int y = 8; y < 64; y += 16)
        for (int x = 8; x < 64; x += 16) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            EXPECT_EQ(after.pixel(x, y), before.pixel(x, y));
        }
    EXPECT_GT(before.pixel(32, 32).r + before.pixel(32, 32).g, 100) << "the pattern is drawn";

    Engine::Shutdown();
    Render::Uninstall();
}

} // namespace
