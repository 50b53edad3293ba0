#include "RenderFixture.h"

#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/resources/Resources.h"

#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace Platform;
using RenderTests::OffscreenRender;

namespace {

// Floor seen from above (screen up = +z, right = +x), one point light over its left part.
TEST_F(OffscreenRender, PointLightLightsTheFloorUnderItAndLeavesAFarCornerBlack)
{
    Camera* cam = MakeCamera({0, 8, 0}, {0, 0, 0}, {0, 0, 1});
    MakeShape("Plane", {0, 0, 0}, {1, 1, 1}, Color::White());
    MakeLight(LightType::Point, {-3, 1, 0}, 2.5f);
    Image img = Frame();
    EXPECT_GT(Brightness(PixelAt(img, *cam, {-3, 0, 0})), 150) << "under the light";
    // Past the range the light adds exactly nothing, and the ambient is 0.
    EXPECT_EQ(Brightness(PixelAt(img, *cam, {3.5f, 0, 3})), 0) << "unlit corner";
    EXPECT_EQ(Brightness(PixelAt(img, *cam, {-3, 0, 2.8f})), 0) << "just past the range";
    EXPECT_EQ(Render::Stats().drawCalls, 1);
    EXPECT_EQ(Render::Stats().triangles, 200);
}

TEST_F(OffscreenRender, SpotLightOnTheCameraLightsTheConeOnly)
{
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeShape("Quad", {0, 0, 5}, {20, 20, 1}, Color::White());
    Light* flashlight = MakeLight(LightType::Spot, {0, 0, 0}, 10.f, 2.f);
    flashlight->setSpotAngle(20.f);
    flashlight->transform()->SetParent(cam->transform(), false);
    Image img = Frame();
    EXPECT_GT(Brightness(PixelAt(img, *cam, {0, 0, 5})), 150) << "cone centre";
    EXPECT_EQ(Brightness(PixelAt(img, *cam, {2.5f, 0, 5})), 0) << "outside the 20 degree cone";
}

TEST_F(OffscreenRender, FogDarkensWithDistance)
{
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeShape("Quad", {-1, 0, 3}, {1, 1, 1}, Color::White(), true);
    MakeShape("Quad", {6, 0, 15}, {5, 5, 1}, Color::White(), true);
    Image clear = Frame();
    EXPECT_EQ(Brightness(PixelAt(clear, *cam, {-1, 0, 3})), 765);
    EXPECT_EQ(Brightness(PixelAt(clear, *cam, {6, 0, 15})), 765);

    SceneManager::GetActiveScene()->settings()["fog"] = {{"color", {0, 0, 0}}, {"start", 2}, {"end", 18}};
    Image fogged = Frame();
    const int nearB = Brightness(PixelAt(fogged, *cam, {-1, 0, 3}));
    const int farB = Brightness(PixelAt(fogged, *cam, {6, 0, 15}));
    EXPECT_GT(nearB, 600);
    EXPECT_LT(farB, 200);
    EXPECT_GT(farB, 0) << "15 m is still short of the 18 m end";
}

// The player's brightness lifts what is dim and leaves what is black black.
TEST_F(OffscreenRender, BrightnessLiftsTheDimAndKeepsBlackBlack)
{
    Camera* cam = MakeCamera({0, 8, 0}, {0, 0, 0}, {0, 0, 1});
    MakeShape("Plane", {0, 0, 0}, {1, 1, 1}, Color::White());
    MakeLight(LightType::Point, {-3, 1, 0}, 2.5f, 0.15f);
    const Vector3 dim{-3, 0, 1.2f}, dark{3.5f, 0, 3};
    Image normal = Frame();
    Render::SetBrightness(2.f);
    Image lifted = Frame();
    Render::SetBrightness(1.f);
    const int before = Brightness(PixelAt(normal, *cam, dim));
    EXPECT_GT(before, 0);
    EXPECT_GT(Brightness(PixelAt(lifted, *cam, dim)), before * 2);
    EXPECT_EQ(Brightness(PixelAt(lifted, *cam, dark)), 0);
    Render::SetBrightness(7.f);
    EXPECT_EQ(Render::Brightness(), 2.f) << "kept in 0.5..2";
    Render::SetBrightness(1.f);
}

TEST_F(OffscreenRender, ScreenshotHasTheWindowSizeWithTheTopRowFirst)
{
    MakeCamera({0, 0, 0}, {0, 0, 1});
    // Covers y 0..10 at 5 m: exactly the upper half of the view.
    MakeShape("Quad", {0, 5, 5}, {40, 10, 1}, {1, 0, 0, 1}, true);
    Render::SetKeepLastFrame(true);
    Step(1);
    const std::string path = (std::filesystem::temp_directory_path() / ("hh_render_screenshot_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(Render::SaveScreenshot(path));
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4; };
    for (int y : {0, 5, h / 2 - 3}) {
        EXPECT_EQ(at(w / 2, y)[0], 255) << "row " << y;
        EXPECT_EQ(at(w / 2, y)[1], 0) << "row " << y;
    }
    for (int y : {h / 2 + 3, h - 1})
        EXPECT_EQ(at(w / 2, y)[0], 0) << "row " << y;
    stbi_image_free(px);
    std::filesystem::remove(path);
}

// A scaled world still fills the whole window: the scene's scale times the player's.
TEST_F(OffscreenRender, RenderScaleStretchesTheWorldOverTheWindow)
{
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeShape("Quad", {0, 5, 5}, {40, 10, 1}, {1, 0, 0, 1}, true); // the upper half of the view
    const struct {
        double scene;
        float player;
    } cases[] = {{1.0, 1.f}, {0.5, 1.f}, {1.0, 0.5f}, {0.5, 0.5f}, {0.25, 1.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + " x " + std::to_string(c.player));
        SceneManager::GetActiveScene()->settings()["renderScale"] = c.scene;
        Render::SetRenderScale(c.player);
        const Image img = Frame();
        ASSERT_EQ(img.width, kWidth);
        ASSERT_EQ(img.height, kHeight);
        for (int x : {2, kWidth / 2, kWidth - 3}) {
            EXPECT_GT(img.pixel(x, 5).r, 200) << "x " << x;
            EXPECT_LT(img.pixel(x, kHeight - 5).r, 30) << "x " << x;
        }
    }
    Render::SetRenderScale(1.f);
}

TEST_F(OffscreenRender, DepthOnlyViewCameraDrawsOverTheWorldEvenBehindAWall)
{
    constexpr int kViewLayer = 8;
    Camera* world = MakeCamera({0, 0, 0}, {0, 0, 1});
    world->setCullingMask(~(1 << kViewLayer));
    MakeShape("Quad", {0, 0, 0.5f}, {10, 10, 1}, {0, 0, 1, 1}, true); // the wall, nearer than the item
    Camera* view = MakeCamera({0, 0, 0}, {0, 0, 1});
    view->setClearFlags(CameraClearFlags::DepthOnly);
    view->setDepth(1);
    view->setFieldOfView(40);
    view->setCullingMask(1 << kViewLayer);
    MeshRenderer* item = MakeShape("Box", {0, 0, 1}, {0.2f, 0.2f, 0.2f}, {0, 1, 0, 1}, true);
    item->gameObject()->setLayer(kViewLayer);
    Image img = Frame();
    EXPECT_EQ(PixelAt(img, *view, {0, 0, 1}), (Color32{0, 255, 0, 255})) << "item over the wall";
    EXPECT_EQ(img.pixel(2, 2), (Color32{0, 0, 255, 255})) << "world around it";
    EXPECT_EQ(Render::Stats().drawCalls, 2);
}

TEST_F(OffscreenRender, DisabledOrInactiveRenderersAndLightsDoNotShow)
{
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    MeshRenderer* wall = MakeShape("Quad", {0, 0, 4}, {10, 10, 1}, Color::White());
    Light* lamp = MakeLight(LightType::Point, {0, 0, 2}, 6.f);
    struct Case {
        const char* what;
        std::function<void(bool)> off;
    };
    const Case cases[] = {
        {"renderer disabled", [&](bool o) { wall->setEnabled(!o); }},
        {"renderer's object inactive", [&](bool o) { wall->gameObject()->SetActive(!o); }},
        {"light disabled", [&](bool o) { lamp->setEnabled(!o); }},
        {"light's object inactive", [&](bool o) { lamp->gameObject()->SetActive(!o); }},
    };
    for (const Case& c : cases) {
        EXPECT_GT(Brightness(PixelAt(Frame(), *cam, {0, 0, 4})), 100) << c.what << ": before";
        c.off(true);
        EXPECT_EQ(Brightness(PixelAt(Frame(), *cam, {0, 0, 4})), 0) << c.what;
        c.off(false);
    }
}

TEST_F(OffscreenRender, TransparentMaterialBlendsOverWhatIsBehind)
{
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeShape("Quad", {0, 0, 2}, {1, 1, 1}, {1, 0, 0, 0.5f}, true); // created first, drawn last
    MakeShape("Quad", {0, 0, 6}, {20, 20, 1}, {0, 0, 1, 1}, true);
    Color32 c = PixelAt(Frame(), *cam, {0, 0, 2});
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.b, 128, 2);
}

TEST_F(OffscreenRender, MaterialInstanceChangesOneRendererOnly)
{
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    auto shared = std::make_shared<Material>(Color::White());
    shared->unlit = true;
    MeshRenderer* a = MakeShape("Quad", {-1, 0, 4}, {1, 1, 1}, Color::White(), true);
    MeshRenderer* b = MakeShape("Quad", {1, 0, 4}, {1, 1, 1}, Color::White(), true);
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);
    a->material()->color = {1, 0, 0, 1};
    Image img = Frame();
    EXPECT_EQ(PixelAt(img, *cam, {-1, 0, 4}), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(img, *cam, {1, 0, 4}), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(shared->color, Color::White());
    shared->color = {0, 1, 0, 1};
    img = Frame();
    EXPECT_EQ(PixelAt(img, *cam, {1, 0, 4}), (Color32{0, 255, 0, 255})) << "shared change shows on b";
    EXPECT_EQ(PixelAt(img, *cam, {-1, 0, 4}), (Color32{255, 0, 0, 255})) << "a keeps its instance";
}

TEST_F(OffscreenRender, TextMeshAndParticlesDraw)
{
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    auto* textGo = GameObject::Create("Digit");
    textGo->transform()->setPosition({0, 0, 3});
    auto* text = textGo->AddComponent<TextMesh>();
    text->setText("8");
    text->setCharacterSize(2.f);
    text->setAnchor(TextAnchor::MiddleCenter);
    text->setColor({1, 1, 0, 1});
    Image img = Frame();
    int lit = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            lit += img.pixel(x, y) == Color32{255, 255, 0, 255};
    EXPECT_GT(lit, 20) << "glyph strokes in the text colour";
    textGo->SetActive(false);

    auto* fx = GameObject::Create("Sparks");
    fx->transform()->setPosition({0, 0, 3});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->setStartSpeed(0.f);
    ps->setStartSize(1.f);
    ps->setStartColor({1, 0.5f, 0, 1});
    ps->setEndColor({1, 0.5f, 0, 1});
    ps->Emit(1);
    img = Frame();
    Color32 c = PixelAt(img, *cam, {0, 0, 3});
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 60);
}

