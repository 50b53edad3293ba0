// Still renderers merged into few draws: the merged picture is the separate one (tiling, colour,
// emission, mirrored and two-sided members, lights), and it follows a member that moves, changes
// its material or goes, from the very frame of the change.
#include "RenderFixture.h"

#include "platform/render/ProceduralTextures.h"
#include "platform/scene/Lifecycle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace Platform;

namespace {

class StaticBatch : public RenderTests::OffscreenRender {
protected:
    void SetUp() override
    {
        OffscreenRender::SetUp();
        if (IsSkipped())
            return;
        MakeCamera({0, 2.2f, -3.5f}, {0, 0.5f, 2});
        auto wood = std::make_shared<Material>();
        wood->mainTexture = ProceduralTextures::Wood();
        wood->specular = 0.3f;
        MeshRenderer* floor = MakeShape("Plane", {0, 0, 0}, {0.8f, 1, 0.8f}, Color::White());
        floor->setSharedMaterial(wood);
        for (int i = 0; i < 6; ++i) {
            MeshRenderer* box = MakeShape("Box", {-2.5f + static_cast<float>(i), 0.4f, 1.f + 0.3f * static_cast<float>(i % 2)},
                                          {0.6f, 0.8f, 0.6f}, Color::White());
            auto m = std::make_shared<Material>(*wood);
            m->mainTextureScale = {1.f + static_cast<float>(i), 0.5f};
            m->mainTextureOffset = {0.1f * static_cast<float>(i), 0.f};
            m->color = {1.f, 1.f - 0.1f * static_cast<float>(i), 0.8f, 1.f};
            m->emissionColor = {0.02f * static_cast<float>(i), 0.f, 0.f, 1.f};
            box->setSharedMaterial(m);
            m_Boxes.push_back(box);
        }
        // Mirrored (negative scale) and two-sided members.
        MakeShape("Sphere", {1.5f, 1.2f, 2.5f}, {-0.7f, 0.7f, 0.7f}, {0.6f, 0.7f, 0.9f, 1.f});
        MeshRenderer* card = MakeShape("Quad", {-1.5f, 1.2f, 2.5f}, {1, 1, 1}, {0.9f, 0.9f, 0.5f, 1.f});
        card->material()->doubleSided = true;
        card->transform()->setEulerAngles({0, 160, 0});
        MakeLight(LightType::Point, {-1.5f, 2.f, 0.5f}, 5.f, 1.2f);
        MakeLight(LightType::Point, {2.f, 1.8f, 1.5f}, 4.f, 0.9f);
        SceneManager::GetActiveScene()->settings() = {{"ambient", {0.05, 0.05, 0.06}}};
        Render::SetShadows(false); // the lamps' shadow passes would add their own draws
    }
    void TearDown() override
    {
        Render::SetShadows(true);
        Render::SetStaticBatching(true);
        OffscreenRender::TearDown();
    }
    // The frame drawn by one way and then the other; the draw calls of the merged one.
    Image Separate()
    {
        Render::SetStaticBatching(false);
        Image img = Frame();
        m_SeparateCalls = Render::Stats().drawCalls;
        Render::SetStaticBatching(true);
        return img;
    }
    // Channels more than 2 levels apart (the merged vertices are transformed on the CPU, the
    // separate ones on the GPU, so the last bit may round a pixel the other way).
    static int Differing(const Image& a, const Image& b)
    {
        EXPECT_EQ(a.rgba.size(), b.rgba.size());
        int n = 0;
        for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
            n += std::abs(int(a.rgba[i]) - int(b.rgba[i])) > 2 ? 1 : 0;
        return n;
    }
    std::vector<MeshRenderer*> m_Boxes;
    int m_SeparateCalls = 0;
};

TEST_F(StaticBatch, MergedDrawsShowWhatSeparateDrawsShow)
{
    const Image separate = Separate();
    Step(3); // held still: merged
    const Image merged = Frame();
    EXPECT_EQ(m_SeparateCalls, 9);
    EXPECT_LE(Render::Stats().drawCalls, 5) << "one per texture kind, sidedness and cell, and the depth pass";
    EXPECT_LE(Differing(merged, separate), 20);
    long lit = 0;
    for (uint8_t c : merged.rgba)
        lit += c;
    EXPECT_GT(lit, static_cast<long>(merged.rgba.size()) * 10) << "a lit picture, not a black one";
}

TEST_F(StaticBatch, MemberThatMovesChangesOrGoesIsDrawnAsItIsThatFrame)
{
    Step(4);
    const int merged = Render::Stats().drawCalls;
    struct Change { const char* what; std::function<void()> apply; };
    const Change changes[] = {
        {"moved", [&] { m_Boxes[0]->transform()->setPosition({-2.f, 0.9f, 0.5f}); }},
        {"turned", [&] { m_Boxes[1]->transform()->setEulerAngles({0, 30, 0}); }},
        {"colour changed in place", [&] { m_Boxes[2]->sharedMaterial()->color = {0.2f, 1.f, 0.2f, 1.f}; }},
        {"made see-through", [&] { m_Boxes[3]->sharedMaterial()->color.a = 0.4f; }},
        {"disabled", [&] { m_Boxes[4]->setEnabled(false); }},
        {"destroyed", [&] { DestroyImmediate(m_Boxes[5]->gameObject()); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        const Image now = Frame();
        EXPECT_LE(Differing(now, Separate()), 20);
        Step(3);
    }
    EXPECT_GT(Render::Stats().drawCalls, merged) << "changed members draw on their own";
}

// A light's cone that cuts a batch sees its members as ranges of the batch: each shadow pass
// costs about the draws of the batches in its cone (not one per member it sees), and the merged
// frame casts what the separate draws cast.
TEST_F(StaticBatch, ShadowPassDrawsTheMembersAConeSeesAsRangesOfTheirBatch)
{
    // Over the row of boxes; the cone reaches the floor well inside its edges, so it cuts the batch.
    Light* spot = MakeLight(LightType::Spot, {0, 3.f, 1.f}, 8.f, 1.5f);
    spot->setSpotAngle(110.f);
    spot->transform()->LookAt({0, 0, 1.f}, {0, 0, 1});
    spot->setShadows(true);
    Render::SetShadows(true);
    const Image separate = Separate();
    Step(3);
    const Image merged = Frame();
    const int withShadows = Render::Stats().drawCalls;
    Render::SetShadows(false);
    Frame();
    const int scene = Render::Stats().drawCalls;
    EXPECT_GT(withShadows, scene) << "the pass drew";
    // Drawn one by one, the spot's pass would be the floor, six boxes and the sphere (the lamps
    // are not marked: the spot's is the only map).
    EXPECT_LE(withShadows - scene, scene) << "about the batches it sees";
    EXPECT_LE(Differing(merged, separate), 20);
}

} // namespace
