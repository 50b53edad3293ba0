// Model files: what is written reads back the same; damaged files are refused with a reason and
// never allocate by what they claim; filters load their part once and log a bad one once.
#include "platform/render/MeshFile.h"
#include "platform/render/MeshFilter.h"
#include "platform/resources/Resources.h"
#include "support/Headless.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <functional>
#include <tuple>

using namespace Platform;

namespace {

using Json = nlohmann::json;

// The four corners of a unit square, cut into two triangles. Filling sub-meshes 0 and 2 gives
// index counts 3, 0 and 3, so an empty sub-mesh in the middle has to survive being written.
std::shared_ptr<Mesh> Triangle(Color tint)
{
    auto m = std::make_shared<Mesh>("T");
    m->setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    m->setNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    m->setUv({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    m->setColors({tint, tint, tint, tint});
    m->SetTriangles({0, 1, 2}, 0);
    m->SetTriangles({2, 1, 3}, 2); // sub-mesh 1 stays empty
    return m;
}

// Both names have four letters, so a test can overwrite one with the other without moving any
// later byte.
std::vector<unsigned char> TwoParts() { return MeshFile::Write({{"Head", Triangle({1, 0, 0, 1})}, {"Body", Triangle({0, 0, 1, 0.5f})}}); }

// Writes the low byte first whatever the host's byte order: 100000 (0x000186A0) becomes A0 86 01
// 00. There is no bounds check, so at + 4 must not pass the end of b.
void PutU32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}

TEST(MeshFile, WhatIsWrittenReadsBackPartByPart)
{
    const auto bytes = TwoParts();
    const MeshFileResult r = MeshFile::Parse(bytes.data(), bytes.size(), "two.mesh");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.parts.size(), 2u);
    EXPECT_EQ(r.parts[0].name, "Head");
    EXPECT_EQ(r.parts[1].name, "Body");
    // Borrowed from r, which has to outlive it.
    const Mesh& body = *r.parts[1].mesh;
    EXPECT_EQ(body.name(), "two.mesh#Body");
    EXPECT_EQ(body.vertexCount(), 4);
    // The count runs to the highest sub-mesh, including the empty one, so it is 3 although only
    // two hold triangles.
    EXPECT_EQ(body.subMeshCount(), 3);
    EXPECT_TRUE(body.GetTriangles(1).empty());
    EXPECT_EQ(body.GetTriangles(2), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(body.vertices()[3], Vector3(1, 1, 0));
    EXPECT_EQ(body.normals()[0], Vector3(0, 0, -1));
    EXPECT_EQ(body.uv()[1], Vector2(0, 1));
    // The half alpha comes back only approximately, hence the tolerance.
    EXPECT_NEAR(body.colors()[0].a, 0.5f, 0.01f);
    EXPECT_EQ(body.bounds().max(), Vector3(1, 1, 0));
    // This also shows that Write takes the part's own name, "Body": the mesh's longer
    // "two.mesh#Body" would change the bytes.
    EXPECT_EQ(MeshFile::Write(r.parts), bytes); // stable through a round trip
}

TEST(MeshFile, DamagedFilesAreRefusedWithTheirReason)
{
    // Layout of TwoParts(): header 12 bytes; part 0: name length at 12, "Head", vertex count at
    // 17, sub-mesh count at 21, index counts at 22, 26, 30, then the vertex data at 34.
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
        // Only a fragment of the expected error, so the rest of the wording can change freely.
        const char* reason;
    };
    // Each case breaks one thing in an otherwise good file, so the reason shows which check caught
    // it. The count 0xfffffffc is 4294967292, a multiple of three: a remainder test alone would
    // let it through, and the size has to be refused too. The last case writes at 34 + 4 * 36 =
    // 178, just after part 0's four 36-byte vertices, where its first index lies; 4 is one past
    // the highest valid index, 3.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "no HHMD header"},
        {"foreign magic", [](auto& b) { b[0] = 'X'; }, "no HHMD header"},
        {"newer version", [](auto& b) { PutU32(b, 4, 2); }, "version 2"},
        {"no parts", [](auto& b) { PutU32(b, 8, 0); }, "part count 0"},
        {"too many parts", [](auto& b) { PutU32(b, 8, 100000); }, "part count 100000"},
        {"more parts than held", [](auto& b) { PutU32(b, 8, 3); }, "part 2"},
        {"empty name", [](auto& b) { b[12] = 0; }, "name length 0"},
        {"unprintable name", [](auto& b) { b[13] = '\n'; }, "not printable"},
        {"a name twice", [](auto& b) { std::memcpy(&b[13], "Body", 4); }, "repeats"},
        // Claims as many vertices as allowed: refused from the remaining size, before allocating.
        {"vertices past the end", [](auto& b) { PutU32(b, 17, MeshFile::kMaxVertices); }, "ends inside"},
        {"too many vertices", [](auto& b) { PutU32(b, 17, 0xffffffffu); }, "4294967295 vertices"},
        {"too many sub-meshes", [](auto& b) { b[21] = 17; }, "17 sub-meshes"},
        {"half a triangle", [](auto& b) { PutU32(b, 22, 4); }, "whole triangles"},
        {"index counts overflowing", [](auto& b) { PutU32(b, 22, 0xfffffffcu); }, "whole triangles"},
        {"truncated", [](auto& b) { b.resize(b.size() - 3); }, "ends inside"},
        {"trailing bytes", [](auto& b) { b.push_back(0); }, "1 bytes follow"},
        {"a vertex not a number", [](auto& b) { PutU32(b, 34, 0x7fc00000u); }, "vertex 0"},
        {"an index past the vertices", [](auto& b) { PutU32(b, 34 + 4 * 36, 4); }, "index 4"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, since the damage is done in place and may change the length.
        auto bytes = TwoParts();
        c.damage(bytes);
        const MeshFileResult r = MeshFile::Parse(bytes.data(), bytes.size(), "bad.mesh");
        EXPECT_FALSE(r.ok) << c.what;
        // Holds even when an earlier part was sound: cutting three bytes off the end leaves "Head"
        // whole, yet it must not be handed out.
        EXPECT_TRUE(r.parts.empty()) << c.what;
        EXPECT_NE(r.error.find("bad.mesh: "), std::string::npos) << c.what << ": " << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    }
}

class MeshFileLoad : public TestSupport::HeadlessTest {
protected:
    // The cache belongs to MeshFile and not to the fixture, so parts loaded by one test would
    // otherwise still be there for the next.
    void TearDown() override
    {
        MeshFile::ClearCache();
        HeadlessTest::TearDown();
    }
};

TEST_F(MeshFileLoad, FiltersShareTheirPartAndABadPartIsLoggedOnce)
{
    // A and B name the same good part, C a part its file lacks, and D and E the same file that
    // cannot be loaded.
    const Json scene = Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshFilter", "m_Mesh": "models/Ghost.mesh", "m_MeshPart": "Head"}]},
        {"name": "B", "components": [{"type": "MeshFilter", "m_Mesh": "models/Ghost.mesh", "m_MeshPart": "Head"}]},
        {"name": "C", "components": [{"type": "MeshFilter", "m_Mesh": "models/Ghost.mesh", "m_MeshPart": "Tail"}]},
        {"name": "D", "components": [{"type": "MeshFilter", "m_Mesh": "models/Nothing.mesh", "m_MeshPart": "Head"}]},
        {"name": "E", "components": [{"type": "MeshFilter", "m_Mesh": "models/Nothing.mesh", "m_MeshPart": "Head"}]}]})");
    // Starts before the scene loads, so an error counts whether it is logged during loading or at
    // the first sharedMesh() call.
    Log::BeginCapture();
    ASSERT_NE(SceneManager::LoadSceneFromJson(scene, "M", "m"), nullptr);
    auto mesh = [](const char* n) { return GameObject::Find(n)->GetComponent<MeshFilter>()->sharedMesh(); };
    ASSERT_NE(mesh("A"), nullptr);
    // Compares pointers: one shared mesh, not two equal copies.
    EXPECT_EQ(mesh("A"), mesh("B"));
    EXPECT_GT(mesh("A")->triangleCount(), 100);
    // Repeats the failing lookups: C is asked three times and Nothing.mesh six times, through two
    // filters, yet each may leave one error only.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(mesh("C"), nullptr);
        EXPECT_EQ(mesh("D"), nullptr);
        EXPECT_EQ(mesh("E"), nullptr);
    }
    const auto log = Log::EndCapture();
    int tail = 0, nothing = 0;
    for (const LogEntry& e : log) {
        // The comparison yields a bool, which adds 1 for a matching error and 0 otherwise.
        tail += e.level == LogLevel::Error && e.text.find("no part 'Tail'") != std::string::npos;
        nothing += e.level == LogLevel::Error && e.text.find("Nothing.mesh") != std::string::npos;
    }
    EXPECT_EQ(tail, 1);
    EXPECT_EQ(nothing, 1);
}

} // namespace