TEST_F(OffscreenRender, RenderTestSceneLoadsAndShowsItsLights)
{
    JsonResult doc = Resources::LoadJson("scenes/RenderTest.json");
    ASSERT_TRUE(doc.ok) << doc.error;
    Log::BeginCapture();
    SceneManager::LoadSceneFromJson(doc.json, "RenderTest", "scenes/RenderTest.json");
    auto log = Log::EndCapture();
    for (const auto& e : log)
        EXPECT_NE(e.level, LogLevel::Error) << e.text;
    EXPECT_GE(Camera::allCameras().size(), 1u);
    Image img = Frame();
    int lit = 0;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3)
            lit += Brightness(img.pixel(x, y)) > 30;
    EXPECT_GT(lit, 50);
    EXPECT_GT(Render::Stats().drawCalls, 5);
}

// The graded picture: the vignette darkens the corners and not the middle, grain never lifts
// black, and a fog area's colour is what a far wall fades to from inside it.
TEST_F(OffscreenRender, GradeDarkensCornersKeepsBlackAndFogFollowsTheArea)
{
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeShape("Quad", {0, 0, 5}, {40, 40, 1}, {0.5f, 0.5f, 0.5f, 1}, true); // fills the view
    MakeShape("Quad", {0, 0, 4.9f}, {1, 1, 1}, Color::Black(), true);       // a black patch in the middle
    const Image flat = Frame();
    auto& settings = SceneManager::GetActiveScene()->settings();
    settings["grade"] = {{"vignette", 0.8}, {"grain", 0.2}};
    const Image graded = Frame();
    const int mid = Brightness(flat.pixel(kWidth / 2 + kWidth / 8, kHeight / 2));
    EXPECT_NEAR(Brightness(graded.pixel(kWidth / 2 + kWidth / 8, kHeight / 2)), mid, mid * 0.25);
    EXPECT_LT(Brightness(graded.pixel(1, 1)), Brightness(flat.pixel(1, 1)) / 2) << "corner";
    EXPECT_EQ(Brightness(PixelAt(graded, *cam, {0, 0, 4.9f})), 0) << "grain on black";

    settings.erase("grade");
    settings["fog"] = {{"color", {0, 0, 0}}, {"start", 0.5}, {"end", 4},
                       {"areas", {{{"min", {-1, -1, -1}}, {"max", {1, 1, 1}}, {"color", {0, 0.8, 0}}}}}};
    const Image inside = Frame();
    EXPECT_GT(inside.pixel(2, 2).g, 190) << "the area's green";
    EXPECT_LT(inside.pixel(2, 2).r, 10);
    cam->transform()->setPosition({0, 0, -3}); // out of the box: the base colour, black
    const Image outside = Frame();
    EXPECT_LT(outside.pixel(2, 2).g, 10);
}

