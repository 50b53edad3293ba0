// Scene queries: triggers, masks, ordering, triangle indices, exclusions, sweeps and overlaps.
#include "PhysicsFixture.h"

using namespace Platform;
using TestSupport::PhysicsTest;

class Queries : public PhysicsTest {};

TEST_F(Queries, RaycastTriggersFollowTheInteractionSetting)
{
    Box("Trigger", {0, 0, 2}, {1, 1, 1}, true);
    Box("Solid", {0, 0, 4}, {1, 1, 1});
    // UseGlobal follows the global flag, while Ignore and Collide each run against the opposite
    // flag value to show that they override it.
    struct Case {
        QueryTriggerInteraction q;
        bool globalHits;
        const char* first;
    } cases[] = {
        {QueryTriggerInteraction::UseGlobal, true, "Trigger"},
        {QueryTriggerInteraction::UseGlobal, false, "Solid"},
        {QueryTriggerInteraction::Ignore, true, "Solid"},
        {QueryTriggerInteraction::Collide, false, "Trigger"},
    };
    for (const Case& c : cases) {
        Physics::setQueriesHitTriggers(c.globalHits);
        RayHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.f, AllLayers, c.q));
        EXPECT_EQ(hit.collider->name(), c.first);
        // The boxes are 1 m deep, so their front faces lie half a metre before their centres: 2 -
        // 0.5 = 1.5 and 4 - 0.5 = 3.5.
        EXPECT_NEAR(hit.distance, c.first == std::string("Trigger") ? 1.5f : 3.5f, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
        // A box has no triangles to name, which is reported as -1.
        EXPECT_EQ(hit.triangleIndex, -1);
    }
    // The last case left the flag false. With it true again, the short ray below misses because of
    // its length and not because triggers are skipped.
    Physics::setQueriesHitTriggers(true);
    RayHit none;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, none, 10.f));
    // A RayHit that no query has filled converts to false.
    EXPECT_FALSE(none);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, none, 1.f)); // stops short of the trigger
}

TEST_F(Queries, MasksExclusionsAndDisabledColliders)
{
    BoxCollider* near = Box("Near", {0, 0, 2}, {1, 1, 1});
    near->gameObject()->setLayer(8);
    Box("Far", {0, 0, 4}, {1, 1, 1});
    RayHit hit;
    // Clears only bit 8, so the ray passes through Near and reaches Far. The next mask sets only
    // that bit and selects Near again.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.f, ~(1u << 8)));
    EXPECT_EQ(hit.collider->name(), "Far");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.f, 1u << 8));
    EXPECT_EQ(hit.collider->name(), "Near");

    Physics::Filter f;
    // Excludes one collider by pointer, whatever its layer.
    f.exclude.push_back(near);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.f, f));
    EXPECT_EQ(hit.collider->name(), "Far");

    // No step runs between these changes and the rays, so queries must see a disabled or
    // deactivated collider as gone at once.
    near->setEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.f));
    EXPECT_EQ(hit.collider->name(), "Far");
    // Enabled again first, so that the last miss is due to the inactive object alone.
    near->setEnabled(true);
    near->gameObject()->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.f));
    EXPECT_EQ(hit.collider->name(), "Far");
}

TEST_F(Queries, RaycastAllIsSortedByDistanceThenId)
{
    // The farthest box is made first, so results left in creation order would fail.
    Box("C", {0, 0, 6}, {1, 1, 1});
    Box("A", {0, 0, 2}, {1, 1, 1});
    BoxCollider* b1 = Box("B1", {0, 0, 4}, {1, 1, 1}); // two boxes in one place: id decides
    BoxCollider* b2 = Box("B2", {0, 0, 4}, {1, 1, 1});
    // The tie-break below relies on B1 having the lower id.
    ASSERT_LT(b1->GetInstanceID(), b2->GetInstanceID());
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 10.f);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider->name(), "A");
    EXPECT_EQ(hits[1].collider->name(), "B1");
    EXPECT_EQ(hits[2].collider->name(), "B2");
    EXPECT_EQ(hits[3].collider->name(), "C");
    RayHit first;
    // Runs backwards from z = 5 and starts outside both B boxes. It meets their faces at z = 4.5
    // together, so the lower id decides here as well.
    ASSERT_TRUE(Physics::Linecast({0, 0, 5}, {0, 0, 3}, first));
    EXPECT_EQ(first.collider->name(), "B1");
}

