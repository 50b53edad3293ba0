/*
 * Checks how a surface manager turns a raycast hit into a surface: by the object's identity, then
 * the material's texture, then its name, then the default, with terrains read from their weight
 * map. Every test first writes surface files to a temporary content root, which must be in place
 * before a surface or a manager is loaded. Managers are then started over that root and queried
 * with downward rays or hand-made hits, and faulty files and later scene loads are covered as
 * well.
 */
#include "SurfaceFixture.h"

#include "framework/surfaces/SurfaceIdentity.h"
#include "framework/surfaces/Terrain.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace Platform;
using namespace Ordvane;

namespace {

using SurfaceTests::SurfaceFixture;

// Texture descriptions: identical descriptions give the same shared texture.
const Json kStoneTex = {{"procedural", "Checker"}, {"size", 8}, {"cells", 2}};
const Json kWoodTex = {{"procedural", "Wood"}, {"size", 16}, {"planks", 2}, {"seed", 1}};
const Json kGrassTex = {{"procedural", "Noise"}, {"size", 8}, {"seed", 3}};
const Json kUnknownTex = {{"procedural", "Checker"}, {"size", 8}, {"cells", 4}};

std::string SurfaceFile(const Json& textures, const Json& materials)
{
    return Json{{"RegisteredTextures", textures}, {"RegisteredMaterials", materials}}.dump();
}

std::map<std::string, std::string> TestSurfaces()
{
    // No texture or material name is registered twice, so the name of a result shows which lookup
    // found it. Fallback registers nothing and can only be reached as the default. Marble lies
    // outside Surfaces/, so a manager loading that folder does not have it.
    return {
        {"Surfaces/Stone.json", SurfaceFile(Json::array({kStoneTex}), Json::array({"Stone"}))},
        {"Surfaces/Wood.json", SurfaceFile(Json::array({kWoodTex}), Json::array({"Plank"}))},
        {"Surfaces/Grass.json", SurfaceFile(Json::array({kGrassTex}), Json::array())},
        {"Surfaces/Fallback.json", "{}"},
        {"Other/Marble.json", SurfaceFile(Json::array(), Json::array({"Marble"}))},
    };
}

// A bad description records a test failure with the reason and returns null, but does not stop the
// test.
std::shared_ptr<Texture2D> Tex(const Json& j)
{
    std::string err;
    auto t = Material::TextureFromJson(j, err);
    EXPECT_TRUE(t) << err;
    return t;
}

// A null `texture` leaves the main texture unset, which is how a test reaches the lookup by
// material name.
std::shared_ptr<Material> Mat(const Json* texture, const std::string& name)
{
    auto m = std::make_shared<Material>();
    if (texture)
        m->mainTexture = Tex(*texture);
    m->name = name;
    return m;
}

GameObject* BoxAt(const std::string& name, float x, std::vector<std::shared_ptr<Material>> materials = {})
{
    GameObject* go = GameObject::Create(name);
    // The centre at y = -0.5 puts the top of the unit box at y = 0. Along x it covers x - 0.5 to x
    // + 0.5, so boxes placed 3 apart leave gaps between them.
    go->transform()->setPosition({x, -0.5f, 0.5f});
    go->AddComponent<BoxCollider>()->setSize({1, 1, 1});
    if (!materials.empty())
        go->AddComponent<MeshRenderer>()->setSharedMaterials(std::move(materials));
    return go;
}

// Two quads on y = 0, x in 0..1 (collider triangles 0, 1) and 1..2 (triangles 2, 3). The render
// mesh puts each quad in a sub-mesh of its own; `renderIndices` may differ from the collider's.
GameObject* TwoQuadMesh(const std::string& name, float x, std::vector<std::shared_ptr<Material>> materials,
                        const std::vector<int>& secondQuad = {1, 5, 4, 1, 2, 5})
{
    const std::vector<Vector3> verts = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {2, 0, 0}, {2, 0, 1}};
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition({x, 0, 0});
    go->AddComponent<MeshCollider>()->SetMesh(verts, {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5});
    auto mesh = std::make_shared<Mesh>("TwoQuads");
    mesh->setVertices(verts);
    EXPECT_TRUE(mesh->SetTriangles({0, 2, 1, 0, 3, 2}, 0));
    // The collider's triangle 2 is (1, 5, 4). The default list holds the same triple, so a hit
    // there leads to sub-mesh 1; a list with the corners in another order, such as (1, 4, 5),
    // gives no match.
    EXPECT_TRUE(mesh->SetTriangles(secondQuad, 1));
    go->AddComponent<MeshFilter>()->setSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->setSharedMaterials(std::move(materials));
    return go;
}

