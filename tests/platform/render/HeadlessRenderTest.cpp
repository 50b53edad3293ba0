// Render components without GL: plain data and simulation work, drawing does nothing.
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Render.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Window.h"
#include "support/Headless.h"

using namespace Platform;

namespace {

// Checks that the render components keep correct data and simulate without a GL context, and that
// malformed meshes, settings and texture descriptions are refused or bounded. The fixture tests
// build objects in a scene, move time on with Step or RunFor, then read back counts, bounds and
// pointers. Tests of refused input put Log::BeginCapture and Log::EndCapture round the calls, so
// that the number of complaints can be checked as well as the result. The texture tests at the end
// are plain TESTs, since they work on textures directly and need no scene, window or clock.
class HeadlessRender : public TestSupport::HeadlessTest {};

// A headless window has no context, yet Install still succeeds; IsDrawing tells the two situations
// apart. The calls after it must therefore cope with an installed renderer that cannot draw, and
// report that with zero draw calls, an empty image or false.
TEST_F(HeadlessRender, ComponentsRunAndTheRendererDoesNothingWithoutGl)
{
    WindowOptions o;
    o.mode = RunMode::Headless;
    auto window = Window::Create(o);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->hasContext());
    EXPECT_TRUE(Render::Install(*window));
    EXPECT_FALSE(Render::IsDrawing());