// A blocked line needs only one accepted solid on it: the filter's rules hold as in any ray,
// and a line that starts inside a solid is not blocked by it.
TEST_F(Queries, LineBlockedByAnyAcceptedSolidBetweenItsEnds)
{
    // Fills z = 3.9 to 4.1 and x = -2 to 2. The line ending at 3.8 therefore stops just short, and
    // the one at x = 3 passes beside it.
    Box("Wall", {0, 0, 4}, {4, 4, 0.2f});
    Box("Mist", {0, 0, 2}, {4, 4, 0.2f}, true);
    Physics::Filter solids;
    solids.triggers = QueryTriggerInteraction::Ignore;
    // The copy keeps the trigger setting, so the two candidate filters differ from `solids` only
    // in their name test.
    Physics::Filter walls = solids;
    walls.candidate = [](const Collider* c) { return c->name() == "Wall"; };
    Physics::Filter noWalls = solids;
    noWalls.candidate = [](const Collider* c) { return c->name() != "Wall"; };
    struct Case {
        const char* name;
        Vector3 from, to;
        // Held by reference, so the filters above must outlive the table.
        const Physics::Filter& filter;
        bool blocked;
    } cases[] = {
        {"through the wall", {0, 0, 0}, {0, 0, 8}, solids, true},
        {"through it backwards", {0, 0, 8}, {0, 0, 0}, solids, true},
        {"short of it", {0, 0, 0}, {0, 0, 3.8f}, solids, false},
        {"past its edge", {3, 0, 0}, {3, 0, 8}, solids, false},
        {"through the trigger only", {0, 0, 0}, {0, 0, 3}, solids, false},
        {"the wall is a candidate", {0, 0, 0}, {0, 0, 8}, walls, true},
        {"the wall is not", {0, 0, 0}, {0, 0, 8}, noWalls, false},
        {"from inside the wall", {0, 0, 4}, {0, 0, 8}, solids, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Physics::LineBlocked(c.from, c.to, c.filter), c.blocked) << c.name;
}

TEST_F(Queries, MeshHitsGiveTheTriangleInMeshOrder)
{
    auto* go = GameObject::Create("Level");
    go->transform()->setPosition({10, 0, 0}); // vertices are local
    auto* mesh = go->AddComponent<MeshCollider>();
    // Two quads side by side on y = 0: triangles 0,1 under x in 0..1, triangles 2,3 under 1..2.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {2, 0, 0}, {2, 0, 1}},
                  {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5});
    struct Case {
        float x, z;
        int triangle;
    } cases[] = {{0.8f, 0.2f, 0}, {0.2f, 0.8f, 1}, {1.8f, 0.2f, 2}, {1.2f, 0.8f, 3}};
    // Each quad is cut along its diagonal and every point lies clearly on one side of it. At (0.8,
    // 0.2) x is greater than z, which is triangle 0 with vertices 0, 2, 1; at (0.2, 0.8) it is
    // triangle 1. The second quad repeats this 1 m further along x, giving 2 and 3.
    for (const Case& c : cases) {
        RayHit hit;
        // Adds the object's 10 m offset, since the table's values are in the mesh's own space.
        ASSERT_TRUE(Physics::Raycast({10 + c.x, 1, c.z}, {0, -1, 0}, hit, 2.f));
        EXPECT_EQ(hit.triangleIndex, c.triangle) << c.x << "," << c.z;
        EXPECT_NEAR(hit.point.y, 0.f, 1e-5f);
        // Only the normal's line is checked, not whether it points up or down.
        EXPECT_NEAR(std::fabs(hit.normal.y), 1.f, 1e-5f);
        EXPECT_EQ(hit.collider, mesh);
    }
}