// A spot light marked for shadows leaves the floor under a box dark while the setting is on,
// lights it with the setting off, and still lights the floor beside the box.
TEST_F(OffscreenRender, ShadowedSpotLightDarkensTheFloorUnderABox)
{
    Camera* cam = MakeCamera({4, 3, 0}, {0, 0, 0});
    MakeShape("Plane", {0, 0, 0}, {1, 1, 1}, Color::White());
    MakeShape("Box", {0, 1.5f, 0}, {1, 1, 1}, Color::White());
    Light* spot = MakeLight(LightType::Spot, {0, 3, 0}, 8.f, 2.f);
    spot->setSpotAngle(100.f);
    spot->transform()->LookAt({0, 0, 0}, {0, 0, 1});
    spot->setShadows(true);
    const Vector3 under{0, 0, 0}, beside{0, 0, 2};
    Render::SetShadows(false);
    const Image plain = Frame();
    Render::SetShadows(true);
    const Image shadowed = Frame();
    EXPECT_GT(Brightness(PixelAt(plain, *cam, under)), 300) << "no shadow with the setting off";
    EXPECT_LT(Brightness(PixelAt(shadowed, *cam, under)), 30) << "the box's shadow";
    EXPECT_NEAR(Brightness(PixelAt(shadowed, *cam, beside)), Brightness(PixelAt(plain, *cam, beside)), 12) << "no acne";
    spot->setShadows(false);
    EXPECT_GT(Brightness(PixelAt(Frame(), *cam, under)), 300) << "a light not marked casts none";
}

} // namespace