    auto* go = GameObject::Create("Thing");
    go->AddComponent<Camera>();
    go->AddComponent<Light>();
    go->AddComponent<MeshFilter>()->setSharedMesh(Mesh::SharedPrimitive("Box"));
    // material() gives the renderer its own copy, so the red colour does not leak into the default
    // material that other renderers start from.
    go->AddComponent<MeshRenderer>()->material()->color = {1, 0, 0, 1};
    go->AddComponent<TextMesh>()->setText("42");
    go->AddComponent<ParticleSystem>();
    window->PollEvents([](const SDL_Event&) {});
    // About two particles are due by now, but the check asks just for more than zero, so it does
    // not depend on how the first fraction of a particle is rounded.
    Step(10); // 0.2 s at 10 particles per second
    EXPECT_TRUE(go->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_GT(go->GetComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_EQ(Render::Stats().drawCalls, 0);
    EXPECT_TRUE(Render::Capture().empty());
    EXPECT_FALSE(Render::BeginImGuiFrame());
    // The captured entries are thrown away: the false return is what counts here, not what is
    // logged about the path.
    Log::BeginCapture();
    EXPECT_FALSE(Render::SaveScreenshot("/nonexistent/never.png"));
    Log::EndCapture();
    // Uninstall comes while the window is still alive; the local pointer destroys it when the test
    // returns.
    Render::Uninstall();
}

// Sizes are compared with the bounds axis by axis, then the winding of each triangle is checked
// against the stored normals and, for solid shapes, against the direction from the origin.
TEST_F(HeadlessRender, PrimitivesFaceOutwardsWithUnitNormalsInTheirStatedSize)
{
    struct Case {
        const char* name;
        Vector3 size;
    };
    // A zero marks a flat shape: the plane has no height and the quad no depth. The centre check
    // below uses that zero to leave them out.
    const Case cases[] = {{"Box", {1, 1, 1}},       {"Sphere", {1, 1, 1}}, {"Capsule", {1, 2, 1}},
                          {"Cylinder", {1, 2, 1}},  {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}}};
    for (const Case& c : cases) {
        auto m = Mesh::CreatePrimitive(c.name);
        ASSERT_TRUE(m) << c.name;
        EXPECT_GT(m->triangleCount(), 0) << c.name;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(m->bounds().size()[k], c.size[k], 1e-4f) << c.name << " axis " << k;
        const auto& v = m->vertices();
        const auto& n = m->normals();
        auto tri = m->GetTriangles(0);
        int inward = 0;
        for (size_t i = 0; i < tri.size(); i += 3) {
            // Clockwise seen from outside: (b - a) x (c - a) along the normal, away from the centre
            // for closed shapes.
            Vector3 a = v[tri[i]], b = v[tri[i + 1]], cc = v[tri[i + 2]];
            // For a = (0,0,0), b = (0,1,0), c = (1,1,0) the edges are (0,1,0) and (1,1,0), and
            // their cross product is (0,0,-1): this triangle faces a viewer on the negative z
            // side.
            Vector3 f = Math::Cross(b - a, cc - a);
            // The three corner normals are summed so that a curved surface is judged by its
            // average direction. The comparison includes zero, so a triangle without area, whose
            // cross product vanishes, fails too.
            if (Math::Dot(f, n[tri[i]] + n[tri[i + 1]] + n[tri[i + 2]]) <= 0.f)
                ++inward;
            // The shapes are centred on the origin, so a triangle's midpoint doubles as its
            // outward direction. A flat shape passes through the origin, where this product would
            // be 0 and every triangle would wrongly count as inward.
            if (c.size.x > 0 && c.size.y > 0 && c.size.z > 0 && Math::Dot(f, (a + b + cc) / 3.f) <= 0.f)
                ++inward;
        }
        EXPECT_EQ(inward, 0) << c.name;
        for (const auto& nn : n)
            EXPECT_NEAR(Math::Magnitude(nn), 1.f, 1e-4f) << c.name;
    }
    // An unknown name gives null rather than some fallback shape, so callers have to check the
    // result.
    EXPECT_EQ(Mesh::CreatePrimitive("Teapot"), nullptr);
    auto quad = Mesh::CreatePrimitive("Quad");
    EXPECT_EQ(quad->GetTriangles(0)[0], 0);
    // Asking for a sub-mesh that does not exist gives an empty list, not an error.
    EXPECT_TRUE(quad->GetTriangles(1).empty());
}

// Sub-meshes are separate index lists over one shared vertex array. Setting list 1 after list 0
// raises the count to two, and triangles() joins the lists in sub-mesh order.
TEST_F(HeadlessRender, SubMeshTrianglesAndBadIndicesAreRefused)
{
    Mesh m("Two");
    m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(m.SetTriangles({0, 2, 3}, 1));
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.GetTriangles(1), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    Log::BeginCapture();
    // With four vertices the valid indices are 0 to 3, so 9 is refused. The next call is refused
    // because two indices do not make a whole triangle. Each refusal logs one entry.
    EXPECT_FALSE(m.SetTriangles({0, 1, 9}, 0));
    EXPECT_FALSE(m.SetTriangles({0, 1}, 0));
    EXPECT_EQ(Log::EndCapture().size(), 2u);
    EXPECT_EQ(m.GetTriangles(0), (std::vector<int>{0, 1, 2})) << "unchanged after refusals";
}

// The first call of material() replaces the shared material by a private copy and later calls
// return that same copy. Other renderers keep the shared one, so an edit through material() stays
// with one object.
TEST_F(HeadlessRender, SharedAndInstancedMaterials)
{
    auto shared = std::make_shared<Material>(Color::White());
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);
    Material* own = a->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own) << "instanced once";
    EXPECT_EQ(b->sharedMaterial(), shared);
    auto* none = GameObject::Create("C")->AddComponent<MeshRenderer>();
    EXPECT_NE(none->material(), nullptr) << "a renderer without material gets its own copy of the default";
    // Handing out the default itself would let one renderer's edit recolour everything that falls
    // back to it.
    EXPECT_NE(none->material(), Material::Default().get());
}

