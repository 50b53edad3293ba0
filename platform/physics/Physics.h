#pragma once
// The physics world's public face: installation, gravity, the layer collision matrix, pairs of
// colliders that ignore each other, and scene queries.
//
// Queries see colliders where the last fixed step put them (new and rebuilt colliders at once;
// call SyncTransforms() to see transforms moved since). Results are ordered by distance, then by
// collider instance id, so runs repeat exactly. A collider reports at most one hit per query.
// Disabled colliders and inactive objects are never hit.
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace Platform {

class Physics {
public:
    // Creates the world and registers its engine system (the application and test fixtures).
    // Colliders enabled before Install join at the next step. Install twice is a no-op.
    static void Install();
    // Removes every body from the world and destroys it; colliders stay usable and rejoin on the
    // next Install.
    static void Uninstall();
    static bool IsInstalled();

    static Vector3 gravity();
    static void setGravity(const Vector3& g); // m/s², default (0, −9.81, 0)
    // Whether queries with QueryTriggerInteraction::UseGlobal hit triggers (default true).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    // Layer collision matrix (layers 0..31, symmetric; all pairs collide by default).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Pairs of colliders kept apart (contacts, triggers, controller sweeps) until un-ignored or
    // either is destroyed.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    // Pushes every transform into the world now (queries otherwise see the last step's poses).
    static void SyncTransforms();

    // Queries ------------------------------------------------------------------------------
    // `exclude` colliders are never hit. maxDistance in metres; direction need not be unit.
    struct Filter {
        uint32_t layerMask = AllLayers;
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
        std::vector<const Collider*> exclude;
        // When set, only colliders it accepts are tested at all: the cheap way for a query that
        // wants a few kinds of collider among walls and floors (their narrow phase is skipped).
        bool (*candidate)(const Collider*) = nullptr;
    };

    static bool Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit, float maxDistance,
                        uint32_t layerMask = AllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        uint32_t layerMask = AllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit, float maxDistance, const Filter& filter);
    static std::vector<RayHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                          uint32_t layerMask = AllLayers,
                                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RayHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, const Filter& filter);
    // True when something lies between start and end.
    static bool Linecast(const Vector3& start, const Vector3& end, RayHit& hit, uint32_t layerMask = AllLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Whether anything the filter accepts lies between start and end: the first one found ends
    // the search, so it costs less than a Linecast that must find the nearest.
    static bool LineBlocked(const Vector3& start, const Vector3& end, const Filter& filter);
    // Sweeps a sphere of `radius` from `origin`. Colliders the first sphere already overlaps are
    // not reported (the sweep starts inside them).
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RayHit& hit, float maxDistance,
                           uint32_t layerMask = AllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RayHit& hit, float maxDistance,
                           const Filter& filter);
    // Colliders touching or inside the sphere, ordered by distance to their closest point, then id.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, uint32_t layerMask = AllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, const Filter& filter);
    // The same written into `out` (cleared first): a caller that keeps its vector reuses its
    // storage, so a query every frame allocates nothing.
    static void OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& out,
                              uint32_t layerMask = AllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static void OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& out, const Filter& filter);
};

} // namespace Platform