TEST_F(Queries, BodyHitsReportTheRigidbodyAndItsTransform)
{
    auto* parent = GameObject::Create("Crate");
    parent->transform()->setPosition({0, 0, 3});
    auto* rb = parent->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    auto* child = GameObject::Create("Lid");
    child->transform()->SetParent(parent->transform(), false);
    // Puts the lid at (0, 1, 3) in the world, above the parent's 0.5 m sphere, so each ray below
    // can meet only one of the two shapes.
    child->transform()->setLocalPosition({0, 1, 0});
    child->AddComponent<BoxCollider>()->setSize({1, 0.2f, 1});
    parent->AddComponent<SphereCollider>()->setRadius(0.5f);
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 10.f));
    EXPECT_EQ(hit.collider->name(), "Lid");
    // The collider hit belongs to the child, but the body and the transform reported are those of
    // the parent that carries the Rigidbody.
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, parent->transform());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.f));
    EXPECT_EQ(hit.collider->name(), "Crate");
    // The sphere's centre is 3 m away and its radius is 0.5, so its surface is met at 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(Queries, SphereCastAndOverlapSphere)
{
    Floor();
    Box("Wall", {0, 1, 3}, {4, 2, 1}); // face at z = 2.5
    Box("Zone", {0, 1, 0}, {1, 1, 1}, true);
    RayHit hit;
    // Starts overlapping the floor and the zone: neither is reported.
    ASSERT_TRUE(Physics::SphereCast({0, 0.6f, 0}, 0.5f, {0, 0, 1}, hit, 5.f));
    EXPECT_EQ(hit.collider->name(), "Wall");
    // The distance is how far the sphere's centre travels: the face at 2.5 less the radius of 0.5.
    // The hit point lies on the face itself.
    EXPECT_NEAR(hit.distance, 2.0f, 0.02f);
    EXPECT_NEAR(hit.point.z, 2.5f, 0.02f);
    // After 1.5 m the front of the sphere is only at z = 2.0, half a metre short of the wall.
    EXPECT_FALSE(Physics::SphereCast({0, 0.6f, 0}, 0.5f, {0, 0, 1}, hit, 1.5f));

    // Wall 0.9 m away, zone 1.1 m, floor 1.3 m (out of reach).
    const auto all = Physics::OverlapSphere({0, 1.3f, 1.6f}, 1.2f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name(), "Wall");
    EXPECT_EQ(all[1]->name(), "Zone");
    // Same sphere, but the zone is a trigger and drops out.
    const auto solid = Physics::OverlapSphere({0, 1.3f, 1.6f}, 1.2f, AllLayers, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0]->name(), "Wall");

    // Into a kept vector: its old entries go, the order is the same; the shared probe then
    // takes a smaller radius (the zone at 1.1 m drops out).
    std::vector<Collider*> kept(3, nullptr);
    Physics::OverlapSphere({0, 1.3f, 1.6f}, 1.2f, kept);
    // The vector began with three null entries, so equality shows that they were replaced and not
    // added to.
    EXPECT_EQ(kept, all);
    Physics::OverlapSphere({0, 1.3f, 1.6f}, 1.0f, kept);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->name(), "Wall");
}

TEST_F(Queries, ControllerSeenFromOutsideButNotFromInside)
{
    CharacterController* cc = Controller({0, 0, 0});
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit, 10.f));
    EXPECT_EQ(hit.collider, cc);
    // From z = -5 the ray meets the controller's side at z = -0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    // Starts at the controller's own centre, and leaving the shape does not count as a hit. The
    // sphere cast below starts overlapping its top and moves up, with the same result.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 10.f));
    EXPECT_FALSE(Physics::SphereCast({0, 2, 0}, 0.5f, {0, 1, 0}, hit, 1.f));
}
