// What hides a figure from a camera: walls, doors and slabs do; a railing or a low table in
// front of it does not, nor anything when the figure is within the eye's reach; and a camera
// only sees what lies in its view.
#include "framework/camera/FigureSight.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "support/HeadlessPhysics.h"

#include <functional>

namespace {

using namespace Platform;

class FigureSight : public TestSupport::HeadlessPhysicsTest {};

TEST_F(FigureSight, WallsDoorsAndSlabsHideAFigureRailingsAndTablesDoNot)
{
    EXPECT_TRUE(Ordvane::AnyCameraSees({0.f, 1.f, 10.f}, 1.f)) << "no camera: everything counts as seen";
    GameObject* eye = GameObject::Create("Eye");
    eye->AddComponent<Camera>()->setFarClipPlane(40.f);
    eye->transform()->setPosition({0.f, 1.6f, 0.f}); // looking along +z
    const Vector3 figure(0.f, 1.f, 10.f);
    struct Case {
        const char* name;
        Vector3 centre, size; // of a box between the eye and the figure (metres)
        bool seen;
    } cases[] = {
        {"nothing between", {0.f, -50.f, 0.f}, {0.1f, 0.1f, 0.1f}, true},
        {"a wall", {0.f, 1.5f, 5.f}, {6.f, 3.f, 0.2f}, false},
        {"a closed door", {0.f, 1.05f, 5.f}, {0.9f, 2.1f, 0.05f}, false},
        {"a slab (the line dips through a floor)", {0.f, 1.3f, 5.f}, {6.f, 0.2f, 6.f}, false},
        {"a railing 1 m high", {0.f, 0.5f + 0.8f, 5.f}, {6.f, 1.f, 0.1f}, true},
        {"a long low table", {0.f, 1.3f, 5.f}, {2.f, 0.8f, 1.f}, true},
    };
    for (const Case& c : cases) {
        GameObject* box = GameObject::Create("Between");
        box->transform()->setPosition(c.centre);
        box->AddComponent<BoxCollider>()->setSize(c.size);
        Step();
        EXPECT_EQ(Ordvane::AnyCameraSees(figure, 1.f), c.seen) << c.name;
        DestroyImmediate(box);
    }
    EXPECT_FALSE(Ordvane::AnyCameraSees({0.f, 1.f, -10.f}, 1.f)) << "behind the camera";
    EXPECT_FALSE(Ordvane::AnyCameraSees({0.f, 1.f, 60.f}, 1.f)) << "past the far plane";
    EXPECT_TRUE(Ordvane::AnyCameraSees({0.f, 1.f, -3.5f}, 1.f)) << "behind, but within the eye's reach";
}

} // namespace
