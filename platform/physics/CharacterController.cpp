/*
 * Moves an upright capsule through the physics world by sweeping it, without forces. Move first
 * pushes the capsule out of overlaps if needed, then has RunPass try the displacement as up,
 * across and down sweeps, and may run a second pass without the step height to compare. A pass
 * only records its result; Move then writes the chosen one to the transform, the collision object
 * and the grounded, flag and velocity state, and last reports the hits to the object's components.
 * The recover flag carries the need for a push-out from one Move, or a change of shape, to the
 * next.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/SnapshotBuffers.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsConvertInternal.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::CharacterController, Platform::Collider)
void CharacterController::RegisterType(TypeBuilder<CharacterController>& t)
{
    t.Field("m_Radius", &CharacterController::m_Radius).Range(0, 100).Unit("m");
    t.Field("m_Height", &CharacterController::m_Height).Range(0, 100).Unit("m");
    t.Field("m_SlopeLimit", &CharacterController::m_SlopeLimit).Range(0, 180).Unit("degrees");
    t.Field("m_StepOffset", &CharacterController::m_StepOffset).Range(0, 10).Unit("m");
    t.Field("m_SkinWidth", &CharacterController::m_SkinWidth).Range(0, 1).Unit("m");
    t.Field("m_MinMoveDistance", &CharacterController::m_MinMoveDistance).Range(0, 10).Unit("m");
}

CharacterController::CharacterController() { m_IsController = true; }
CharacterController::~CharacterController() = default;

// The first blocking surface of one sweep. `fraction` is the share of the requested delta covered
// before contact.
struct CharacterController::Sweep {
    float fraction = 1.f;
    Vector3 normal{0.f};
    Vector3 point{0.f};
    Collider* collider = nullptr;
};

// The outcome of one trial move. RunPass writes its result here and not to the controller, so Move
// can discard a pass and start another from the same position.
struct CharacterController::Pass {
    Vector3 feet{0.f};
    uint32_t flags = CollisionNone;
    bool landed = false;     // ended on walkable ground
    bool overlapped = false; // a sweep started touching something
    // At most one hit per sweep and RunPass sweeps at most 8 times (1 up, 4 across, 3 down); a
    // fixed list keeps Move free of heap allocations.
    struct Hits {
        static constexpr int Capacity = 8;
        ControllerColliderHit items[Capacity];
        int count = 0;
        bool empty() const { return count == 0; }
        void push_back(const ControllerColliderHit& h)
        {
            if (count < Capacity)
                items[count++] = h;
            else
                items[Capacity - 1] = h; // unreachable by the loop bounds; keeps back() the latest
        }
        const ControllerColliderHit& back() const { return items[count - 1]; }
        const ControllerColliderHit* begin() const { return items; }
        const ControllerColliderHit* end() const { return items + count; }
    } hits;
};

namespace {
// Compared with lengths as it stands and with squared lengths as Tiny * Tiny; where a squared
// length is tested against Tiny itself, the cut-off is a length of 0.001.
constexpr float Tiny = 1e-6f;

// The capsule stays upright, so just the two horizontal axes widen it, and the larger one wins.
float RadiusScale(const Vector3& s) { return std::max(s.x, s.z); }

// Solid colliders the capsule may touch: not itself, not triggers, allowed by layers and pairs.
struct ControllerSweep final : btCollisionWorld::ConvexResultCallback {
    const CharacterController* self = nullptr;
    const btCollisionObject* selfObject = nullptr;
    const PhysicsWorld* world = nullptr;
    btVector3 dir;
    float fraction = 1.f;
    btVector3 normal, point;
    Collider* collider = nullptr;

    bool Accepts(const Collider* c) const
    {
        return c && c->inWorld() && !c->isTrigger() && world->PairAllowed(self, c);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == selfObject)
            return false;
        // Which part of a compound body will be touched is not known at this stage, so the body
        // passes if one of its colliders qualifies; addSingleResult then judges the part really
        // hit.
        if (Rigidbody* b = PhysicsWorld::BodyOf(o); b && o->getUserIndex() != 1) {
            for (Collider* c : b->compoundColliders())
                if (Accepts(c))
                    return true;
            return false;
        }
        return Accepts(PhysicsWorld::ColliderOf(o, -1));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const btCollisionObject* o = r.m_hitCollisionObject;
        Collider* c = PhysicsWorld::ColliderOf(o, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the current closest fraction unchanged ignores this hit without shortening the
        // sweep for the surfaces behind it.
        if (!Accepts(c))
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() < Tiny)
            return m_closestHitFraction;
        n.normalize();
        // Surfaces the move leaves or grazes do not stop it (resting contact on the floor).
        if (n.dot(dir) > -1e-3f)
            return m_closestHitFraction;
        // Equal fractions are settled by the lower instance ID, so the collider reported does not
        // depend on the order in which Bullet visits them.
        const bool better = r.m_hitFraction < fraction ||
                            (r.m_hitFraction == fraction && collider && c->GetInstanceID() < collider->GetInstanceID());
        if (better) {
            fraction = r.m_hitFraction;
            normal = n;
            point = r.m_hitPointLocal;
            collider = c;
            // The limit stays slightly beyond the best hit; otherwise Bullet could drop a hit at
            // the same fraction before the tie rule sees it.
            m_closestHitFraction = std::min<btScalar>(1.f, fraction + 1e-6f);
        }
        return m_closestHitFraction;
    }
};

// Keeps the deepest contact and the direction that leads out of it. Distances are negative when
// penetrating, so the starting value ignores overlaps of up to 0.1 mm.
struct ControllerOverlap final : btCollisionWorld::ContactResultCallback {
    const CharacterController* self = nullptr;
    const btCollisionObject* selfObject = nullptr;
    const PhysicsWorld* world = nullptr;
    float deepest = -1e-4f;
    btVector3 push{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != selfObject;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        const bool selfIsA = w0->getCollisionObject() == selfObject;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorld::ColliderOf(other, selfIsA ? index1 : index0);
        if (!c || !c->inWorld() || c->isTrigger() || !world->PairAllowed(self, c))
            return 0.f;
        if (cp.getDistance() < deepest) {
            // Bullet's normal points from B towards A, so it is flipped when the capsule is B;
            // `push` then leads from the other object towards the capsule.
            btVector3 n = selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            // A moving agent shoves the capsule aside, never up (nor down through the floor).
            if (c->isMovingAgent()) {
                n.setY(0.f);
                // An agent directly above or below leaves no sideways direction, and normalising a
                // zero vector would give NaN, so the contact is skipped.
                if (n.length2() < 1e-6f)
                    return 0.f;
                n.normalize();
            }
            deepest = cp.getDistance();
            push = n;
        }
        return 0.f;
    }
};
} // namespace

std::unique_ptr<btCollisionShape> CharacterController::CreateShape(const Vector3& scale) const
{
    const float r = std::max(0.01f, m_Radius * RadiusScale(scale));
    // The total height is raised to at least the diameter, so the cylinder length passed on cannot
    // be negative. Height 1.8 with radius 0.3 gives a cylinder of 1.2.
    const float h = std::max(m_Height * scale.y, 2.f * r);
    return std::make_unique<btCapsuleShape>(r, h - 2.f * r);
}

// Returns the centres of the two cap spheres, not the capsule's extreme points: height 1.8 and
// radius 0.3 put them 0.6 below and above the centre. The transform's rotation is left out.
void CharacterController::GetCapsule(Vector3& bottom, Vector3& top) const
{
    const Vector3 scale = glm::abs(transform()->lossyScale());
    const float r = std::max(0.01f, m_Radius * RadiusScale(scale));
    const float h = std::max(m_Height * scale.y, 2.f * r);
    const Vector3 c = transform()->position() + m_Center * scale;
    const Vector3 half(0.f, h * 0.5f - r, 0.f);
    bottom = c - half;
    top = c + half;
}

Vector3 CharacterController::ClosestPoint(const Vector3& point) const
{
    Vector3 a, b;
    GetCapsule(a, b);
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // When the height equals the diameter both ends coincide and len2 is 0; t = 0 then treats the
    // capsule as a sphere.
    const float t = len2 > 0.f ? std::clamp(glm::dot(point - a, ab) / len2, 0.f, 1.f) : 0.f;
    const Vector3 onAxis = a + ab * t;
    const Vector3 d = point - onAxis;
    const float len = glm::length(d);
    const float r = std::max(0.01f, m_Radius * RadiusScale(glm::abs(transform()->lossyScale())));
    return len <= r ? point : onAxis + d * (r / len);
}

void CharacterController::setRadius(float r)
{
    m_Radius = std::max(0.01f, r);
    // A changed size can leave the capsule inside a neighbour, so the next full Move looks for
    // overlaps first.
    m_NeedRecover = true;
    MarkShapeDirty();
}

void CharacterController::setHeight(float h)
{
    m_Height = std::max(0.f, h);
    m_NeedRecover = true;
    MarkShapeDirty();
}

void CharacterController::setCenter(const Vector3& c)
{
    m_NeedRecover = true;
    Collider::setCenter(c);
}

bool CharacterController::Walkable(const Vector3& n) const
{
    // For a unit normal, y is the cosine of the slope angle. With a limit of 45 degrees the
    // threshold is about 0.707: a 30 degree slope (0.866) passes, a 60 degree one (0.5) does not.
    // The small slack admits a slope exactly at the limit.
    return n.y >= std::cos(m_SlopeLimit * Math::Deg2Rad) - 1e-4f;
}

// `feet` is the transform's position, and the scaled centre offset is added here. Needs a non-zero
// delta, because it is normalised, plus a live world and shape; MoveAlong and Move check for these
// first.
bool CharacterController::SweepCapsule(const Vector3& feet, const Vector3& delta, Sweep& out) const
{
    PhysicsWorld* w = PhysicsWorld::Get();
    const Vector3 from = feet + m_Center * m_ShapeScale;
    ControllerSweep cb;
    cb.self = this;
    cb.selfObject = m_Object.get();
    cb.world = w;
    cb.dir = ToBt(glm::normalize(delta));
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(from + delta));
    w->world()->convexSweepTest(static_cast<const btConvexShape*>(m_Shape.get()), a, b, cb, 0.f);
    if (!cb.collider)
        return false;
    out.fraction = cb.fraction;
    out.normal = FromBt(cb.normal);
    out.point = FromBt(cb.point);
    out.collider = cb.collider;
    return true;
}

// Moves `feet` along `delta`, stopping skinWidth short of the first surface hit. Returns metres moved.
float CharacterController::MoveAlong(Vector3& feet, const Vector3& delta, Pass& pass, bool& hit, Vector3& normal)
{
    hit = false;
    const float len = glm::length(delta);
    if (len < Tiny)
        return 0.f;
    Sweep s;
    if (!SweepCapsule(feet, delta, s)) {
        feet += delta;
        return len;
    }
    const Vector3 dir = delta / len;
    // Stops short by the skin width: a 2 m sweep hit at fraction 0.25 with a skin of 0.08 moves
    // 0.42 m. A surface nearer than the skin gives 0, not a step backwards.
    const float moved = std::max(0.f, s.fraction * len - m_SkinWidth);
    if (s.fraction <= Tiny)
        pass.overlapped = true;
    feet += dir * moved;
    hit = true;
    normal = s.normal;
    ControllerColliderHit h;
    h.controller = this;
    h.collider = s.collider;
    h.rigidbody = s.collider->attachedRigidbody();
    h.point = s.point;
    h.normal = s.normal;
    h.moveDirection = dir;
    h.moveLength = moved;
    pass.hits.push_back(h);
    return moved;
}

void CharacterController::RunPass(Vector3 feet, const Vector3& horizontal, float vertical, bool step, Pass& pass)
{
    // The by-value `feet` keeps the starting height for the ledge tests below, while pass.feet
    // travels.
    pass.feet = feet;
    bool hit = false;
    Vector3 n(0.f);
    // Up: the upward part of the move, or the step height when climbing.
    const float up = std::max(vertical, 0.f) + (step ? m_StepOffset : 0.f);
    float stepped = 0.f;
    if (up > 0.f) {
        const float moved = MoveAlong(pass.feet, Vector3(0.f, up, 0.f), pass, hit, n);
        // A ceiling met merely because of the step height is not reported as a hit above.
        if (hit && vertical > 0.f)
            pass.flags |= CollisionAbove;
        // Records the rise really achieved, so the down sweep takes back the same amount: if a
        // ceiling stops a 0.3 step after 0.1, down is 0.1. An upward move without a step is not
        // undone.
        stepped = step ? moved : 0.f;
    }
    // Across: slide along walls; walkable ramps turn the move up their plane.
    Vector3 rem = horizontal;
    for (int i = 0; i < 4 && glm::dot(rem, rem) > Tiny * Tiny; ++i) {
        const float len = glm::length(rem);
        const float moved = MoveAlong(pass.feet, rem, pass, hit, n);
        if (!hit)
            break;
        Vector3 left = rem * ((len - moved) / len);
        // The rounded bottom meets a ledge's edge with a gentle normal: above the step height
        // that is a wall, not a ramp.
        const bool agent = pass.hits.back().collider->isMovingAgent();
        if (!agent && Walkable(n) && pass.hits.back().point.y <= feet.y + m_StepOffset + 1e-3f) {
            // Removing the part along the normal turns the move up the ramp: 1 m level against a
            // 30 degree slope becomes 0.75 across and 0.433 up.
            left -= n * glm::dot(left, n);
        } else {
            pass.flags |= CollisionSides;
            // The normal is flattened first, so a leaning wall diverts the move sideways without
            // lifting or lowering the capsule.
            Vector3 nh(n.x, 0.f, n.z);
            if (glm::dot(nh, nh) < Tiny)
                break;
            nh = glm::normalize(nh);
            left -= nh * glm::dot(left, nh);
        }
        // Stops once sliding no longer makes headway in the requested direction, so a corner
        // cannot send the capsule backwards.
        if (glm::dot(left, horizontal) <= 0.f)
            break;
        rem = left;
    }
    // Down: undo the step and apply the downward part; steep ground slides the rest down its plane.
    const float down = stepped + std::max(-vertical, 0.f);
    rem = Vector3(0.f, -down, 0.f);
    for (int i = 0; i < 3 && down > 0.f && glm::dot(rem, rem) > Tiny * Tiny; ++i) {
        const float len = glm::length(rem);
        const float moved = MoveAlong(pass.feet, rem, pass, hit, n);
        if (!hit)
            break;
        Vector3 ground = n;
        if (!Walkable(ground) && pass.hits.back().point.y <= feet.y + m_StepOffset + 1e-3f) {
            // A contact normal on an edge leans over; the surface just past the contact (away
            // from the capsule's axis: the top of a step) decides.
            const Vector3 axis = pass.feet + m_Center * m_ShapeScale;
            Vector3 outward(pass.hits.back().point.x - axis.x, 0.f, pass.hits.back().point.z - axis.z);
            if (glm::dot(outward, outward) > Tiny)
                outward = glm::normalize(outward) * 0.02f;
            static Physics::Filter f; // its exclude list keeps its capacity between moves
            f.triggers = QueryTriggerInteraction::Ignore;
            f.exclude.assign(1, this);
            RayHit probe;
            // The ray starts 5 cm above the contact and is 10 cm long, so it finds a surface up to
            // 5 cm below the contact height.
            const Vector3 origin = pass.hits.back().point + outward + Vector3(0.f, 0.05f, 0.f);
            if (Physics::Raycast(origin, Vector3(0.f, -1.f, 0.f), probe, 0.1f, f))
                ground = probe.normal;
        }
        // A moving agent is never ground: the capsule slides off its top instead of riding it.
        if (Walkable(ground) && !pass.hits.back().collider->isMovingAgent()) {
            pass.flags |= CollisionBelow;
            pass.landed = true;
            break;
        }
        pass.flags |= CollisionSides;
        Vector3 left = rem * ((len - moved) / len);
        // On a 60 degree slope, 1 m of remaining fall becomes 0.75 down and 0.433 outwards. If
        // nothing downward is left, the loop ends.
        left -= n * glm::dot(left, n);
        if (left.y >= 0.f)
            break;
        rem = left;
    }
}

void CharacterController::PlaceObject(const Vector3& feet)
{
    if (m_Object) {
        m_Object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(feet + m_Center * m_ShapeScale)));
        // Bullet finds candidates by bounding box; refreshing it here lets later queries meet the
        // capsule at its new place.
        PhysicsWorld::Get()->world()->updateSingleAabb(m_Object.get());
    }
}

// Up to four rounds, each moving out of the deepest contact plus 1 mm, so a 3 cm overlap shifts
// the capsule 3.1 cm. One push can lead into another surface, hence the repeated test.
void CharacterController::Depenetrate(Vector3& feet)
{
    if (!m_NeedRecover)
        return;
    m_NeedRecover = false;
    PhysicsWorld* w = PhysicsWorld::Get();
    for (int i = 0; i < 4; ++i) {
        PlaceObject(feet);
        ControllerOverlap cb;
        cb.self = this;
        cb.selfObject = m_Object.get();
        cb.world = w;
        w->world()->contactTest(m_Object.get(), cb);
        if (cb.deepest >= -1e-4f)
            break;
        feet += FromBt(cb.push) * (-cb.deepest + 0.001f);
    }
}

uint32_t CharacterController::Move(const Vector3& displacement)
{
    Transform* t = transform();
    const Vector3 start = t->position();
    const float dt = Time::deltaTime();
    PhysicsWorld* w = PhysicsWorld::Get();
    // Too small a move ends here with zero velocity and no flags, while m_IsGrounded keeps its
    // last value.
    if (glm::length(displacement) < m_MinMoveDistance) {
        m_Velocity = Vector3(0.f);
        m_Flags = CollisionNone;
        return m_Flags;
    }
    // Without a physics world to sweep in, the displacement is applied in full and nothing can
    // block it.
    if (!w || !inWorld()) {
        t->setPosition(start + displacement);
        m_Velocity = dt > 0.f ? displacement / dt : Vector3(0.f);
        m_Flags = CollisionNone;
        m_IsGrounded = false;
        return m_Flags;
    }
    w->Flush();
    if (!m_Object)
        return CollisionNone;
    // The position differs from the one the last Move left, so something else moved the object and
    // it may now overlap.
    if (start != m_SyncedPosition)
        m_NeedRecover = true;
    Vector3 feet = start;
    Depenetrate(feet);

    const Vector3 horizontal(displacement.x, 0.f, displacement.z);
    // Stepping needs ground underfoot and a sideways move, and is left out while rising so a jump
    // does not gain the step height.
    const bool step = m_StepOffset > 0.f && m_IsGrounded && displacement.y <= 0.f && glm::dot(horizontal, horizontal) > Tiny * Tiny;
    Pass pass;
    RunPass(feet, horizontal, displacement.y, step, pass);
    // The raised pass found no ground to stand on, so its result is dropped and the move is redone
    // from the same start without the step.
    if (step && !pass.landed) {
        Pass flat;
        RunPass(feet, horizontal, displacement.y, false, flat);
        pass = std::move(flat);
    } else if (step && (pass.flags & CollisionSides)) {
        // Raised by the step offset the capsule can catch on a low lintel that the unraised one
        // passes under (a doorway barely taller than the player): take the pass that got farther.
        Pass flat;
        RunPass(feet, horizontal, displacement.y, false, flat);
        // Progress is measured along the requested direction, so sliding sideways does not count
        // as getting farther.
        auto along = [&](const Pass& p) { return glm::dot(Vector3(p.feet.x - feet.x, 0.f, p.feet.z - feet.z), horizontal); };
        if (flat.landed && along(flat) > along(pass) + Tiny)
            pass = std::move(flat);
    }
    if (pass.overlapped)
        m_NeedRecover = true;

    t->setPosition(pass.feet);
    // Read back from the transform because setting a position can round it; comparing with
    // pass.feet next time could signal a move that did not happen.
    m_SyncedPosition = t->position();
    m_SyncedRotation = t->rotation();
    PlaceObject(m_SyncedPosition);
    m_Flags = pass.flags;
    m_IsGrounded = (pass.flags & CollisionBelow) != 0;
    // Uses the distance really covered: 0.1 m asked for in 0.02 s but stopped after 0.04 m gives 2
    // m/s.
    m_Velocity = dt > 0.f ? (m_SyncedPosition - start) / dt : Vector3(0.f);

    // Call-backs come last, so they see the final position, flags and velocity. They run over a
    // copy of the component list, since one may add or remove components.
    if (!pass.hits.empty()) {
        static SnapshotBuffers<Ref<Component>> snapshots; // a call-back may move another controller
        SnapshotBuffers<Ref<Component>>::Lease comps(snapshots);
        for (const auto& c : gameObject()->components())
            comps.items().emplace_back(c.get());
        for (const ControllerColliderHit& h : pass.hits)
            for (size_t i = 0; i < comps.size(); ++i)
                if (Component* c = comps[i].get(); c && c->enabled() && !c->IsDestroyRequested())
                    c->OnControllerColliderHit(h);
    }
    return m_Flags;
}

} // namespace Platform
