/*
 * Turns calls from the rest of the program into work on the shared PhysicsWorld, and the library's
 * raw results into hit records and collider lists. A query first flushes pending rebuilds, then
 * passes the library a collector, which applies QueryRules to whole objects before the narrow
 * phase and to the exact collider on a reported hit. Nearest-hit and list results are ordered by
 * distance, then instance id, so traversal order does not show. Collision settings edit the
 * world's tables and then refresh broadphase proxies, because the library filters a pair when it
 * forms. PhysicsState holds the scratch data that calls share, so queries must not nest.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsConvertInternal.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <algorithm>
#include <map>
#include <memory>

namespace Platform {

PhysicsState& PhysicsState::Current() { return RunState::Of<PhysicsState>(); }

namespace {
// Colliders registered since the last step have no library object until a flush, so a query
// without this call would miss them. Returns null when physics is not installed, and the callers
// test for that.
PhysicsWorld* ReadyWorld()
{
    PhysicsWorld* w = PhysicsWorld::Get();
    if (w)
        w->Flush();
    return w;
}

// Projects p onto the segment and clamps to its ends. With p (0,3,0), a (0,0,0) and b (0,2,0), t
// is 6/4 = 1.5, clamped to 1, so the distance is 1. A segment of zero length takes t = 0 and
// measures to a, which avoids dividing by zero.
float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

// Orders hits by distance and falls back on the instance id for an exact tie. Two colliders hit at
// 2.5 with ids 7 and 4 come out as 4, then 7, whatever order the library reported them in.
bool Before(const RayHit& a, const RayHit& b)
{
    if (a.distance != b.distance)
        return a.distance < b.distance;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
}
} // namespace

// What a query may hit: enabled, on a mask layer, not excluded, triggers as asked, and not a
// character controller whose capsule holds the query's start (radius: the swept sphere's).
struct QueryRules {
    // Borrowed, not copied: the caller's filter has to outlive the query that uses these rules.
    const Physics::Filter* filter = nullptr;
    bool hitTriggers = true;
    Vector3 origin{0.f};
    float radius = 0.f;

    // Runs the mask, trigger and exclusion tests before the caller's candidate function, and
    // leaves the capsule distance for last. A null collider is refused, so results of ColliderOf
    // can be passed straight in.
    bool Accepts(const Collider* c) const
    {
        if (!c || !c->inWorld())
            return false;
        // Layer 3 with mask 8 gives (8 >> 3) & 1 = 1 and passes; with mask 4 the result is 0 and
        // the collider is skipped. The & 31 keeps the shift within the 32 bits of the mask.
        if (!((filter->layerMask >> (c->gameObject()->layer() & 31)) & 1u))
            return false;
        if (c->isTrigger() && !hitTriggers)
            return false;
        for (const Collider* x : filter->exclude)
            if (x == c)
                return false;
        if (filter->candidate && !filter->candidate(c))
            return false;
        // A cast that starts inside a controller ignores that controller, so a character can cast
        // from within its own capsule. With a capsule radius of 0.3 and a swept sphere of 0.2, a
        // start closer than 0.5 to the capsule's axis segment is skipped.
        if (auto* cc = dynamic_cast<const CharacterController*>(c)) {
            Vector3 a, b;
            cc->GetCapsule(a, b);
            if (SegmentDistance(origin, a, b) < cc->radius() + radius)
                return false;
        }
        return true;
    }
    // Coarse test for a whole library object, made before its shape is examined. A compound passes
    // when at least one child does, so addSingleResult has to check the child that was really hit.
    bool AcceptsObject(const btCollisionObject* o) const
    {
        // BodyOf also returns a body for a standalone collider attached to one. User index 1 marks
        // an object that stands for a single collider, so the child loop is kept for the body's
        // own compound.
        if (Rigidbody* body = PhysicsWorld::BodyOf(o); body && o->getUserIndex() != 1) {
            for (Collider* c : body->compoundColliders())
                if (Accepts(c))
                    return true;
            return false;
        }
        return Accepts(PhysicsWorld::ColliderOf(o, -1));
    }
    // w must not be null here, since UseGlobal reads its flag through it. The flag is read once,
    // when the query starts.
    static QueryRules Make(const Physics::Filter& f, const Vector3& origin, float radius, const PhysicsWorld* w)
    {
        QueryRules r;
        r.filter = &f;
        r.hitTriggers = f.triggers == QueryTriggerInteraction::Collide ||
                        (f.triggers == QueryTriggerInteraction::UseGlobal && w->queriesHitTriggers);
        r.origin = origin;
        r.radius = radius;
        return r;
    }
};

// Rigidbody's children are private to the physics layer; the query rules read them.
namespace {
// c must not be null. The rigid body's transform takes precedence over the collider's own, so hits
// on different children of one body report the same transform.
RayHit MakeHit(Collider* c, const Vector3& point, const Vector3& normal, float distance, int triangle)
{
    RayHit h;
    h.collider = c;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.rigidbody = c->attachedRigidbody();
    h.transform = h.rigidbody ? h.rigidbody->transform() : c->transform();
    h.triangleIndex = triangle;
    return h;
}

// Keeps the nearest hit per collider; ties broken by collider id when the results are sorted.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    QueryRules rules;
    Vector3 from{0.f}, dir{0.f};
    float length = 0.f;
    // Gathers into `hits` and leaves the closest fraction alone, so the library goes on reporting
    // objects behind the nearest one. It is tested before `any`.
    bool all = false;
    bool any = false; // the first accepted hit ends the query (which one is not said)
    std::map<const Collider*, RayHit> hits;
    RayHit best;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return rules.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    // The returned fraction tells the library how far along the ray hits still matter. A refused
    // hit returns the current value unchanged, so it does not hide what lies behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const btCollisionObject* o = r.m_collisionObject;
        // For a compound this is the child's index, which ColliderOf needs to find the collider;
        // for a mesh it is the triangle. A plain shape gives no shape info, hence -1.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(o, part);
        if (!rules.Accepts(c))
            return m_closestHitFraction;
        // The fraction is relative to the whole ray: 0.25 of a 20 m ray is a distance of 5. This
        // relies on `dir` being a unit vector and `length` matching the end point given to
        // rayTest.
        const float distance = r.m_hitFraction * length;
        // A ray that starts inside a solid shape does not hit it.
        if (distance <= 1e-5f && !c->IsMesh())
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0.f)
            n.normalize();
        // The same number is a child index when the hit is on a compound, so it is passed on as a
        // triangle for meshes alone.
        const int triangle = c->IsMesh() ? part : -1;
        RayHit h = MakeHit(c, from + dir * distance, FromBt(n), distance, triangle);
        if (all) {
            // One collider can report several hits, such as two triangles of a mesh at 4 m and 6
            // m. The nearer one, 4 m, is kept.
            auto it = hits.find(c);
            if (it == hits.end() || h.distance < it->second.distance)
                hits[c] = h;
            return m_closestHitFraction;
        }
        if (any) {
            best = h;
            m_collisionObject = o;
            m_closestHitFraction = 0.f; // the engine tests no further object
            return m_closestHitFraction;
        }
        // A hit at fraction 0.5 lowers the limit to 0.500001, not 0.5, so another collider at
        // exactly 0.5 is still reported and Before can choose the lower id.
        if (!best || Before(h, best)) {
            best = h;
            m_collisionObject = o;
            // Keep equal-distance hits coming so the id decides, not the traversal order.
            m_closestHitFraction = std::min(1.f, r.m_hitFraction + 1e-6f);
        }
        return m_closestHitFraction;
    }
};

// Keeps the nearest hit of a swept sphere, with the same tie rule as RayCollector. There is no
// mode for gathering several hits.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    QueryRules rules;
    Vector3 from{0.f}, dir{0.f};
    float length = 0.f;
    RayHit best;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return rules.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const btCollisionObject* o = r.m_hitCollisionObject;
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(o, part);
        // A fraction of practically zero means the sphere already overlapped the collider at its
        // start. Returning the unchanged limit lets the sweep carry on to colliders further along.
        if (!rules.Accepts(c) || r.m_hitFraction <= 1e-6f)
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0.f)
            n.normalize();
        // Despite its name, the library gives m_hitPointLocal in world space for a sweep, so it
        // needs no transform, unlike the normal above.
        RayHit h = MakeHit(c, FromBt(r.m_hitPointLocal), FromBt(n), r.m_hitFraction * length, c->IsMesh() ? part : -1);
        if (!best || Before(h, best)) {
            best = h;
            m_closestHitFraction = std::min(1.f, r.m_hitFraction + 1e-6f);
        }
        return m_closestHitFraction;
    }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    QueryRules rules;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*>* found = nullptr; // each collider once; the caller orders them

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return rules.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        // The library may pass the probe as either of the two objects. The index must come from
        // the same side as the other object, or a compound would resolve to the wrong child.
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorld::ColliderOf(other, firstIsProbe ? index1 : index0);
        // Surfaces that just touch (distance 0) count as overlapping. The search through `found`
        // is needed because one collider can produce several contact points.
        if (cp.getDistance() <= 0.f && rules.Accepts(c) && std::find(found->begin(), found->end(), c) == found->end())
            found->push_back(c);
        return 0.f;
    }
};

// Builds the filter for the overloads that take a mask. It is one shared object, so the reference
// holds good until the next call, and each field is set again to keep an earlier query's values
// from leaking in.
const Physics::Filter& Simple(uint32_t mask, QueryTriggerInteraction q)
{
    Physics::Filter& f = PhysicsState::Current().simple;
    f.layerMask = mask;
    f.triggers = q;
    f.exclude.clear();
    f.candidate = nullptr;
    return f;
}
} // namespace

// Installation and settings ----------------------------------------------------------------------
void Physics::Install()
{
    PhysicsState& state = PhysicsState::Current();
    if (state.world)
        return;
    state.world = std::make_unique<PhysicsWorld>();
    PhysicsWorld* w = state.world.get();
    Engine::AddSystem(w, 0);
    World::Current().Adopt(World::Part::Physics, &Physics::Uninstall);
    // Picks up components that were enabled before the world existed. Register just marks them
    // dirty, so the library objects appear at the next flush, and the order of bodies and
    // colliders here does not matter.
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* go : s->AllObjects()) {
            for (Rigidbody* b : go->GetComponents<Rigidbody>())
                if (b->isActiveAndEnabled())
                    w->Register(b);
            for (Collider* c : go->GetComponents<Collider>())
                if (c->isActiveAndEnabled())
                    w->Register(c);
        }
}

void Physics::Uninstall()
{
    PhysicsState& state = PhysicsState::Current();
    if (!state.world)
        return;
    // The engine must let go of the system before it is destroyed. The destructor then clears the
    // registered flags on bodies and colliders, without which a later Install would skip them.
    Engine::RemoveSystem(state.world.get());
    state.world.reset();
    World::Current().Release(World::Part::Physics);
}

bool Physics::IsInstalled() { return PhysicsWorld::Get() != nullptr; }

Vector3 Physics::gravity()
{
    PhysicsWorld* w = PhysicsWorld::Get();
    // Without a world this is the value a new PhysicsWorld starts with, so callers see the same
    // default before and after Install.
    return w ? FromBt(w->world()->getGravity()) : Vector3(0.f, -9.81f, 0.f);
}

void Physics::setGravity(const Vector3& g)
{
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w)
        return;
    w->world()->setGravity(ToBt(g));
    // The library's own setGravity passes the new value to active bodies and misses sleeping ones.
    // This loop reaches those too and wakes them, so a body at rest reacts to the change. Bodies
    // flagged to ignore world gravity are left alone.
    auto& objects = w->world()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (auto* body = btRigidBody::upcast(objects[i]); body && !(body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) {
            body->setGravity(ToBt(g));
            body->activate(true);
        }
}

bool Physics::queriesHitTriggers()
{
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? w->queriesHitTriggers : true;
}
void Physics::setQueriesHitTriggers(bool hit)
{
    PhysicsWorld* w = PhysicsWorld::Get();
    // Without a world the setting is dropped, not remembered for a later Install.
    if (w)
        w->queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore)
{
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w || a < 0 || a > 31 || b < 0 || b > 31)
        return;
    // Writes one half of the matrix. Ignoring layers 3 and 5 clears bit 5 of entry 3 and bit 3 of
    // entry 5; both calls are needed because PairAllowed looks at one direction only.
    auto set = [&](int x, int y) {
        if (ignore)
            w->layerMasks[x] &= ~(1u << y);
        else
            w->layerMasks[x] |= (1u << y);
    };
    set(a, b);
    set(b, a);
    // Pairs the broadphase already holds were filtered under the old matrix, so proxies are
    // refreshed to have them judged again.
    w->RefreshFilters();
}

bool Physics::GetIgnoreLayerCollision(int a, int b)
{
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w || a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return !(w->layerMasks[a] & (1u << b));
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore)
{
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w || !a || !b || a == b)
        return;
    uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    // The lower id goes first, so (a, b) and (b, a) name the same entry. KeyOf in the world builds
    // its keys the same way, and the two must agree.
    const std::pair<uint64_t, uint64_t> key = x < y ? std::pair{x, y} : std::pair{y, x};
    if (ignore)
        w->ignoredPairs.insert(key);
    else
        w->ignoredPairs.erase(key);
    // Gives both colliders their current library objects before their proxies are refreshed.
    w->Flush();
    for (Collider* c : {a, b}) {
        // A collider inside a body's compound has no object of its own, so the body's object is
        // refreshed in its place.
        btCollisionObject* o = c->m_Object ? c->m_Object.get()
                                           : (c->m_Body && c->m_Body->body() ? c->m_Body->body() : nullptr);
        if (o)
            w->world()->refreshBroadphaseProxy(o);
    }
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b)
{
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w || !a || !b)
        return false;
    uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    return w->ignoredPairs.count(x < y ? std::pair{x, y} : std::pair{y, x}) > 0;
}

void Physics::SyncTransforms()
{
    PhysicsWorld* w = PhysicsWorld::Get();
    if (w)
        w->SyncTransforms();
}

// Queries ----------------------------------------------------------------------------------------
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit, float maxDistance, const Filter& filter)
{
    // Cleared before the early returns, so a failed query does not leave an old hit behind.
    hit = RayHit{};
    PhysicsWorld* w = ReadyWorld();
    const float len = glm::length(direction);
    // A direction near zero length cannot be made into a unit vector. Writing the distance test as
    // a negated comparison also refuses NaN.
    if (!w || len < 1e-8f || !(maxDistance > 0.f))
        return false;
    // Callers may pass infinity for an unlimited ray; the cap keeps the end point finite.
    maxDistance = std::min(maxDistance, 1e6f);
    RayCollector cb;
    cb.rules = QueryRules::Make(filter, origin, 0.f, w);
    cb.from = origin;
    cb.dir = direction / len;
    cb.length = maxDistance;
    w->world()->rayTest(ToBt(origin), ToBt(origin + cb.dir * maxDistance), cb);
    hit = cb.best;
    return static_cast<bool>(hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit, float maxDistance, uint32_t mask,
                      QueryTriggerInteraction q)
{
    return Raycast(origin, direction, hit, maxDistance, Simple(mask, q));
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask, QueryTriggerInteraction q)
{
    RayHit hit;
    return Raycast(origin, direction, hit, maxDistance, Simple(mask, q));
}

bool Physics::LineBlocked(const Vector3& start, const Vector3& end, const Filter& filter)
{
    PhysicsWorld* w = ReadyWorld();
    const Vector3 d = end - start;
    const float len = glm::length(d);
    if (!w || len < 1e-8f)
        return false;
    RayCollector cb;
    cb.rules = QueryRules::Make(filter, start, 0.f, w);
    cb.from = start;
    cb.dir = d / len;
    cb.length = len;
    // Stops at the first accepted hit, which may not be the nearest. That is enough for a yes or
    // no answer, so the hit itself is not returned.
    cb.any = true;
    w->world()->rayTest(ToBt(start), ToBt(end), cb);
    return static_cast<bool>(cb.best);
}

std::vector<RayHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, const Filter& filter)
{
    std::vector<RayHit> out;
    PhysicsWorld* w = ReadyWorld();
    const float len = glm::length(direction);
    if (!w || len < 1e-8f || !(maxDistance > 0.f))
        return out;
    maxDistance = std::min(maxDistance, 1e6f);
    RayCollector cb;
    cb.rules = QueryRules::Make(filter, origin, 0.f, w);
    cb.from = origin;
    cb.dir = direction / len;
    cb.length = maxDistance;
    cb.all = true;
    w->world()->rayTest(ToBt(origin), ToBt(origin + cb.dir * maxDistance), cb);
    // The map is sorted by collider address, which differs between runs, so the hits have to be
    // sorted by Before to get a repeatable order.
    for (auto& [c, h] : cb.hits)
        out.push_back(h);
    std::sort(out.begin(), out.end(), Before);
    return out;
}

std::vector<RayHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask,
                                        QueryTriggerInteraction q)
{
    return RaycastAll(origin, direction, maxDistance, Simple(mask, q));
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RayHit& hit, uint32_t mask, QueryTriggerInteraction q)
{
    // Raycast normalises the direction itself, so the raw difference will do, and the length
    // limits the ray to the segment. Equal end points give a zero direction and the answer false.
    return Raycast(start, end - start, hit, glm::length(end - start), Simple(mask, q));
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RayHit& hit, float maxDistance,
                         const Filter& filter)
{
    hit = RayHit{};
    PhysicsWorld* w = ReadyWorld();
    const float len = glm::length(direction);
    if (!w || len < 1e-8f || !(maxDistance > 0.f) || !(radius > 0.f))
        return false;
    maxDistance = std::min(maxDistance, 1e6f);
    SweepCollector cb;
    // The radius goes into the rules as well, so a controller that the starting sphere reaches is
    // ignored, not just one that holds its centre.
    cb.rules = QueryRules::Make(filter, origin, radius, w);
    cb.from = origin;
    cb.dir = direction / len;
    cb.length = maxDistance;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + cb.dir * maxDistance));
    w->world()->convexSweepTest(&sphere, from, to, cb, 0.f);
    hit = cb.best;
    return static_cast<bool>(hit);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RayHit& hit, float maxDistance,
                         uint32_t mask, QueryTriggerInteraction q)
{
    return SphereCast(origin, radius, direction, hit, maxDistance, Simple(mask, q));
}

void Physics::OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& out, const Filter& filter)
{
    // Emptied before the checks, so a missing world or a bad radius gives an empty list and not
    // the caller's old contents.
    out.clear();
    PhysicsWorld* w = ReadyWorld();
    if (!w || !(radius > 0.f))
        return;
    // One probe for every query (queries never nest): only its radius and place change.
    PhysicsState& state = PhysicsState::Current();
    btSphereShape& sphere = state.probeSphere;
    btCollisionObject& probe = state.probe;
    sphere.setUnscaledRadius(radius);
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCollector cb;
    cb.rules = QueryRules::Make(filter, position, 0.f, w);
    // From so far away, no capsule lies within its radius of the origin, so the controller test in
    // Accepts lets controllers through. With `position` as origin, a controller around the
    // sphere's centre would be dropped.
    cb.rules.origin = Vector3(std::numeric_limits<float>::max()); // overlaps include controllers
    cb.probe = &probe;
    cb.found = &out;
    w->world()->contactTest(&probe, cb);
    std::vector<std::pair<float, Collider*>>& sorted = state.sorted;
    sorted.clear();
    // Distances are worked out once per collider and sorted as pairs, so ClosestPoint is not
    // called again in each comparison. `sorted` has one entry per element of `out`, which lets the
    // last loop write back by index.
    for (Collider* c : out)
        sorted.emplace_back(glm::length(c->ClosestPoint(position) - position), c);
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->GetInstanceID() < b.second->GetInstanceID();
    });
    for (size_t i = 0; i < sorted.size(); ++i)
        out[i] = sorted[i].second;
}

void Physics::OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& out, uint32_t mask,
                            QueryTriggerInteraction q)
{
    OverlapSphere(position, radius, out, Simple(mask, q));
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, const Filter& filter)
{
    std::vector<Collider*> out;
    OverlapSphere(position, radius, out, filter);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, uint32_t mask, QueryTriggerInteraction q)
{
    return OverlapSphere(position, radius, Simple(mask, q));
}

} // namespace Platform