// Bursts at 0 and at 0.5 s of a 1 s non-looping cycle, lifetime 0.3 s.
TEST_F(HeadlessRender, ParticleBurstsLifetimeAndStop)
{
    auto* go = GameObject::Create("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    // A new system plays by itself, as the first test shows, so it is stopped before its cycle is
    // described; otherwise particles from the default settings would upset the exact counts below.
    ps->Stop(true, true);
    ps->setPlayOnAwake(false);
    ps->setLoop(false);
    ps->setDuration(1.f);
    // With no steady rate the bursts are the sole source of particles, which makes exact counts
    // possible.
    ps->setRateOverTime(0.f);
    ps->setStartLifetime(0.3f);
    ps->bursts() = {{0.f, 5}, {0.5f, 3}};
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 5) << "burst at 0 comes out on Play";
    // At 0.4 s the five particles of the first burst have passed their 0.3 s lifetime, and the
    // second burst is still 0.1 s away.
    RunFor(0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    RunFor(0.2f);
    // At 0.6 s the three particles of the second burst are 0.1 s old and the 1 s cycle is still
    // running.
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_TRUE(ps->isPlaying());
    // This reaches 1.2 s: the last particles died at about 0.8 s and the cycle ended at 1 s, so
    // both conditions for the end of play are met.
    RunFor(0.6f);
    EXPECT_FALSE(ps->isPlaying()) << "cycle over, particles gone";

    // The bursts are still set, so 0.2 s gives five particles from the burst at 0 and about ten
    // from the rate. None is old enough to die, and a count above five proves that the rate
    // contributes.
    ps->setRateOverTime(50.f);
    ps->setLoop(true);
    ps->Play();
    RunFor(0.2f);
    const int alive = ps->particleCount();
    EXPECT_GT(alive, 5);
    ps->Stop();
    EXPECT_EQ(ps->particleCount(), alive) << "stop keeps live particles";
    // Waiting 0.4 s outlasts the 0.3 s lifetime, so the particles kept by Stop are gone before
    // isStopped is asked.
    RunFor(0.4f);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    // New particles are needed first, or the zero count after deactivation would prove nothing.
    RunFor(0.1f);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0) << "deactivation clears";
}