// A 4 x 4 m terrain at (x, 0, 0) with a 2 x 2 weight map of two layers (grass, stone).
Terrain* TerrainAt(float x)
{
    GameObject* go = GameObject::Create("Terrain");
    go->transform()->setPosition({x, 0, 0});
    auto* box = go->AddComponent<BoxCollider>();
    box->setSize({4, 0.2f, 4});
    box->setCenter({2, -0.1f, 2});
    auto* terrain = go->AddComponent<Terrain>();
    TerrainData& d = terrain->terrainData();
    d.m_Size = {4, 1, 4};
    // Weights run over the layers of one cell, then along x, then along z, so the pair 0.2, 0.8
    // belongs to cell (1, 0). Each cell is 2 m wide.
    d.m_TerrainLayers = {{Tex(kGrassTex)}, {Tex(kStoneTex)}};
    // Cells (x, z): (0,0) grass; (1,0) mostly stone; (0,1) a tie; (1,1) no weight at all.
    EXPECT_TRUE(d.SetAlphamaps(2, 2, {1, 0, 0.2f, 0.8f, 0.5f, 0.5f, 0, 0}));
    return terrain;
}

// The ray runs from y = 5 to y = -5 and so crosses y = 0, where the helpers put their top faces. A
// miss is not reported here; the caller has to test the returned hit.
RayHit Down(float x, float z)
{
    RayHit hit;
    Physics::Raycast({x, 5, z}, {0, -1, 0}, hit, 10.f);
    return hit;
}

class SurfaceResolution : public SurfaceFixture {};