namespace {

// Every object of the shipped scenes and templates that draws a model part: `components` arrays
// walked wherever they sit, with the renderer beside the filter.
void FindModelUses(const Json& j, const std::string& file, std::vector<std::tuple<std::string, std::string, std::string, size_t>>& out)
{
    if (j.is_object()) {
        // contains() has to come first, because operator[] on a const Json must not be given a
        // missing key.
        if (j.contains("components") && j["components"].is_array()) {
            std::string mesh, part;
            // Stays 0 without a renderer that lists materials, so such an object fails the later
            // count against its sub-meshes.
            size_t materials = 0;
            for (const Json& c : j["components"]) {
                // value() throws on anything but an object.
                if (!c.is_object())
                    continue;
                if (c.value("type", "") == "MeshFilter" && c.contains("m_Mesh")) {
                    mesh = c["m_Mesh"].get<std::string>();
                    part = c.value("m_MeshPart", "");
                }
                if (c.value("type", "") == "MeshRenderer" && c.contains("m_Materials"))
                    materials = c["m_Materials"].size();
            }
            if (!mesh.empty())
                out.emplace_back(file + ": " + j.value("name", "?"), mesh, part, materials);
        }
        // Goes on into every value, including the components just read, so objects nested at any
        // depth are found.
        for (const auto& [k, v] : j.items())
            FindModelUses(v, file, out);
    } else if (j.is_array()) {
        for (const Json& v : j)
            FindModelUses(v, file, out);
    }
}

TEST_F(MeshFileLoad, EveryShippedModelUseNamesAPartAndAMaterialForEachSubMesh)
{
    std::vector<std::tuple<std::string, std::string, std::string, size_t>> uses;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    for (const std::string& path : Resources::List("", ".json"))
        if (path.rfind("scenes/", 0) == 0 || path.rfind("templates/", 0) == 0) {
            const JsonResult r = Resources::LoadJson(path);
            ASSERT_TRUE(r.ok) << r.error;
            FindModelUses(r.json, path, uses);
        }
    // Without a minimum, a walk that found nothing would pass the loop below unnoticed.
    EXPECT_GT(uses.size(), 60u); // the ghost, the landing's figure and the furniture
    Log::BeginCapture();
    for (const auto& [where, mesh, part, materials] : uses) {
        const std::shared_ptr<Mesh> m = MeshFile::LoadPart(mesh, part);
        ASSERT_NE(m, nullptr) << where << " names " << mesh << "#" << part;
        // Spare materials are allowed; too few would leave a sub-mesh without one.
        EXPECT_GE(static_cast<int>(materials), m->subMeshCount()) << where << ": " << mesh << "#" << part;
    }
    // Stricter than looking for errors: a log entry of any level fails the test.
    EXPECT_TRUE(Log::EndCapture().empty());
}

} // namespace