TEST_F(HeadlessRender, WorldSpaceParticlesStayBehindAMovingEmitter)
{
    auto* go = GameObject::Create("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Stop(true, true);
    // Without start speed or a steady rate there is a single particle that stays where it was
    // emitted, so any shift in the bounds comes from the simulation space alone.
    ps->setStartSpeed(0.f);
    ps->setRateOverTime(0.f);
    ps->setSimulationSpace(ParticleSimulationSpace::World);
    // The particle has to be emitted before the move: it starts at the origin and the emitter then
    // goes to x = 5.
    ps->Emit(1);
    go->transform()->setPosition({5, 0, 0});
    Step(1);
    // Nothing is drawn here, so the test itself asks for the particle mesh to be built for a view.
    // It must be asked again after the space changes, because the mesh follows from both.
    ps->PrepareForCamera({0, 0, -5}, {1, 0, 0}, {0, 1, 0});
    ASSERT_NE(ps->drawMesh(), nullptr);
    EXPECT_NEAR(ps->drawMesh()->bounds().center.x, 0.f, 1e-4f);
    ps->setSimulationSpace(ParticleSimulationSpace::Local);
    ps->PrepareForCamera({0, 0, -5}, {1, 0, 0}, {0, 1, 0});
    // The particle's stored position is now read relative to the emitter: 0 + 5 = 5.
    EXPECT_NEAR(ps->drawMesh()->bounds().center.x, 5.f, 1e-4f);
}

TEST_F(HeadlessRender, TextAnchorPlacesTheBlock)
{
    auto* t = GameObject::Create("T")->AddComponent<TextMesh>();
    t->setText("123");
    t->setCharacterSize(1.f);
    t->setAnchor(TextAnchor::UpperLeft);
    // The bounds are copied, so they stay valid when the next anchor makes the text mesh change.
    Bounds b = t->drawMesh()->bounds();
    EXPECT_GE(b.min().x, -1e-4f);
    EXPECT_LE(b.max().y, 1e-4f) << "hangs below the origin";
    t->setAnchor(TextAnchor::MiddleCenter);
    b = t->drawMesh()->bounds();
    EXPECT_NEAR(b.center.x, 0.f, 0.1f);
    t->setText("");
    // Empty text has no mesh at all, so whoever draws it must allow for null.
    EXPECT_EQ(t->drawMesh(), nullptr);
}

TEST_F(HeadlessRender, SceneFieldsReadMaterialsTexturesAndPrimitives)
{
    // Materials with equal descriptions come from a cache. Clearing it makes sure that the shared
    // material compared below was made by this load and not by an earlier test.
    Material::ClearCache();
    // A and B are described identically to show the sharing. The last object holds the two
    // mistakes, a misspelt colour key and a light type that does not exist; they must not stop A
    // and B from loading.
    nlohmann::json doc = R"({"objects": [
        {"name": "A", "components": [{"type": "MeshFilter", "m_Primitive": "Sphere"},
            {"type": "MeshRenderer", "m_Materials": [{"color": [1, 0, 0], "mainTexture": {"procedural": "Checker", "size": 8}}]}]},
        {"name": "B", "components": [{"type": "MeshFilter", "m_Primitive": "Sphere"},
            {"type": "MeshRenderer", "m_Materials": [{"color": [1, 0, 0], "mainTexture": {"procedural": "Checker", "size": 8}}]}]},
        {"name": "Bad", "components": [{"type": "MeshRenderer", "m_Materials": [{"colour": [1, 0, 0]}]},
            {"type": "Light", "m_Type": "Torch"}]}
    ]})"_json;
    Log::BeginCapture();
    SceneManager::LoadSceneFromJson(doc, "Fields", "fields.json");
    auto log = Log::EndCapture();
    auto* a = GameObject::Find("A")->GetComponent<MeshRenderer>();
    auto* b = GameObject::Find("B")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(a->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "one description, one shared material";
    // The description gives three numbers, and the missing alpha is filled in as 1.
    EXPECT_EQ(a->sharedMaterial()->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(a->sharedMaterial()->mainTexture->width(), 8);
    // The renderer draws the mesh of the MeshFilter on its own object, and a primitive named in a
    // scene is the shared one rather than a new copy.
    EXPECT_EQ(a->drawMesh(), Mesh::SharedPrimitive("Sphere").get());
    int errors = 0;
    // Entries of other levels are left out, so an additional warning would not upset the count.
    for (const auto& e : log)
        errors += e.level == LogLevel::Error;
    EXPECT_EQ(errors, 2) << "unknown material key and unknown light type";
}

TEST_F(HeadlessRender, BadFogSettingsWarnAndFallBack)
{
    Log::BeginCapture();
    // The fog ends before it starts and the ambient is a word instead of a colour. The two are
    // judged separately, each falling back with one log entry.
    auto s = RenderSettings::FromJson({{"fog", {{"start", 10}, {"end", 5}}}, {"ambient", "dark"}}, "BadFog");
    auto log = Log::EndCapture();
    EXPECT_FALSE(s.fog);
    EXPECT_EQ(s.ambient, RenderSettings().ambient);
    EXPECT_EQ(log.size(), 2u);
    auto ok = RenderSettings::FromJson({{"fog", {{"color", {0.1, 0, 0}}, {"start", 1}, {"end", 9}}}, {"ambient", {0.2, 0.2, 0.2}}}, "Fog");
    EXPECT_TRUE(ok.fog);
    EXPECT_FLOAT_EQ(ok.fogEnd, 9.f);
    EXPECT_FLOAT_EQ(ok.ambient.r, 0.2f);
}

// The fog colour follows the eye between area boxes; a bad area or grade warns and keeps the
// defaults, never a half-read list.
TEST_F(HeadlessRender, FogAreasTintByWhereTheEyeIsAndBadOnesFallBack)
{
    // The JSON library reads a braced list as an object when every element is a pair starting with
    // a string, and as an array otherwise. So each area becomes an object, while the colours and
    // the list of areas become arrays. The two boxes share the face x = 4.
    const nlohmann::json fog = {{"color", {0, 0, 0}}, {"start", 2}, {"end", 10}, {"blend", 1.0},
                                {"areas", {{{"min", {0, 0, 0}}, {"max", {4, 3, 4}}, {"color", {0.4, 0, 0}}},
                                           {{"min", {4, 0, 0}}, {"max", {8, 3, 4}}, {"color", {0, 0, 0.4}}}}}};
    const auto s = RenderSettings::FromJson({{"fog", fog}}, "Areas");
    ASSERT_EQ(s.fogAreas.size(), 2u);
    const struct {
        Vector3 eye;
        float r, b;
    } cases[] = {
        {{2, 1, 2}, 0.4f, 0.f},     // inside the first
        {{6, 1, 2}, 0.f, 0.4f},     // inside the second
        {{4, 1, 2}, 0.4f, 0.f},     // on the shared edge: the first wins the tie
        {{2, 1, 4.5f}, 0.2f, 0.f},  // half a metre outside: half the tint
        {{2, 1, 9}, 0.f, 0.f},      // far outside: the base colour
    };
    // For z = 4.5 the eye is 0.5 beyond the first box, whose far side is at 4. With a blend of 1.0
    // that leaves a weight of 1 - 0.5 / 1.0 = 0.5, and 0.5 * 0.4 = 0.2 over the black base.
    for (const auto& c : cases) {
        const Color got = s.FogColorAt(c.eye);
        EXPECT_NEAR(got.r, c.r, 1e-4f) << c.eye.x << " " << c.eye.z;
        EXPECT_NEAR(got.b, c.b, 1e-4f) << c.eye.x << " " << c.eye.z;
    }

    Log::BeginCapture();
    nlohmann::json bad = fog;
    bad["areas"][1]["max"] = {1, 1, 1}; // max below min
    // The first area and the vignette are valid on their own, so finding them dropped shows that
    // fog and grade are each taken whole or not at all. That gives one log entry for each block.
    const auto b = RenderSettings::FromJson({{"fog", bad}, {"grade", {{"exposure", 0}, {"vignette", 0.5}}}}, "BadAreas");
    const auto log = Log::EndCapture();
    EXPECT_FALSE(b.fog);
    EXPECT_TRUE(b.fogAreas.empty());
    EXPECT_FLOAT_EQ(b.exposure, RenderSettings().exposure);
    EXPECT_FLOAT_EQ(b.vignette, RenderSettings().vignette) << "the whole grade falls back, not half of it";
    EXPECT_EQ(log.size(), 2u);
}

} // namespace