// Marked lamps near the camera cast as downward cones, beside the flashlight's own map; the
// lamp's own shade (round the light) casts nothing; a lamp far from the camera casts no shadow,
// nor does one left unmarked.
TEST_F(OffscreenRender, LampsNearTheCameraCastDownwardShadowsBesideTheFlashlight)
{
    Camera* cam = MakeCamera({4, 3, 0}, {0, 0, 0});
    MakeShape("Plane", {0, 0, 0}, {2, 1, 2}, Color::White());
    MakeShape("Box", {0, 1.2f, 0}, {0.8f, 0.2f, 0.8f}, Color::White());         // a table top under the lamp
    MakeShape("Cylinder", {0, 2.5f, 0}, {0.3f, 0.11f, 0.3f}, Color::White()); // its shade, round the bulb
    Light* lamp = MakeLight(LightType::Point, {0, 2.5f, 0}, 6.f, 2.f);
    lamp->setShadows(true);
    Light* flashlight = MakeLight(LightType::Spot, {4, 3, 0}, 12.f, 0.5f);
    flashlight->transform()->LookAt({0, 0, 2.5f});
    flashlight->setSpotAngle(20.f);
    flashlight->setShadows(true);
    const Vector3 under{0, 0, 0}, beside{0, 0, 2.5f};
    Render::SetShadows(false);
    const Image plain = Frame();
    Render::SetShadows(true);
    const Image shadowed = Frame();
    EXPECT_LT(Brightness(PixelAt(shadowed, *cam, under)), Brightness(PixelAt(plain, *cam, under)) / 2) << "the table's shadow";
    EXPECT_NEAR(Brightness(PixelAt(shadowed, *cam, beside)), Brightness(PixelAt(plain, *cam, beside)), 12)
        << "lit beside it: the shade casts nothing, no acne";
    cam->transform()->setPosition({30, 3, 0}); // far from the lamp: its light no longer casts
    cam->transform()->LookAt({0, 0, 0});
    const Image far = Frame();
    Render::SetShadows(false);
    EXPECT_NEAR(Brightness(PixelAt(far, *cam, under)), Brightness(PixelAt(Frame(), *cam, under)), 12);
    Render::SetShadows(true);
    cam->transform()->setPosition({4, 3, 0});
    cam->transform()->LookAt({0, 0, 0});
    lamp->setShadows(false);
    EXPECT_NEAR(Brightness(PixelAt(Frame(), *cam, under)), Brightness(PixelAt(plain, *cam, under)), 12) << "an unmarked lamp casts none";
    // A lamp with a room casts while the eye is in it (or in its doorway), not from next door.
    lamp->setShadows(true);
    // Each room holds the lamp and the table (a lamp lights only its room); the eye, 4 m east
    // of the lamp, is in it, in its doorway or a room further east.
    const struct { Vector3 center, size; bool casts; } rooms[] = {
        {{0, -1, 0}, {10, 4, 10}, true},       // round the lamp and the eye
        {{0.55f, -1, 0}, {6.1f, 4, 10}, true}, // the eye 0.4 m past its east wall: the doorway
        {{0.25f, -1, 0}, {5.5f, 4, 10}, false}, // the eye a metre past it: the next room's lamp
    };
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.size.x);
        lamp->setShadowRoom(r.center, r.size);
        const bool dark = Brightness(PixelAt(Frame(), *cam, under)) < Brightness(PixelAt(plain, *cam, under)) / 2;
        EXPECT_EQ(dark, r.casts);
    }
}

