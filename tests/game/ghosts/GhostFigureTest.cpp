// The shipped ghost's figure as it is drawn: the lower shroud (Skirt, Hem) in the poses of each
// clip, with the normals the renderer derives from the draw matrix.
#include "GhostFixture.h"

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace GhostTests {
namespace {

class GhostFigure : public GhostFixture {
protected:
    struct Shading {
        int vertices = 0, inward = 0; // normals turned towards the part's own axis (caps left out)
        int front = 0, floorward = 0; // of those facing the ghost's front, how many face the floor
    };
    // One part's drawn vertices of sub-mesh 0 in the current pose.
    Shading Measure(const char* path) const
    {
        Shading s;
        Transform* t = ghostController->transform()->Find(path);
        const auto mesh = t->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
        const Matrix4 m = t->gameObject()->GetComponent<MeshRenderer>()->drawMatrix();
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        const Vector3 axis = Math::Normalize(Vector3(m * Vector4(0.f, 1.f, 0.f, 0.f)));
        const Vector3 pivot(m * Vector4(0.f, 0.f, 0.f, 1.f));
        const Vector3 ahead = ghostController->transform()->forward();
        const auto& pos = mesh->vertices();
        const auto& nrm = mesh->normals();
        for (int i : mesh->subMeshIndices(0)) {
            const Vector3 p(m * Vector4(pos[static_cast<size_t>(i)], 1.f));
            const Vector3 n = Math::Normalize(normalMatrix * nrm[static_cast<size_t>(i)]);
            if (std::fabs(Math::Dot(n, axis)) < 0.9f) { // a wall of the cloth, not its closed bottom
                const Vector3 radial = (p - pivot) - axis * Math::Dot(p - pivot, axis);
                ++s.vertices;
                s.inward += Math::Dot(n, radial) < 0.f;
            }
            if (Math::Dot(n, ahead) > 0.5f) {
                ++s.front;
                s.floorward += n.y < -0.2f;
            }
        }
        return s;
    }
};

// Seen from ahead, the lower shroud must face the light: out from its axis everywhere, and its
// front turned no more than a little to the floor, or lamps above and a flashlight held at the
// eye graze it and it reads black. The chase once tilted it with the lean until most of its front
// faced the floor. Sampled through the idle and the chase (the strike's lunge drives the hem
// against the floor and trails it; only the outward rule holds there).
TEST_F(GhostFigure, TheLowerShroudFacesOutAndItsFrontIsNotTurnedToTheFloor)
{
    Load({{"distanceToChase", 9}, {"distanceToAttack", 1.6}}, Json::array({WeaponsObject(3)}));
    agent->setSpeed(0.f);
    struct Row {
        const char* state;
        float distance, seconds;
        bool front;
    };
    for (const Row& row : {Row{"idle", 20.f, 3.f, true}, Row{"run", 5.f, 0.8f, true}, Row{"attack", 1.5f, 0.95f, false}}) {
        SCOPED_TRACE(row.state);
        PlacePlayerAt(row.distance);
        ASSERT_TRUE(StepUntil([&] { return State() == row.state && !animator->IsInTransition(0); }, 1.f));
        int poses = 0;
        for (int i = 0; i < static_cast<int>(row.seconds / 0.02f) && State() == row.state; i += 5, Step(5), ++poses)
            for (const char* part : {"Figure/Torso/Skirt", "Figure/Torso/Skirt/Hem"}) {
                SCOPED_TRACE(part);
                const Shading s = Measure(part);
                ASSERT_GT(s.vertices, 500);
                EXPECT_LE(s.inward * 50, s.vertices) << "at most 2 % turned in (noise folds)";
                if (row.front) {
                    ASSERT_GT(s.front, 200);
                    // The hem's rolled lip faces a little down even at rest.
                    EXPECT_LE(s.floorward * 100, s.front * 15) << "at most 15 % of the front faces the floor";
                }
            }
        EXPECT_GE(poses, 5);
    }
}

// Every drawn piece of the shipped ghost has its own material for each sub-mesh that holds
// triangles (a missing one would quietly repeat the last: teeth drawn as hair), and the mouth is
// part of the lit face: its teeth (sub-mesh 4 of the head) and the skin round it take the light.
TEST_F(GhostFigure, EachSubMeshHasItsMaterialAndTheMouthIsLit)
{
    Load(Json::object());
    int renderers = 0;
    for (MeshRenderer* r : ghostController->GetComponentsInChildren<MeshRenderer>(true)) {
        SCOPED_TRACE(r->name());
        const auto mesh = r->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
        ASSERT_NE(mesh, nullptr);
        ++renderers;
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub)
            if (!mesh->subMeshIndices(sub).empty())
                EXPECT_LT(sub, static_cast<int>(r->sharedMaterials().size())) << "sub-mesh " << sub << " has no material of its own";
    }
    EXPECT_EQ(renderers, 18) << "body, skirt, hem, head, arms and their rags";
    auto* head = ghostController->transform()->Find("Figure/Head/Tilt")->gameObject()->GetComponent<MeshRenderer>();
    const auto mesh = head->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_GE(mesh->subMeshCount(), 5);
    EXPECT_GT(mesh->subMeshIndices(4).size(), 300u) << "teeth";
    for (int sub : {0, 4})
        EXPECT_FALSE(head->materialFor(sub).unlit) << "sub-mesh " << sub << " is lit like the face";
    EXPECT_EQ(head->materialFor(4).name, "GhostTeeth");
}

} // namespace
} // namespace GhostTests
