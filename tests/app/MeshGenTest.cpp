// The model builder behind hh_meshgen: every shape faces outwards whatever way it was described
// or placed (mirrors included), normals are smooth across seams and stay so under noise, the
// same description always gives the same bytes, and a bad description names its place.
#include "MeshGen.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace Platform;

namespace {

using Json = nlohmann::json;

// Gives the first part's mesh. A failed build is recorded as a test failure, but the caller still
// gets a valid, empty mesh to read. The reference points into the result, so the result must
// outlive it.
const Mesh& Only(const MeshGen::Result& r)
{
    EXPECT_TRUE(r.ok) << r.error;
    // Static because it is returned by reference.
    static const Mesh empty;
    return r.parts.empty() ? empty : *r.parts.front().mesh;
}

// Wraps one shape's JSON in a document with a single part named "P", so the tests need to spell
// out only the shape.
MeshGen::Result One(const char* shape) { return MeshGen::Build(Json::parse(std::string(R"({"parts": [{"name": "P", "shapes": [)") + shape + "]}]}")); }

// Covers the cases that could turn a surface inside out: a profile listed in either direction, a
// negative scale, a rotation and a mirrored copy. Shapes other than the mirrored pair must stay
// centred on the origin, because the check measures from there.
TEST(MeshGen, ConvexShapesFaceOutwardsWithUnitNormalsHoweverPlaced)
{
    // Each is convex about its centre, so every face must point away from it.
    const char* shapes[] = {
        R"({"lathe": [[0, -0.5], [0.3, -0.4], [0.4, 0], [0.3, 0.4], [0, 0.5]], "segments": 12})",
        R"({"lathe": [[0, 0.5], [0.3, 0.4], [0.4, 0], [0.3, -0.4], [0, -0.5]], "segments": 12})", // described top down
        R"({"ellipsoid": [0.2, 0.5, 0.3], "rotation": [30, 40, 50]})",
        R"({"box": [1, 0.5, 0.3], "bevel": 0.1})",
        R"({"box": [1, 0.5, 0.3], "scale": [-1, 1, 1]})", // mirrored by its scale
        R"({"box": [0.4, 0.4, 0.4], "bevel": 0.005, "subdivide": 1})",
        R"({"sweep": {"path": [[0, -0.5, 0], [0, 0.5, 0]], "radius": 0.2, "sides": 8, "caps": true}})",
        R"({"sweep": {"path": [[-0.5, 0, 0], [0.5, 0, 0]], "section": "strip", "width": 0.3, "thickness": 0.05}})",
        R"({"ellipsoid": [0.3, 0.3, 0.3], "position": [0.5, 0, 0], "mirrorX": true, "copies": [{"position": [0, 0, 0]}]})",
    };
    for (const char* s : shapes) {
        const MeshGen::Result r = One(s);
        const Mesh& m = Only(r);
        // Stops an empty or nearly empty mesh from passing by giving the loop below nothing to
        // check. A plain box, with two triangles on each of six sides, has 12.
        ASSERT_GT(m.triangleCount(), 8) << s;
        const auto& v = m.vertices();
        const auto& n = m.normals();
        const std::vector<int> tri = m.triangles();
        for (size_t i = 0; i < tri.size(); i += 3) {
            const Vector3 a = v[tri[i]], b = v[tri[i + 1]], c = v[tri[i + 2]];
            // The winding decides the direction: a = (0,0,0), b = (1,0,0), c = (0,1,0) gives
            // (0,0,1), and swapping b and c gives (0,0,-1). The vector is not normalised; only its
            // sign against other vectors matters here.
            const Vector3 face = Math::Cross(b - a, c - a);
            Vector3 centroid = (a + b + c) / 3.f;
            // The mirrored pair: each copy is convex about its own centre at x = ±0.5.
            const Vector3 centre = std::string(s).find("mirrorX") != std::string::npos ? Vector3(centroid.x > 0 ? 0.5f : -0.5f, 0, 0) : Vector3(0);
            // Seen from a convex shape's centre, every face lies in the direction it points. On
            // the one-unit-wide box the right side has its centroid at x = 0.5 and a face vector
            // along +x, so the product is positive; reversed winding would make it negative. A
            // triangle with no area gives zero and fails too.
            ASSERT_GT(Math::Dot(face, centroid - centre), 0.f) << s << " triangle " << i / 3;
            for (size_t k = 0; k < 3; ++k) {
                ASSERT_NEAR(glm::length(n[tri[i + k]]), 1.f, 1e-4f) << s;
                // A smooth normal may lean away from its face but must not point to the other side
                // of it. The small negative limit leaves room for rounding.
                ASSERT_GT(Math::Dot(n[tri[i + k]], face), -1e-6f) << s << " normal against its face";
            }
        }
    }
}

TEST(MeshGen, SeamsStayClosedAndSmoothUnderNoise)
{
    // A lathe duplicates its seam column and a rounded box its edges; welded, they share one
    // position and one normal, before and after noise moves them.
    for (const char* s : {R"({"lathe": [[0, 0], [0.3, 0.2], [0.2, 0.8], [0, 1]], "segments": 10})",
                          R"({"lathe": [[0, 0], [0.3, 0.2], [0.2, 0.8], [0, 1]], "segments": 10, "subdivide": 1, "noise": {"amount": 0.05, "frequency": 3}})",
                          R"({"box": [0.5, 0.5, 0.5], "bevel": 0.1, "noise": {"amount": 0.03, "frequency": 5, "seed": 4}})"}) {
        const MeshGen::Result r = One(s);
        const Mesh& m = Only(r);
        std::map<std::tuple<int, int, int>, std::vector<int>> at;
        for (int i = 0; i < m.vertexCount(); ++i) {
            const Vector3 p = m.vertices()[static_cast<size_t>(i)];
            // Groups vertices by position rounded to a ten-thousandth, so copies that differ only
            // by float error share a key: 0.30001 and 0.3 both become 3000.
            at[{static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)), static_cast<int>(std::lround(p.z * 1e4f))}].push_back(i);
        }
        int shared = 0;
        for (const auto& [key, ids] : at)
            for (int id : ids) {
                // The comparison adds 0 or 1 for each vertex, so a place holding three vertices
                // adds 3 and a lone vertex adds nothing.
                shared += ids.size() > 1;
                // Each vertex is compared with the first of its group. Normals that differ across
                // a seam would show as a visible crease in the shading.
                EXPECT_LT(glm::distance(m.normals()[static_cast<size_t>(id)], m.normals()[static_cast<size_t>(ids[0])]), 1e-4f) << s;
            }
        // Without this the test would pass even if noise had torn the seam apart: every vertex
        // would then be alone in its group and match itself.
        EXPECT_GT(shared, 10) << s << ": the seam's duplicates were not found where they belong";
    }
    // A sharp box keeps a normal per face: its corners carry three.
    const MeshGen::Result sharp = One(R"({"box": [1, 1, 1]})");
    // Six sides with four corners each make 24, which is also eight corners with three normals
    // each. Welding the corners would give fewer.
    EXPECT_EQ(Only(sharp).vertexCount(), 24);
}