// Places one object per lookup case along x and starts the manager once for all of them. Where two
// lookups compete, they disagree: the Identity box carries wood's texture and name but must give
// Stone.
TEST_F(SurfaceResolution, FollowsIdentityThenTextureThenMaterialNameThenDefault)
{
    UseContent(TestSurfaces());
    // Identities hold the shared asset; the manager's surfaces are private copies with its name.
    GameObject* named = BoxAt("Identity", 0, {Mat(&kWoodTex, "Plank")});
    named->AddComponent<SurfaceIdentity>()->SetSurface(SurfaceInfo::Load("Surfaces/Stone.json"));
    GameObject* unloaded = BoxAt("UnloadedIdentity", 3, {Mat(&kWoodTex, "Plank")});
    // Marble exists as an asset but is not among the manager's surfaces, so the match by name
    // fails and the material decides.
    unloaded->AddComponent<SurfaceIdentity>()->SetSurface(SurfaceInfo::Load("Other/Marble.json"));
    BoxAt("Texture", 6, {Mat(&kStoneTex, "Anything")});
    BoxAt("MaterialName", 9, {Mat(nullptr, "Plank")});
    BoxAt("TextureBeforeName", 12, {Mat(&kGrassTex, "Stone")});
    BoxAt("UnknownTexture", 15, {Mat(&kUnknownTex, "Nothing")});
    BoxAt("NoRenderer", 18);
    TwoQuadMesh("SubMeshes", 21, {Mat(&kWoodTex, "A"), Mat(&kStoneTex, "B")});
    TwoQuadMesh("ShortMaterialList", 24, {Mat(&kWoodTex, "A")});
    TwoQuadMesh("TriangleInNoSubMesh", 27, {Mat(&kWoodTex, "A"), Mat(&kStoneTex, "B")}, {1, 4, 5, 1, 5, 2});
    Terrain* terrain = TerrainAt(40); // before the manager: terrains are cached when it starts

    SurfaceManager* manager = MakeManagers("Surfaces/", "Surfaces/Fallback.json");
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Surfaces().size(), 4u);
    ASSERT_NE(manager->GetTerrainInfo(terrain->collider()), nullptr);

    // The x of a row selects the object and the part of it. At 22.8 the local point (1.8, 0.2)
    // lies in collider triangle 2, hence sub-mesh 1; at 21.8 it is (0.8, 0.2), in triangle 0. On
    // the terrain, (43, 1) is 3 m and 1 m in, which is cell (1, 0).
    struct Row {
        const char* what;
        float x, z;
        const char* expected;
    } rows[] = {
        {"an identity wins over the texture, matched by name", 0.f, 0.5f, "Stone"},
        {"an identity naming an unloaded surface falls back to the texture", 3.f, 0.5f, "Wood"},
        {"the material's main texture", 6.f, 0.5f, "Stone"},
        {"a material without texture, by its name", 9.f, 0.5f, "Wood"},
        {"the texture is asked before the material name", 12.f, 0.5f, "Grass"},
        {"an unknown texture and name give the default", 15.f, 0.5f, "Fallback"},
        {"no renderer gives the default", 18.f, 0.5f, "Fallback"},
        {"sub-mesh 0 of a mesh collider", 21.8f, 0.2f, "Wood"},
        {"sub-mesh 1 of a mesh collider", 22.8f, 0.2f, "Stone"},
        {"sub-mesh 0 with a one-material list", 24.8f, 0.2f, "Wood"},
        {"a sub-mesh past the material list gives the default", 25.8f, 0.2f, "Fallback"},
        {"a triangle no sub-mesh holds gives the default", 28.8f, 0.2f, "Fallback"},
        {"terrain: the dominant layer", 41.f, 1.f, "Grass"},
        {"terrain: a heavier second layer", 43.f, 1.f, "Stone"},
        {"terrain: equal weights pick the lower layer", 41.f, 3.f, "Grass"},
        {"terrain: all weights 0 pick layer 0", 43.f, 3.f, "Grass"},
    };
    for (const Row& row : rows) {
        const RayHit hit = Down(row.x, row.z);
        ASSERT_TRUE(hit) << row.what;
        EXPECT_EQ(NameOf(manager->GetSurfaceInfo(hit)), row.expected) << row.what;
    }

    // The far edges of the terrain: x = width and z = length map to one past the last cell.
    RayHit edge;
    // Built by hand so that the point lies exactly on the border. At x = 44 the column is (44 -
    // 40) / 4 * 2 = 2 while the last index is 1, so it has to be held to 1: cell (1, 0), mostly
    // stone.
    edge.collider = terrain->collider();
    edge.normal = {0, 1, 0};
    edge.point = {44.f, 0.f, 1.f};
    EXPECT_EQ(NameOf(manager->GetSurfaceInfo(edge)), "Stone") << "x on the far edge reads the last column";
    edge.point = {41.f, 0.f, 4.f};
    EXPECT_EQ(NameOf(manager->GetSurfaceInfo(edge)), "Grass") << "z on the far edge reads the last row";
    edge.point = {44.f, 0.f, 0.f};
    EXPECT_EQ(NameOf(manager->GetSurfaceInfo(edge)), "Stone") << "the far corner along x";

    EXPECT_EQ(manager->GetSurfaceInfo(RayHit{}), nullptr) << "an empty hit resolves to nothing";
    // Falling back is ordinary behaviour, so none of the cases above may log an error.
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(SurfaceResolution, DefaultIsThePrivateCopyAndNoDefaultMeansNothingPlays)
{
    UseContent(TestSurfaces());
    BoxAt("Plain", 0);
    SurfaceManager* manager = MakeManagers("Surfaces/", "Surfaces/Fallback.json");
    ASSERT_NE(manager, nullptr);
    const auto asset = SurfaceInfo::Load("Surfaces/Fallback.json");
    ASSERT_NE(manager->DefaultSurface(), nullptr);
    EXPECT_NE(manager->DefaultSurface(), asset.get()) << "the asset is replaced by the manager's copy";
    EXPECT_EQ(manager->DefaultSurface()->name(), "Fallback");
    bool amongSurfaces = false;
    for (const auto& s : manager->Surfaces())
        amongSurfaces |= s.get() == manager->DefaultSurface();
    EXPECT_TRUE(amongSurfaces);
    // The id starts with the instance id of the manager's copy, so the pool belongs to that copy
    // and not to the shared asset. The pool exists even though Fallback.json is empty and names no
    // effect.
    const std::string poolId = SurfaceManager::PoolIdOf(*manager->DefaultSurface(), SurfaceEffects::BulletHit);
    EXPECT_EQ(poolId, std::to_string(manager->DefaultSurface()->GetInstanceID()) + "BulletHit");
    EXPECT_NE(PoolingManager::Instance()->GetPool(poolId), nullptr);

    // Ids index the sorted file list.
    EXPECT_EQ(NameOf(manager->GetSurfaceWithId(0)), "Fallback");
    // The sorted files are Fallback, Grass, Stone and Wood, with ids 0 to 3; an id on either side
    // of that range gives null.
    EXPECT_EQ(NameOf(manager->GetSurfaceWithId(3)), "Wood");
    EXPECT_EQ(manager->GetSurfaceWithId(-1), nullptr);
    EXPECT_EQ(manager->GetSurfaceWithId(4), nullptr);

    // Starts over with a new scene, because MakeManagers loads into the active one. The content
    // root stays as it was, but `manager` belongs to the world that ends here and must not be used
    // below.
    Engine::Shutdown();
    Physics::Install();
    SceneManager::CreateScene("Again");
    ForgetAssets();
    BoxAt("Plain", 0);
    SurfaceManager* bare = MakeManagers("Surfaces/", nullptr);
    ASSERT_NE(bare, nullptr);
    const RayHit hit = Down(0.f, 0.5f);
    // Without this check a missed ray could satisfy the null expectations below for the wrong
    // reason.
    ASSERT_TRUE(hit);
    EXPECT_EQ(bare->GetSurfaceInfo(hit), nullptr);
    EXPECT_EQ(SurfaceManager::SpawnEffect(hit, SurfaceEffects::BulletHit, 1.f), nullptr);
}

