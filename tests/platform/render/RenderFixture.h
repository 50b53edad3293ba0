/*
 * Opens a 160 by 90 offscreen view for each test and offers small builders for the scene to draw
 * in it. A test makes a camera, shapes and lights in the active scene, lets Frame() step once and
 * read the picture back, then checks single points with PixelAt(). A derived SetUp has to call
 * this one first and stop if IsSkipped(), because a skip leaves only the function it is raised in.
 */
#pragma once
// Offscreen rendering fixture: a small window on SDL's offscreen driver with the render system
// installed. Tests skip (with the reason) when no GLES context can be made on this machine.
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "support/Headless.h"
#include "support/OffscreenView.h"

#include <memory>
#include <string>

namespace RenderTests {

class OffscreenRender : public TestSupport::HeadlessTest {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 90;

    void SetUp() override
    {
        HeadlessTest::SetUp();
        std::string error;
        if (!m_View.Open(kWidth, kHeight, error))
            GTEST_SKIP() << "no offscreen GLES 3 context: " << error;
        ASSERT_TRUE(Platform::Render::IsDrawing());
        // Replaces the scene's settings with black ambient light, so a lit surface gets its
        // brightness from the lights a test adds.
        Platform::SceneManager::GetActiveScene()->settings() = {{"ambient", {0, 0, 0}}};
    }
    void TearDown() override
    {
        // The base teardown runs while the view is still open, the reverse of the order in SetUp.
        HeadlessTest::TearDown();
        m_View.Close();
    }

    // A camera at `pos` looking at `target`, clearing to black.
    static Platform::Camera* MakeCamera(const Platform::Vector3& pos, const Platform::Vector3& target,
                                        const Platform::Vector3& up = {0, 1, 0})
    {
        auto* go = Platform::GameObject::Create("Camera");
        go->transform()->setPosition(pos);
        // The position is set first because the turn depends on it. A camera looking straight down
        // needs another `up`, as the default would be parallel to its view.
        go->transform()->LookAt(target, up);
        auto* cam = go->AddComponent<Platform::Camera>();
        cam->setClearFlags(Platform::CameraClearFlags::SolidColor);
        cam->setBackgroundColor(Platform::Color::Black());
        return cam;
    }
    static Platform::MeshRenderer* MakeShape(const char* primitive, const Platform::Vector3& pos, const Platform::Vector3& scale,
                                             Platform::Color color, bool unlit = false)
    {
        auto* go = Platform::GameObject::Create(primitive);
        go->transform()->setPosition(pos);
        go->transform()->setLocalScale(scale);
        go->AddComponent<Platform::MeshFilter>()->setSharedMesh(Platform::Mesh::CreatePrimitive(primitive));
        auto* r = go->AddComponent<Platform::MeshRenderer>();
        // Each shape gets a material of its own, so changing one leaves the others alone.
        auto m = std::make_shared<Platform::Material>(color);
        m->unlit = unlit;
        // Without a highlight the colour does not shift with the viewing angle.
        m->specular = 0.f;
        r->setSharedMaterial(m);
        return r;
    }
    static Platform::Light* MakeLight(Platform::LightType type, const Platform::Vector3& pos, float range, float intensity = 1.f)
    {
        auto* go = Platform::GameObject::Create("Light");
        go->transform()->setPosition(pos);
        auto* l = go->AddComponent<Platform::Light>();
        l->setType(type);
        l->setRange(range);
        l->setIntensity(intensity);
        return l;
    }
    // One frame drawn, then the back buffer (top row first).
    static Platform::Image Frame()
    {
        // The step has to come first: the capture reads what was last drawn.
        Step(1);
        return Platform::Render::Capture();
    }
    // Pixel of the world point as `cam` sees it.
    static Platform::Color32 PixelAt(const Platform::Image& img, const Platform::Camera& cam, const Platform::Vector3& world)
    {
        Platform::Vector3 s = cam.WorldToScreenPoint(world);
        // Screen y counts up from the bottom and image rows down from the top, so y is flipped: in
        // a 90-row image, s.y = 30.7 gives row 89 - 30 = 59.
        int x = static_cast<int>(s.x), y = img.height - 1 - static_cast<int>(s.y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < img.width && y < img.height) << "point off screen";
        // A failed EXPECT does not end the function, so the clamp keeps the lookup inside the
        // image.
        x = std::clamp(x, 0, img.width - 1);
        y = std::clamp(y, 0, img.height - 1);
        return img.pixel(x, y);
    }
    static int Brightness(Platform::Color32 c) { return c.r + c.g + c.b; }

    TestSupport::OffscreenView m_View;
};

} // namespace RenderTests