TEST(MeshGen, TheSameDescriptionGivesTheSameBytesAndMirroredPartsMatch)
{
    // ArmR has no shapes of its own and takes everything from ArmL. The noise is there on purpose,
    // because it is the step most likely to vary between builds.
    const Json d = Json::parse(R"({"parts": [
        {"name": "ArmL", "shapes": [{"sweep": {"path": [[0, 0, 0], [0.1, -0.5, 0.1], [0.1, -0.9, 0.2]], "radius": [0.05, 0.03, 0.02]},
                                     "noise": {"amount": 0.01, "seed": 3}}]},
        {"name": "ArmR", "mirror": "ArmL"}]})");
    // Two separate builds of one description, so anything that depends on earlier calls or on
    // unseeded randomness shows up as a difference in the bytes.
    const MeshGen::Result a = MeshGen::Build(d), b = MeshGen::Build(d);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(MeshFile::Write(a.parts), MeshFile::Write(b.parts));
    const Mesh &left = *a.parts[0].mesh, &right = *a.parts[1].mesh;
    // Must stop the test on failure, since the loop below indexes both meshes with the left one's
    // count.
    ASSERT_EQ(left.vertexCount(), right.vertexCount());
    // Vertex i of the mirror must be vertex i of the source with x negated, for example (0.1,
    // -0.5, 0.1) and (-0.1, -0.5, 0.1). Changing a sign loses no precision, so exact equality is
    // fair.
    for (int i = 0; i < left.vertexCount(); ++i)
        EXPECT_EQ(right.vertices()[static_cast<size_t>(i)], left.vertices()[static_cast<size_t>(i)] * Vector3(-1, 1, 1));
    // Mirrored winding: the right arm's faces point the way its normals do.
    const std::vector<int> t = right.triangles();
    const auto& v = right.vertices();
    // A reflection turns a triangle's winding round, so copying the index order unchanged would
    // make the faces point inwards. The first triangle stands for the rest, as the whole part is
    // mirrored in one way.
    EXPECT_GT(Math::Dot(Math::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]), right.normals()[t[0]]), 0.f);
    std::string why;
    // A tolerance of zero asks for an exact match between the two builds.
    EXPECT_TRUE(MeshGen::SameModel(a.parts, b.parts, 0.f, why)) << why;
    // The same two parts in swapped order must not count as the same model, even with some
    // tolerance.
    EXPECT_FALSE(MeshGen::SameModel(a.parts, {a.parts[1], a.parts[0]}, 1e-4f, why));
}