namespace {

// Authored sizes, counts and seeds of any magnitude give a texture of bounded size: clamped
// while still wide, never cast out of range or multiplied past int.
TEST(ProceduralTextureBounds, ExtremeValuesAreClamped)
{
    // Sizes are held between 1 and 2048 and a fraction is cut off, so 64.9 gives 64. Values such
    // as 3e9 lie above the largest int, 2147483647, and have to be clamped before they are
    // converted.
    const struct {
        const char* doc;
        int size;
    } cases[] = {
        {R"({"procedural": "Particle", "size": 1e30})", 2048},
        {R"({"procedural": "Wood", "size": 8, "planks": 3e9, "seed": 1e30})", 8},
        {R"({"procedural": "Noise", "size": -1e30, "scale": 1e38, "seed": -1e30})", 1},
        {R"({"procedural": "Checker", "size": 64.9, "cells": -7})", 64},
        {R"({"procedural": "Carpet", "size": 16, "seed": 2147483647, "base": [1e300, -1e300, 0]})", 16},
        {R"({"procedural": "Plaster", "size": 8, "seed": -2147483648})", 8},
        {R"({"procedural": "Wallpaper", "size": 8, "stripes": 1e12, "peel": 1e30, "stain": -1e30, "dust": 1e30, "grime": -5})", 8},
        {R"({"procedural": "Cobweb", "size": 16, "seed": 1e30, "dust": 3e9})", 16},
    };
    for (const auto& c : cases) {
        std::string error;
        auto t = Platform::ProceduralTextures::FromJson(nlohmann::json::parse(c.doc), error);
        ASSERT_TRUE(t) << c.doc << ": " << error;
        EXPECT_EQ(t->width(), c.size) << c.doc;
        EXPECT_EQ(t->height(), c.size) << c.doc;
        // The pattern runs on the first read: that is where a bad cast would be.
        EXPECT_EQ(t->pixels().size(), static_cast<size_t>(c.size) * static_cast<size_t>(c.size)) << c.doc;
    }
    // This bypasses FromJson and its clamping, so the largest int reaches the pattern function as
    // its seed.
    EXPECT_TRUE(Platform::ProceduralTextures::Wood(4, 4, {}, {}, 2147483647));
}

// The house's wear: torn wallpaper shows the plaster only where it peels, a cobweb is thread on
// air and hangs from its top edge, and dust changes colour but never alpha.
TEST(ProceduralTextureLook, WallpaperPeelsCobwebsHangAndDustSettles)
{
    using Platform::ProceduralTextures;
    // Gives the share of pixels that are nearly grey and not too dark. The paper's base colour is
    // about (128, 64, 51), whose red and green differ by 64, far over the limit of 12, so intact
    // paper does not count.
    auto greyShare = [](const Platform::Texture2D& t) {
        int grey = 0;
        for (const Color32& p : t.pixels())
            grey += std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 16 && p.r > 80; // the plaster, not the red paper
        return static_cast<float>(grey) / static_cast<float>(t.pixels().size());
    };
    const Color base{0.5f, 0.25f, 0.2f}, accent{0.6f, 0.3f, 0.2f};
    EXPECT_EQ(greyShare(*ProceduralTextures::Wallpaper(128, base, accent, 8, 0.f, 0.f, 3)), 0.f);
    const float torn = greyShare(*ProceduralTextures::Wallpaper(128, base, accent, 8, 0.6f, 0.f, 3));
    // The wide range asks for visible tears that still leave paper on the wall, without tying the
    // test to the exact shapes made by one seed.
    EXPECT_GT(torn, 0.03f);
    EXPECT_LT(torn, 0.6f);

    const auto web = ProceduralTextures::Cobweb(64, 1);
    // Adds up the alpha of rows y0 up to but not including y1. Sixteen rows of 64 pixels reach at
    // most 16 * 64 * 255 = 261120, well within an int.
    auto alphaOfRows = [&](int y0, int y1) {
        int sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 64; ++x)
                sum += web->pixels()[static_cast<size_t>(y * 64 + x)].a;
        return sum;
    };
    int clear = 0;
    for (const Color32& p : web->pixels())
        clear += p.a == 0;
    EXPECT_GT(clear, 64 * 64 / 3); // mostly air
    // Rows nearest v = 1 (the top edge it hangs from) hold more thread than the far rows.
    EXPECT_GT(alphaOfRows(48, 64), alphaOfRows(0, 16));

