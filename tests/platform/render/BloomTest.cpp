// Bloom: what is brighter than the scene's threshold glows into its surroundings while the
// player's setting is on; what is dimmer does not; the grain and the brightness setting still
// apply; a bad setting warns and leaves the picture without it.
#include "RenderFixture.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

class Bloom : public RenderTests::OffscreenRender {
protected:
    void SetUp() override
    {
        OffscreenRender::SetUp();
        if (IsSkipped())
            return;
        m_Cam = MakeCamera({0, 0, 0}, {0, 0, 1});
        MakeShape("Quad", {-1.2f, 0, 5}, {0.8f, 0.8f, 1}, Color::White(), true);            // bright
        MakeShape("Quad", {1.2f, 0, 5}, {0.8f, 0.8f, 1}, {0.3f, 0.3f, 0.3f, 1.f}, true); // below the threshold
        SceneManager::GetActiveScene()->settings() = {{"ambient", {0, 0, 0}}, {"bloom", {{"threshold", 0.5}, {"intensity", 1.5}}}};
    }
    void TearDown() override
    {
        Render::SetBloom(true);
        Render::SetBrightness(1.f);
        OffscreenRender::TearDown();
    }
    // Just outside the bright and the dim quad, and the middle of the dim one.
    int NearBright(const Image& img) { return Brightness(PixelAt(img, *m_Cam, {-1.2f, -0.55f, 5})); }
    int NearDim(const Image& img) { return Brightness(PixelAt(img, *m_Cam, {1.2f, -0.55f, 5})); }
    int Dim(const Image& img) { return Brightness(PixelAt(img, *m_Cam, {1.2f, 0, 5})); }
    Camera* m_Cam = nullptr;
};

TEST_F(Bloom, BrightThingsGlowWhileTheSettingIsOn)
{
    const Image glow = Frame();
    EXPECT_GT(NearBright(glow), 12) << "a halo round the bright quad";
    EXPECT_EQ(NearDim(glow), 0) << "nothing round the dim one";
    EXPECT_EQ(Brightness(PixelAt(glow, *m_Cam, {-1.2f, 0, 5})), 765);
    Render::SetBloom(false);
    const Image plain = Frame();
    EXPECT_EQ(NearBright(plain), 0);
    EXPECT_EQ(Dim(plain), Dim(glow)) << "below the threshold the picture is as without bloom";
    Render::SetBloom(true);
    SceneManager::GetActiveScene()->settings()["bloom"]["intensity"] = 0;
    EXPECT_EQ(NearBright(Frame()), 0) << "the scene turns it off";
}

TEST_F(Bloom, BrightnessStillLiftsTheDim)
{
    const int before = Dim(Frame());
    Render::SetBrightness(2.f);
    EXPECT_GT(Dim(Frame()), before + 60);
}

TEST_F(Bloom, BadSettingWarnsAndDrawsWithout)
{
    SceneManager::GetActiveScene()->settings()["bloom"] = {{"threshold", 3}};
    const int warnings = Log::WarningCount();
    EXPECT_EQ(NearBright(Frame()), 0);
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
}

} // namespace