TEST(MeshGen, BadDescriptionsNameThePlace)
{
    // Each row pairs a description that is valid JSON but wrong in one place with a piece of the
    // message it must produce. Keep each row to a single mistake, or the message may name another
    // one.
    const struct {
        const char* doc;
        // Either a path to the faulty value or a telling phrase. An index in it is that of the
        // offending element: the profile whose first point has radius -1 expects "lathe[0]".
        const char* where;
    } cases[] = {
        {R"({"shapes": []})", "needs \"parts\""},
        {R"({"parts": [{"shapes": [{"box": [1, 1, 1]}]}]})", "parts[0].name"},
        {R"({"parts": [{"name": "A", "shapes": [{"box": [1, 1, 1]}]}, {"name": "A", "shapes": [{"box": [1, 1, 1]}]}]})", "names an earlier part"},
        {R"({"parts": [{"name": "A", "mirror": "B"}]})", "parts[0].mirror"},
        {R"({"parts": [{"name": "A", "shapes": [{"cone": 1}]}]})", "parts[0].shapes[0]: needs one of"},
        {R"({"parts": [{"name": "A", "shapes": [{"lathe": [[0, 0]]}]}]})", "parts[0].shapes[0].lathe"},
        {R"({"parts": [{"name": "A", "shapes": [{"lathe": [[-1, 0], [1, 1]]}]}]})", "lathe[0]"},
        {R"({"parts": [{"name": "A", "shapes": [{"lathe": [[0, 0], [1, 1]], "segments": 100000}]}]})", "shapes[0].segments"},
        {R"({"parts": [{"name": "A", "shapes": [{"box": [1, 0, 1]}]}]})", "positive size"},
        {R"({"parts": [{"name": "A", "shapes": [{"box": [1, 1, 1], "subdivide": 9}]}]})", "subdivide"},
        {R"({"parts": [{"name": "A", "shapes": [{"sweep": {"path": [[0, 0, 0]]}}]}]})", "shapes[0].sweep.path"},
        {R"({"parts": [{"name": "A", "shapes": [{"sweep": {"path": [[0, 0, 0], [1, 0, 0]], "radius": [1, 2, 3]}}]}]})", "radius (one per path point)"},
        {R"({"parts": [{"name": "A", "shapes": [{"sweep": {"path": [[0, 0, 0], [1, 0, 0]], "section": "star"}}]}]})", "sweep.section"},
        {R"({"parts": [{"name": "A", "shapes": [{"box": [1, 1, 1], "noise": {"octaves": 40}}]}]})", "shapes[0].noise.octaves"},
        {R"({"parts": [{"name": "A", "shapes": [{"box": [1, 1, 1], "subMesh": 16}]}]})", "subMesh"},
        {R"({"parts": [{"name": "A", "shapes": [{"box": [1, 1, 1], "position": [1, 2]}]}]})", "shapes[0].position"},
    };
    for (const auto& c : cases) {
        const MeshGen::Result r = MeshGen::Build(Json::parse(c.doc));
        EXPECT_FALSE(r.ok) << c.doc;
        // A failed build must hand back no parts at all, so a caller cannot go on with half a
        // model.
        EXPECT_TRUE(r.parts.empty()) << c.doc;
        // Searches for a fragment instead of comparing the whole message, which leaves the wording
        // around it free to change.
        EXPECT_NE(r.error.find(c.where), std::string::npos) << c.doc << " -> " << r.error;
    }
    // A shape that grows past what a model file holds is refused, not written.
    const MeshGen::Result big = One(R"({"box": [1, 1, 1], "grid": 100, "subdivide": 3})");
    // Here no single setting is named as wrong; it is the resulting size that is refused. The
    // message is checked as well, so that a refusal for some other reason does not pass.
    EXPECT_FALSE(big.ok);
    EXPECT_NE(big.error.find("grows past"), std::string::npos) << big.error;
}

} // namespace