// A lamp with a room lights what lies in it and nothing past its wall lines: not the floor
// beyond the wall (one renderer on both sides), not a box there; the same merged or drawn one by
// one, and the same as without a room inside it.
TEST_F(OffscreenRender, LampWithARoomLightsNothingPastItsWalls)
{
    Camera* cam = MakeCamera({1, 8, 0}, {1, 0, 0}, {0, 0, 1});
    MakeShape("Plane", {0, 0, 0}, {2, 1, 2}, Color::White());
    MakeShape("Box", {2, 1, 0}, {0.2f, 2, 6}, Color::White());      // the wall, on the line x = 2
    MakeShape("Box", {3, 0.25f, 1.5f}, {0.5f, 0.5f, 0.5f}, Color::White()); // a box in the next room
    Light* lamp = MakeLight(LightType::Point, {0, 1.5f, 0}, 6.f, 2.f);
    const Vector3 inside{1.f, 0, -1.f}, past{3.f, 0, -1.f}, boxTop{3.f, 0.5f, 1.5f};
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "merged" : "one by one");
        Render::SetStaticBatching(batched);
        lamp->setShadowRoom({0, 0, 0}, {0, 0, 0});
        Step(3);
        const Image open = Frame();
        ASSERT_GT(Brightness(PixelAt(open, *cam, past)), 60) << "without a room its light passes the wall";
        ASSERT_GT(Brightness(PixelAt(open, *cam, boxTop)), 60);
        lamp->setShadowRoom({-1, -0.5f, 0}, {6, 3, 6}); // x -4 .. 2: the wall line
        Step(3);
        const Image room = Frame();
        EXPECT_NEAR(Brightness(PixelAt(room, *cam, inside)), Brightness(PixelAt(open, *cam, inside)), 6) << "its room as before";
        EXPECT_EQ(Brightness(PixelAt(room, *cam, past)), 0) << "the floor past the wall";
        EXPECT_EQ(Brightness(PixelAt(room, *cam, boxTop)), 0) << "a box in the next room";
    }
    Render::SetStaticBatching(true);
}