    auto wood = ProceduralTextures::Wood(32, 2, {0.5f, 0.3f, 0.2f}, {0.3f, 0.2f, 0.1f}, 1);
    // Weather changes the texture in place, so the pixels are copied before the call.
    const std::vector<Color32> before = wood->pixels();
    ProceduralTextures::Weather(*wood, 0.f, 0.f, 1);
    EXPECT_EQ(wood->pixels(), before);
    auto alpha = ProceduralTextures::SoftParticle(32);
    const std::vector<Color32> soft = alpha->pixels();
    ProceduralTextures::Weather(*alpha, 1.f, 1.f, 1);
    int changed = 0;
    for (size_t i = 0; i < soft.size(); ++i) {
        EXPECT_EQ(alpha->pixels()[i].a, soft[i].a);
        changed += !(alpha->pixels()[i] == soft[i]);
    }
    // Without this check a Weather that did nothing would pass the alpha comparison.
    EXPECT_GT(changed, 0);
}

// A pattern is made on the first read of its pixels (the renderer's upload), not when the
// material is described: headless runs never pay for it. Copies and replaced pixels see the
// same texture as an eager one would.
TEST(ProceduralTextureBounds, PatternsAreMadeOnTheirFirstRead)
{
    auto t = Platform::ProceduralTextures::Checker(8, 2, {1, 1, 1}, {0, 0, 0});
    EXPECT_TRUE(t->isDeferred());
    EXPECT_EQ(t->width(), 8);
    const Platform::Texture2D copy(*t); // a copy reads the pixels
    EXPECT_FALSE(t->isDeferred());
    // Eight pixels in two cells make squares four pixels wide, so x = 0 lies in the white square
    // and x = 4 in the black one.
    EXPECT_EQ(t->GetPixel(0, 0).r, 255);
    EXPECT_EQ(t->GetPixel(4, 0).r, 0);
    EXPECT_EQ(copy.pixels(), t->pixels());

    auto replaced = Platform::ProceduralTextures::Noise(4);
    // The replacement needs 4 * 4 = 16 pixels. It also cancels the waiting pattern, which would
    // otherwise overwrite the new pixels on the next read.
    EXPECT_TRUE(replaced->SetPixels(std::vector<Platform::Color32>(16, Platform::Color32{9, 9, 9, 9})));
    EXPECT_FALSE(replaced->isDeferred());
    EXPECT_EQ(replaced->GetPixel(3, 3).g, 9);
    auto drawn = Platform::ProceduralTextures::Plaster(4);
    drawn->SetPixel(1, 1, {7, 7, 7, 7}); // made first, then the one pixel changed
    EXPECT_EQ(drawn->GetPixel(1, 1).b, 7);
    // A pixel that was not drawn has some alpha, which shows that the plaster was made round the
    // edited pixel and not left blank.
    EXPECT_NE(drawn->GetPixel(0, 0).a, 0);

    // Weathering and the patterns made later keep what they were described with.
    std::string error;
    auto dusty = Platform::ProceduralTextures::FromJson(
        {{"procedural", "Wallpaper"}, {"size", 16}, {"stripes", 3}, {"peel", 0.5}, {"seed", 4}, {"dust", 0.8}}, error);
    ASSERT_TRUE(dusty) << error;
    EXPECT_TRUE(dusty->isDeferred());
    auto eager = Platform::ProceduralTextures::Wallpaper(16, {0.6f, 0.55f, 0.45f}, {0.7f, 0.64f, 0.5f}, 3, 0.5f, 0.3f, 4);
    const std::vector<Platform::Color32> plain = eager->pixels();
    Platform::ProceduralTextures::Weather(*eager, 0.8f, 0.f, 4);
    EXPECT_NE(eager->pixels(), plain);
}

