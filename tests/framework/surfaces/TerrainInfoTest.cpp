/*
 * Checks the lookup from a world position to the heaviest terrain layer and its texture, using a
 * terrain built in code with a one-row weight map. One test covers ties, unpainted cells and
 * positions on or beyond the edges; the other covers a map of the wrong size and a terrain
 * destroyed while its TerrainInfo is still held.
 */
#include "framework/surfaces/TerrainInfo.h"
#include "support/Headless.h"

using namespace Platform;
using namespace Ordvane;

namespace {

class TerrainInfoTest : public TestSupport::HeadlessTest {
protected:
    // 6 x 3 m at (-3, 0, 10): a 3 x 1 map of three layers, each cell 2 m along x. Built in one
    // batch, as a scene load does, so the terrain wakes with its data set.
    Terrain* MakeTerrain(std::vector<float> weights)
    {
        Lifecycle::BeginBatch();
        GameObject* go = GameObject::Create("Field");
        go->transform()->setPosition({-3, 0, 10});
        auto* terrain = go->AddComponent<Terrain>();
        TerrainData& d = terrain->terrainData();
        d.m_Size = {6, 1, 3};
        for (int i = 0; i < 3; ++i)
            d.m_TerrainLayers.push_back({Texture2D::FromPixels(1, 1, {Color32{}})});
        // The fields are written directly because SetAlphamaps refuses a list of the wrong length,
        // and one test needs a terrain that wakes with such a list.
        d.m_AlphamapWidth = 3;
        d.m_AlphamapHeight = 1;
        d.m_Alphamaps = std::move(weights);
        Lifecycle::EndBatch();
        return terrain;
    }
};

// The column is (x + 3) / 6 * 3, held to 0..2: x = -2 gives 0.5 and cell 0, x = 3 gives 3 and is
// held to cell 2, x = -3.5 gives -0.25 and is held to cell 0.
TEST_F(TerrainInfoTest, DominantLayerPerCellWithTiesAndEdges)
{
    // Cells: layer 2 heaviest; layers 0 and 1 tied; nothing painted.
    Terrain* terrain = MakeTerrain({0.1f, 0.2f, 0.7f, 0.4f, 0.4f, 0.2f, 0, 0, 0});
    const TerrainInfo info(terrain);
    EXPECT_EQ(info.Position, Vector3(-3, 0, 10));
    struct Row {
        float x, z;
        int layer;
        const char* what;
    } rows[] = {
        {-2.f, 11.f, 2, "heaviest layer"},   {0.f, 11.f, 0, "a tie picks the lower layer"},
        {2.f, 11.f, 0, "all zero: layer 0"}, {-3.f, 10.f, 2, "the origin corner"},
        {3.f, 13.f, 0, "the far corner reads the last cell"},
        {3.0001f, 11.f, 0, "just past the far edge still reads the last cell"},
        {-3.5f, 9.f, 2, "before the origin reads the first cell"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(info.GetDominantLayerAt({r.x, 0, r.z}), r.layer) << r.what;

    EXPECT_EQ(info.GetTextureAt({-2.f, 0, 11.f}), info.GetSplatmapPrototypeId(2));
    EXPECT_EQ(info.GetSplatmapPrototypeId(3), nullptr);
    EXPECT_EQ(info.GetSplatmapPrototypeId(-1), nullptr);
    // Columns 1 and 2 with three weights each. A block from column 2 would need column 3, and it
    // comes back empty instead of cut short.
    EXPECT_EQ(info.GetAlphamaps(1, 0, 2, 1), (std::vector<float>{0.4f, 0.4f, 0.2f, 0, 0, 0}));
    EXPECT_TRUE(info.GetAlphamaps(2, 0, 2, 1).empty()) << "a block leaving the map";
}

// The map needs 3 x 1 cells x 3 layers = 9 weights and gets 3. That is logged once, and lookups
// then answer -1 or null.
TEST_F(TerrainInfoTest, AMapThatDoesNotFitItsLayersResolvesNothing)
{
    Log::BeginCapture();
    Terrain* terrain = MakeTerrain({1, 0, 0});
    const std::vector<LogEntry> log = Log::EndCapture();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, LogLevel::Error);
    EXPECT_NE(log[0].text.find("'Field' has 3 layer weights"), std::string::npos) << log[0].text;
    const TerrainInfo info(terrain);
    EXPECT_EQ(info.GetDominantLayerAt({-2.f, 0, 11.f}), -1);
    EXPECT_EQ(info.GetTextureAt({-2.f, 0, 11.f}), nullptr);
    EXPECT_FALSE(terrain->terrainData().SetAlphamaps(2, 2, {1, 0, 0}));

    Destroy(terrain->gameObject());
    Step();
    // `info` is still in scope after its terrain is destroyed, so it has to report null data;
    // `terrain` itself must not be used any more.
    EXPECT_EQ(info.Data(), nullptr) << "the cache does not outlive its terrain's data";
    EXPECT_EQ(info.GetDominantLayerAt({-2.f, 0, 11.f}), -1);
}

} // namespace