// Several marked lamps in view cast at once, as many as the frame's maps allow, nearest first;
// a nearer one whose light reaches nothing in view takes no map from them.
TEST_F(OffscreenRender, MarkedLampsInViewShareTheAtlasNearestFirst)
{
    Camera* cam = MakeCamera({0, 6, -1.f}, {0, 0, 0.5f}, {0, 0, 1});
    MakeShape("Plane", {0, 0, 0}, {2, 1, 2}, Color::White());
    const float xs[] = {-3.f, 0.f, 3.f}; // the middle lamp is the nearest to the eye
    for (float x : xs) {
        MakeShape("Box", {x, 1.f, 0.8f}, {0.7f, 0.1f, 0.7f}, Color::White()); // a table top beside each: its shadow falls north
        MakeLight(LightType::Point, {x, 2.f, 0}, 3.5f, 2.f)->setShadows(true);
    }
    // Behind and above the eye: the nearest marked lamp, but its light reaches nothing in view.
    MakeLight(LightType::Point, {0, 8.f, -4.f}, 2.f, 2.f)->setShadows(true);
    Render::SetShadows(false);
    const Image plain = Frame();
    Render::SetShadows(true);
    const auto shaded = [&](const Image& img, float x) {
        return Brightness(PixelAt(img, *cam, {x, 0, 1.8f})) < Brightness(PixelAt(plain, *cam, {x, 0, 1.8f})) / 2;
    };
    struct Case { int maps; bool left, middle, right; };
    const Case cases[] = {{3, true, true, true}, {2, true, true, false}, {1, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maps);
        Render::SetShadowMaps(c.maps);
        const Image img = Frame();
        EXPECT_EQ(shaded(img, -3.f), c.left);
        EXPECT_EQ(shaded(img, 0.f), c.middle);
        // With two maps the left and right lamps are as near: one of them casts.
        if (c.maps != 2)
            EXPECT_EQ(shaded(img, 3.f), c.right);
        else
            EXPECT_NE(shaded(img, -3.f), shaded(img, 3.f));
        EXPECT_NEAR(Brightness(PixelAt(img, *cam, {1.5f, 0, -1.f})), Brightness(PixelAt(plain, *cam, {1.5f, 0, -1.f})), 12)
            << "lit where nothing stands";
    }
    Render::SetShadowMaps(0);
}