// Once uploaded, a texture's CPU copy is freed only when its recipe can make the same pixels
// again (a lost context re-reads them): pixels edited or loaded by hand must stay.
TEST(ProceduralTextureBounds, DroppedPixelsAreMadeAgainOnlyFromTheirRecipe)
{
    using Platform::Color32;
    using Platform::Texture2D;
    struct Case {
        const char* what;
        // Each case is a function, so its texture is built fresh inside the loop and reaches the
        // drop in exactly the described state.
        std::function<std::shared_ptr<Texture2D>()> make; // pixels made (first read) when returned
        bool freed;
    };
    const Case cases[] = {
        {"pattern", [] { auto t = Platform::ProceduralTextures::Noise(8, 3); t->pixels(); return t; }, true},
        {"pattern then weathered after it was made", [] {
             auto t = Platform::ProceduralTextures::Plaster(8);
             // Reading the pixels first means Weather works on a finished pattern. The weathering
             // must still join the recipe, or the remade pixels would come back without it.
             t->pixels();
             Platform::ProceduralTextures::Weather(*t, 0.9f, 0.6f, 2);
             return t;
         }, true},
        {"pattern with one pixel drawn", [] {
             auto t = Platform::ProceduralTextures::Noise(8, 3);
             t->SetPixel(2, 2, {1, 2, 3, 4});
             return t;
         }, false},
        {"pattern replaced", [] {
             auto t = Platform::ProceduralTextures::Noise(8, 3);
             t->SetPixels(std::vector<Color32>(64, Color32{5, 5, 5, 5}));
             return t;
         }, false},
        {"plain pixels", [] { return Texture2D::FromPixels(2, 1, {{1, 2, 3, 4}, {5, 6, 7, 8}}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = c.make();
        // A copy is needed because the drop may free the texture's own pixels.
        const std::vector<Color32> made = t->pixels();
        // The version tells whether the pixels have changed since an upload. Remaking equal pixels
        // must not raise it, or the renderer would upload the same picture again.
        const uint64_t version = t->version();
        t->DropPixels();
        EXPECT_EQ(t->isDeferred(), c.freed);
        // For a freed texture this read runs the recipe again; for the others it returns the
        // pixels that were kept.
        EXPECT_EQ(t->pixels(), made) << "the same pixels after the drop";
        EXPECT_EQ(t->version(), version) << "nothing to upload again in the same context";
        t->DropPixels(); // again after the remake: still the same
        EXPECT_EQ(t->pixels(), made);
    }
}

} // namespace