// A fault in the file as a whole, malformed text or a root that is not an object, drops the
// surface. A fault inside a field is logged and costs only that field or entry.
TEST_F(SurfaceResolution, BadSurfaceFilesAreLoggedAndSkipped)
{
    auto files = TestSurfaces();
    files["Broken/Good.json"] = SurfaceFile(Json::array({kStoneTex}), Json::array({"Stone"}));
    files["Broken/Malformed.json"] = "{\"RegisteredMaterials\": [";
    files["Broken/NotAnObject.json"] = "[1, 2]";
    files["Broken/Odd.json"] = R"({"RegisteredTextures": 5, "Colour": "red", "RegisteredMaterials": ["Odd", 7],
        "BulletHitEffect": {"AudioEffect": {"m_Clips": ["Audio/missing.wav"]}, "VisualEffect": "templates/none.json"},
        "SlashEffect": {"AudioEffect": {"m_VolumeRange": [0.2, 0.4]}, "Sparkle": true}})";
    files["Broken/readme.txt"] = "not a surface";
    UseContent(files);

    Log::BeginCapture();
    SurfaceManager* manager = MakeManagers("Broken", nullptr);
    const std::vector<LogEntry> log = Log::EndCapture();
    ASSERT_NE(manager, nullptr);

    std::vector<std::string> names;
    for (const auto& s : manager->Surfaces())
        names.push_back(s->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Good", "Odd"})) << "unreadable files are skipped, the rest load";

    // True when one error entry contains both texts. An empty `b` matches any text, which leaves
    // `a` as the only condition.
    auto logged = [&](const std::string& a, const std::string& b) {
        for (const LogEntry& e : log)
            if (e.level == LogLevel::Error && e.text.find(a) != std::string::npos && e.text.find(b) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(logged("Broken/Malformed.json", "")) << "malformed JSON names the file";
    EXPECT_TRUE(logged("Broken/NotAnObject.json", "expected an object"));
    EXPECT_TRUE(logged("Broken/Odd.json", "RegisteredTextures"));
    EXPECT_TRUE(logged("Broken/Odd.json", "Colour: unknown field"));
    EXPECT_TRUE(logged("Broken/Odd.json", "RegisteredMaterials[1]"));
    EXPECT_TRUE(logged("Broken/Odd.json", "BulletHitEffect.AudioEffect"));
    EXPECT_TRUE(logged("Broken/Odd.json", "BulletHitEffect.VisualEffect"));
    EXPECT_TRUE(logged("Broken/Odd.json", "SlashEffect.Sparkle: unknown field"));

    // The good parts of a bad file are kept.
    const SurfaceInfo* odd = manager->GetSurfaceWithId(1);
    // Odd.json comes after both unreadable files in name order and still has id 1, because skipped
    // files take no id.
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(odd->HasMaterial("Odd"));
    EXPECT_EQ(odd->SlashEffect.AudioEffect.m_VolumeRange, Vector2(0.2f, 0.4f));
    EXPECT_EQ(odd->BulletHitEffect.AudioEffect.ClipCount(), 0);
    EXPECT_FALSE(odd->BulletHitEffect.VisualEffect);
}

TEST_F(SurfaceResolution, TerrainsAreCachedOnEverySceneLoadUntilTheManagerIsDestroyed)
{
    UseContent(TestSurfaces());
    SurfaceManager* manager = MakeManagers("Surfaces/", "Surfaces/Fallback.json");
    ASSERT_NE(manager, nullptr);
    // The scene loads below replace the current scene, and the manager has to survive them.
    SceneManager::DontDestroyOnLoad(manager->gameObject());
    EXPECT_EQ(manager->TerrainCount(), 0);

    // A terrain as scene data, weight map included.
    const Json terrainScene = Json::parse(R"({"objects": [{"name": "Field", "position": [10, 0, 0], "components": [
        {"type": "BoxCollider", "m_Size": [8, 0.2, 8], "m_Center": [4, -0.1, 4]},
        {"type": "Terrain", "m_TerrainData": {"m_Size": [8, 2, 8], "m_AlphamapWidth": 2, "m_AlphamapHeight": 1,
            "m_TerrainLayers": [{"m_DiffuseTexture": {"procedural": "Checker", "size": 8, "cells": 2}},
                                {"m_DiffuseTexture": {"procedural": "Noise", "size": 8, "seed": 3}}],
            "m_Alphamaps": [0.9, 0.1, 0.3, 0.7]}}]}]})");
    SceneManager::LoadSceneFromJson(terrainScene, "Field", "field.json");
    ASSERT_EQ(manager->TerrainCount(), 1);
    auto* field = FindObjectOfType<Terrain>();
    ASSERT_NE(field, nullptr);
    // The field starts at x = 10 and has two cells of 4 m. x = 16 falls in the second, where layer
    // 1 wins with 0.7; its Noise description equals kGrassTex, hence Grass. x = 11 falls in the
    // first, where the Checker layer of Stone wins with 0.9.
    RayHit hit = Down(16.f, 2.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(manager->GetSurfaceInfo(hit)), "Grass");
    hit = Down(11.f, 2.f);
    EXPECT_EQ(NameOf(manager->GetSurfaceInfo(hit)), "Stone");
    EXPECT_EQ(manager->GetTerrainInfo(field->collider())->Position, Vector3(10, 0, 0));

    // Once told it is going, the manager hears of no further scene.
    manager->OnDestroy();
    SceneManager::LoadSceneFromJson(terrainScene, "Field", "field.json");
    // The manager object still exists here, so null means that it stopped following scene loads,
    // not that it is gone.
    EXPECT_EQ(manager->GetTerrainInfo(FindObjectOfType<Terrain>()->collider()), nullptr);

    Destroy(manager->gameObject());
    Step();
    SceneManager::LoadSceneFromJson(terrainScene, "Field", "field.json");
    EXPECT_EQ(SurfaceManager::Instance(), nullptr);
    EXPECT_EQ(Log::ErrorCount(), 0);
}

} // namespace
