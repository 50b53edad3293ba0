/*
 * Mirrors the scene's colliders and rigid bodies in the library's world and turns its contacts
 * into trigger and collision call-backs. Registering a component just marks it dirty; Flush builds
 * colliders before bodies, because a collider's rebuild decides which body's compound it joins. A
 * fixed step pushes transforms in, caps speeds, stops small fast bodies short of solids,
 * simulates, writes poses back and then compares touching pairs with the previous step's. The
 * order in which objects enter the library's world affects results, so lists follow registration
 * order or sorted keys. Replaced shapes are kept until no compound can still point at them.
 */
#include "platform/physics/PhysicsWorldInternal.h"

#include "platform/core/Log.h"
#include "platform/core/SnapshotBuffers.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MovingObjectsWorldInternal.h"
#include "platform/physics/PhysicsConvertInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace Platform {

namespace {
// Bullet user index of a world object: what its user pointer is.
constexpr int KindCollider = 1;
// The index and the user pointer must be set together: ColliderOf and BodyOf cast the pointer by
// this number alone.
constexpr int KindBody = 2;
// Manifold points closer than this count as touching (solid pairs; triggers need overlap).
constexpr float TouchDistance = 0.01f;

// The broadphase asks this when two boxes begin to overlap and then keeps the pair. A later change
// of layer or ignored pair therefore takes effect once the proxy is refreshed.
struct PairFilter final : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        return world->ObjectsMayPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

bool IsController(const Collider* c) { return c->isCharacterController(); }

// Puts the lower id first, so ids 9 and 4 give {4, 9} in either order. Pair lists and ignoredPairs
// depend on this form for lookups and sorting.
PhysicsWorld::PairKey KeyOf(const Collider* a, const Collider* b)
{
    uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    return x < y ? PhysicsWorld::PairKey{x, y} : PhysicsWorld::PairKey{y, x};
}

// The position limit is squared: 1e-10 stands for 0.00001 m, so a shift of 0.00002 m (4e-10)
// counts as a move. The absolute value of the dot product is taken because q and -q are the same
// rotation.
bool PoseMoved(const Vector3& p0, const Quaternion& q0, const Vector3& p1, const Quaternion& q1)
{
    const Vector3 d = p0 - p1;
    return glm::dot(d, d) > 1e-10f || std::fabs(glm::dot(q0, q1)) < 1.f - 1e-7f;
}
} // namespace

PhysicsWorld::PhysicsWorld()
{
    for (auto& m : layerMasks)
        m = AllLayers;
    m_Config = std::make_unique<btDefaultCollisionConfiguration>();
    m_Dispatcher = std::make_unique<btCollisionDispatcher>(m_Config.get());
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The library's world keeps plain pointers to these four parts, so they have to be created
    // first and outlive it.
    m_World = std::make_unique<MovingObjectsWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(), m_Config.get());
    m_World->setGravity(btVector3(0.f, -9.81f, 0.f));
    // With this off, the library skips inactive objects when it refreshes bounding boxes. Code
    // that moves a sleeping object must update its box itself, as SyncCollider and SyncBody do.
    m_World->setForceUpdateAllAabbs(false);
    auto filter = std::make_unique<PairFilter>();
    filter->world = this;
    m_Filter = std::move(filter);
    m_World->getPairCache()->setOverlapFilterCallback(m_Filter.get());
}

PhysicsWorld::~PhysicsWorld()
{
    // Bodies go first, so the compounds are gone before the collider loop. With m_Registered
    // cleared, the MarkDirty that Detach makes for a collider's body returns at once instead of
    // queuing it.
    for (Rigidbody* b : m_Bodies) {
        DestroyBody(b);
        b->m_Registered = false;
        b->m_Dirty = false;
    }
    for (Collider* c : m_Colliders) {
        Detach(c);
        c->m_Registered = false;
        c->m_Dirty = false;
        c->transform()->RemoveWatcher(c);
    }
    m_RetiredShapes.clear();
}

// Registration ----------------------------------------------------------------------------------
void PhysicsWorld::Register(Collider* c)
{
    if (c->m_Registered)
        return;
    c->m_Registered = true;
    // m_SyncOrder grows with every registration and gives a lasting order, while m_WorldIndex is
    // just the current slot in m_Colliders and changes when another collider is swapped out.
    c->m_SyncOrder = m_NextSyncOrder++;
    c->m_WorldIndex = m_Colliders.size();
    m_Colliders.push_back(c);
    c->transform()->AddWatcher(c);
    MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider* c)
{
    if (!c->m_Registered)
        return;
    // Must come before Detach: the exit records read this collider's body for the rigid body,
    // transform and velocity. Call-backs run inside this call.
    DeliverPairExitsFor(c);
    // Noted before Detach clears m_Body. It stays null for a collider with an object of its own,
    // whose removal leaves the body's compound unchanged.
    Rigidbody* body = c->m_Object ? nullptr : c->m_Body;
    Detach(c);
    c->m_Registered = false;
    c->transform()->RemoveWatcher(c);
    // Swapped out in O(1): unloading a scene of n colliders stays linear. The list's order is
    // only read where a body leaves (Unregister(Rigidbody)), which sorts by m_SyncOrder.
    Collider* last = m_Colliders.back();
    // If c is itself the last entry, it is written over itself with the same index and then
    // popped, so that case needs no test.
    m_Colliders[c->m_WorldIndex] = last;
    last->m_WorldIndex = c->m_WorldIndex;
    m_Colliders.pop_back();
    // Only a dirty collider is on the dirty list (MarkDirty and Flush keep flag and list together).
    if (c->m_Dirty)
        m_DirtyColliders.erase(std::remove(m_DirtyColliders.begin(), m_DirtyColliders.end(), c), m_DirtyColliders.end());
    c->m_Dirty = false;
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();)
        it = (it->first == c->GetInstanceID() || it->second == c->GetInstanceID()) ? ignoredPairs.erase(it) : std::next(it);
    // The compound must not keep the shape this collider is about to free.
    if (body && body->m_Registered)
        Rebuild(body);
    // Handed over, not freed on the spot; the next Flush releases it, even when nothing is dirty
    // by then.
    if (c->m_Shape)
        m_RetiredShapes.push_back(std::move(c->m_Shape));
}

void PhysicsWorld::Register(Rigidbody* b)
{
    if (b->m_Registered)
        return;
    b->m_Registered = true;
    m_Bodies.push_back(b);
    MarkDirty(b);
    // Colliders below this body may have been built with another body or none, so they choose
    // again at the next flush. One that sits under a nearer active body still goes to that one.
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>())
        if (c->m_Registered)
            MarkDirty(c);
}

void PhysicsWorld::Unregister(Rigidbody* b)
{
    if (!b->m_Registered)
        return;
    // Frees the compound, and with it the pointers to the members' shapes, before the members are
    // queued to be built anew.
    DestroyBody(b);
    b->m_Registered = false;
    b->m_Dirty = false;
    m_Bodies.erase(std::remove(m_Bodies.begin(), m_Bodies.end(), b), m_Bodies.end());
    m_DirtyBodies.erase(std::remove(m_DirtyBodies.begin(), m_DirtyBodies.end(), b), m_DirtyBodies.end());
    // Rebuilt in registration order (the order of the dirty list decides the order objects enter
    // the library's world, which results depend on).
    std::vector<Collider*> members;
    for (Collider* c : m_Colliders)
        if (c->m_Body == b)
            members.push_back(c);
    std::sort(members.begin(), members.end(), [](const Collider* x, const Collider* y) { return x->m_SyncOrder < y->m_SyncOrder; });
    for (Collider* c : members) {
        // Cleared before the rebuild, so that Detach does not later try to mark a body that has
        // left.
        c->m_Body = nullptr;
        c->m_ChildIndex = -1;
        MarkDirty(c);
    }
}

void PhysicsWorld::MarkDirty(Collider* c)
{
    // The flag keeps a component from being queued twice, and unregistered ones are not queued at
    // all. Flag and list must change together, because Unregister trusts the flag to tell whether
    // the list needs searching.
    if (!c->m_Registered || c->m_Dirty)
        return;
    c->m_Dirty = true;
    m_DirtyColliders.push_back(c);
}

void PhysicsWorld::MarkDirty(Rigidbody* b)
{
    if (!b->m_Registered || b->m_Dirty)
        return;
    b->m_Dirty = true;
    m_DirtyBodies.push_back(b);
}

void PhysicsWorld::Flush()
{
    if (m_DirtyColliders.empty() && m_DirtyBodies.empty()) {
        m_RetiredShapes.clear();
        return;
    }
    // The list is moved out so that marks made during the rebuilds land in a fresh one. The
    // explicit clear is needed because a moved-from vector has no guaranteed contents.
    auto colliders = std::move(m_DirtyColliders);
    m_DirtyColliders.clear();
    for (Collider* c : colliders) {
        c->m_Dirty = false;
        Rebuild(c);
    }
    // Taken after the collider loop, so bodies marked by Rebuild(Collider) or Detach are built in
    // this same flush.
    auto bodies = std::move(m_DirtyBodies);
    m_DirtyBodies.clear();
    for (Rigidbody* b : bodies) {
        b->m_Dirty = false;
        Rebuild(b);
    }
    // Must stay last: until the bodies are rebuilt, an old compound may still point at a shape
    // that was replaced above.
    m_RetiredShapes.clear();
}

// Building ---------------------------------------------------------------------------------------
namespace {
// The search starts at the collider's own object and climbs, so a body there wins over one on a
// parent. Inactive or disabled bodies are passed over and the climb goes on.
Rigidbody* NearestBody(const Collider* c)
{
    for (GameObject* go = c->gameObject(); go; go = go->ParentObject())
        if (auto* b = go->GetComponent<Rigidbody>(); b && b->isActiveAndEnabled())
            return b;
    return nullptr;
}
Vector3 AbsScale(const Transform* t)
{
    return glm::abs(t->lossyScale());
}
} // namespace

btTransform ColliderWorldPose(const Collider* c)
{
    const Transform* t = c->transform();
    const Vector3 pos = t->position();
    // A controller's capsule stays upright whatever its transform's rotation, and the absolute
    // scale keeps a mirrored transform from flipping the centre offset.
    if (IsController(c))
        return btTransform(btQuaternion::getIdentity(), ToBt(pos + c->center() * AbsScale(t)));
    const Quaternion rot = t->rotation();
    // The centre is scaled first and rotated second. At position (1,0,0), with centre (0,1,0),
    // scale 2 and a quarter turn about z, the offset (0,2,0) becomes (-2,0,0) and the pose lands
    // at (-1,0,0).
    return btTransform(ToBt(rot), ToBt(pos + rot * (c->center() * t->lossyScale())));
}

// Takes the collider out of the library's world. One with its own object is removed at once; a
// compound member just marks its body dirty, and the child shape stays in the compound until that
// body is rebuilt.
void PhysicsWorld::Detach(Collider* c)
{
    if (c->m_Object) {
        // The world holds a plain pointer to the object, so removal has to come before the object
        // is freed.
        m_World->removeCollisionObject(c->m_Object.get());
        c->m_Object.reset();
    } else if (c->m_Body) {
        MarkDirty(c->m_Body);
    }
    c->m_Body = nullptr;
    c->m_ChildIndex = -1;
}

void PhysicsWorld::Rebuild(Collider* c)
{
    Detach(c);
    if (!c->m_Registered)
        return;
    Rigidbody* rb = NearestBody(c);
    // An active body may not have joined the world yet. The collider is then built as if it had
    // none; Register(Rigidbody) marks it dirty again when the body arrives.
    if (rb && !rb->m_Registered)
        rb = nullptr;
    c->m_Layer = c->gameObject()->layer();
    c->m_ShapeScale = AbsScale(c->transform());
    // The old shape may still be a child of the body's compound, so it is retired instead of
    // freed.
    if (c->m_Shape)
        m_RetiredShapes.push_back(std::move(c->m_Shape));
    c->m_Shape = c->CreateShape(c->m_ShapeScale);
    c->m_Body = rb;
    const bool controller = IsController(c);
    // Plain solid colliders become children of the body's compound. A trigger, a mesh or a
    // controller gets its own object even when it belongs to a body, and follows its transform
    // through SyncCollider.
    if (rb && !c->m_IsTrigger && !c->IsMesh() && !controller) {
        MarkDirty(rb); // joins the body's compound
        return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c->m_Shape.get());
    obj->setUserPointer(c);
    obj->setUserIndex(KindCollider);
    const btTransform pose = ColliderWorldPose(c);
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    int flags = 0;
    // The library still finds contacts for such an object but applies no push, which is what
    // trigger events need.
    if (c->m_IsTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rb || controller) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // The library skips a pair when both objects are inactive, so an object that follows a
        // body or controller is kept awake to go on reporting contact with a sleeping partner.
        obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Has to be set before the object is added: a static object that is asleep on entry is one
        // that MovingObjectsWorld leaves out of its per-step loops.
        obj->setActivationState(ISLAND_SLEEPING);
    }
    obj->setCollisionFlags(flags);
    // The new object enters the broadphase with the library's own box, so the widened box of the
    // old one no longer applies.
    c->m_AgentBoxHeld = false;
    // The pose just built counts as synced, so the next SyncCollider does not take it for a move.
    c->m_SyncedVersion = c->transform()->worldVersion();
    c->m_SyncedPosition = c->transform()->position();
    c->m_SyncedRotation = c->transform()->rotation();
    m_World->addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c->m_Object = std::move(obj);
}

void PhysicsWorld::DestroyBody(Rigidbody* b)
{
    if (b->m_Body) {
        // Saved so that Rebuild can put the velocities back; otherwise a dynamic body would stop
        // dead whenever a collider joined or left its compound.
        b->m_PendingVelocity = FromBt(b->m_Body->getLinearVelocity());
        b->m_PendingAngular = FromBt(b->m_Body->getAngularVelocity());
        m_World->removeRigidBody(b->m_Body.get());
        b->m_Body.reset();
    }
    b->m_Compound.reset();
    for (Collider* c : b->m_Children)
        c->m_ChildIndex = -1;
    b->m_Children.clear();
}

void PhysicsWorld::Rebuild(Rigidbody* b)
{
    DestroyBody(b);
    if (!b->m_Registered)
        return;
    Transform* t = b->transform();
    const btTransform bodyPose(ToBt(t->rotation()), ToBt(t->position()));
    const btTransform inv = bodyPose.inverse();
    b->m_Compound = std::make_unique<btCompoundShape>(true);
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>()) {
        // Takes in just those colliders that chose this body and have no object of their own.
        // Colliders of a nested body, triggers and meshes also turn up in the hierarchy search and
        // are skipped here.
        if (!c->m_Registered || c->m_Body != b || c->m_Object || !c->m_Shape)
            continue;
        // Child n of the compound must be m_Children[n], because ColliderOf turns the library's
        // child index into a collider through this list. The two appends below have to stay
        // paired.
        c->m_ChildIndex = static_cast<int>(b->m_Children.size());
        b->m_Children.push_back(c);
        // The inverse body pose turns a world pose into one relative to the body. For an unrotated
        // body at (5,0,0), a collider at (5,1,0) becomes a child at (0,1,0).
        b->m_Compound->addChildShape(inv * ColliderWorldPose(c), c->m_Shape.get());
    }
    btVector3 inertia(0, 0, 0);
    // The library treats zero mass as immovable, which suits a kinematic body: its transform
    // drives it.
    const float mass = b->m_IsKinematic ? 0.f : b->m_Mass;
    if (mass > 0.f) {
        // An empty compound has no extent to work out inertia from, so a small value is made up: a
        // mass of 10 gives 1 about each axis. With zero inertia the body could not be turned by
        // torque.
        if (b->m_Children.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            b->m_Compound->calculateLocalInertia(mass, inertia);
    }
    // No motion state is given; SyncBody and WriteBack carry poses between the transform and the
    // body instead.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b->m_Compound.get(), inertia);
    info.m_friction = 0.6f;
    b->m_Body = std::make_unique<btRigidBody>(info);
    b->m_Body->setWorldTransform(bodyPose);
    b->m_Body->setInterpolationWorldTransform(bodyPose);
    b->m_Body->setUserPointer(b);
    b->m_Body->setUserIndex(KindBody);
    // Set before the body is added, because the library reads the flags then, for instance to
    // decide whether the body receives gravity.
    if (b->m_IsKinematic)
        b->m_Body->setCollisionFlags(b->m_Body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    m_World->addRigidBody(b->m_Body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->ApplyProperties();
    ApplyContinuousCollision(b);
    if (!b->m_IsKinematic) {
        b->m_Body->setLinearVelocity(ToBt(b->m_PendingVelocity));
        b->m_Body->setAngularVelocity(ToBt(b->m_PendingAngular));
    }
    // Records the pose the body was built with, so the next SyncBody does not see it as moved by
    // someone else.
    b->m_WrittenPosition = t->position();
    b->m_WrittenRotation = t->rotation();
}

// Filtering --------------------------------------------------------------------------------------
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex)
{
    if (!o)
        return nullptr;
    if (o->getUserIndex() == KindCollider)
        return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == KindBody) {
        auto* b = static_cast<Rigidbody*>(o->getUserPointer());
        if (b->m_Children.empty())
            return nullptr;
        // An index outside the list, such as the -1 given when no child is known, falls back on
        // the first child. The answer is then right about the body but not necessarily about the
        // collider.
        if (childIndex < 0 || childIndex >= static_cast<int>(b->m_Children.size()))
            childIndex = 0;
        return b->m_Children[childIndex];
    }
    return nullptr;
}

// Also answers for a standalone object, such as a trigger attached to a body. Callers that need to
// know whether they hold the compound itself must check the user index.
Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o)
{
    if (o && o->getUserIndex() == KindBody)
        return static_cast<Rigidbody*>(o->getUserPointer());
    if (o && o->getUserIndex() == KindCollider)
        return static_cast<Collider*>(o->getUserPointer())->m_Body;
    return nullptr;
}

// Reads one direction of the layer matrix, so the matrix has to be kept symmetric. Collider layers
// come from m_Layer, the copy taken at the last rebuild or sync, not from the game object.
bool PhysicsWorld::PairAllowed(const Collider* a, const Collider* b) const
{
    if (a == b)
        return false;
    if (!(layerMasks[a->m_Layer & 31] & (1u << (b->m_Layer & 31))))
        return false;
    if (!ignoredPairs.empty() && ignoredPairs.count(KeyOf(a, b)))
        return false;
    return true;
}

// Sorts each object into a kind, refuses pairs that need no contacts, and then asks PairAllowed
// about the colliders behind them. It runs when the broadphase forms a pair, not on every step.
bool PhysicsWorld::ObjectsMayPair(const btCollisionObject* a, const btCollisionObject* b) const
{
    struct Side {
        bool moving = false, controller = false, dynamicBody = false, trigger = false;
        const Collider* single = nullptr;
        const Rigidbody* body = nullptr;
    };
    auto describe = [](const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == KindBody) {
            s.body = static_cast<const Rigidbody*>(o->getUserPointer());
            s.moving = true;
            s.dynamicBody = !s.body->isKinematic();
        } else if (o->getUserIndex() == KindCollider) {
            s.single = static_cast<const Collider*>(o->getUserPointer());
            s.controller = IsController(s.single);
            s.moving = s.controller || s.single->m_Body;
            s.trigger = s.single->isTrigger();
        }
        return s;
    };
    const Side sa = describe(a), sb = describe(b);
    // Two standalone colliders without a body or controller cannot move towards each other by
    // simulation, so no contacts are worked out for them.
    if (!sa.moving && !sb.moving)
        return false;
    // A controller pairs with triggers and dynamic bodies alone. Against a static wall or another
    // controller, the step creates no contacts.
    if (sa.controller && !(sb.trigger || sb.dynamicBody))
        return false;
    if (sb.controller && !(sa.trigger || sa.dynamicBody))
        return false;
    // The colliders a side stands for: its own, or its body's compound children (no copies: this
    // runs inside the broadphase).
    auto colliders = [](const Side& s) -> std::pair<const Collider* const*, const Collider* const*> {
        if (s.single)
            return {&s.single, &s.single + 1};
        if (s.body && !s.body->m_Children.empty())
            return {s.body->m_Children.data(), s.body->m_Children.data() + s.body->m_Children.size()};
        return {nullptr, nullptr};
    };
    // For a standalone collider the range points at the `single` field inside sa or sb, so both
    // must stay alive until the loops end.
    const auto [a0, a1] = colliders(sa);
    const auto [b0, b1] = colliders(sb);
    // One allowed combination is enough to keep the pair, since a compound is a single object to
    // the broadphase. A body without children has an empty range and so pairs with nothing.
    for (auto x = a0; x != a1; ++x)
        for (auto y = b0; y != b1; ++y)
            if (PairAllowed(*x, *y))
                return true;
    return false;
}

void PhysicsWorld::RefreshFilters()
{
    auto& objects = m_World->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        m_World->refreshBroadphaseProxy(objects[i]);
}

// Stepping ---------------------------------------------------------------------------------------
void PhysicsWorld::SyncCollider(Collider* c)
{
    btCollisionObject* obj = c->m_Object.get();
    Transform* t = c->transform();
    // Checked before the object test below, because a compound member has no object but its layer
    // still counts. The stored layer is updated first, since the refresh calls the pair filter,
    // which reads it.
    if (c->gameObject()->layer() != c->m_Layer) {
        c->m_Layer = c->gameObject()->layer();
        if (obj)
            m_World->refreshBroadphaseProxy(obj);
        else if (c->m_Body && c->m_Body->m_Body)
            m_World->refreshBroadphaseProxy(c->m_Body->m_Body.get());
    }
    if (!obj || t->worldVersion() == c->m_SyncedVersion)
        return;
    // The version can rise although the world pose ends up the same, so it serves as a quick first
    // test and the poses are compared afterwards.
    c->m_SyncedVersion = t->worldVersion();
    const Vector3 pos = t->position();
    const Quaternion rot = t->rotation();
    if (pos == c->m_SyncedPosition && rot == c->m_SyncedRotation)
        return;
    if (AbsScale(t) != c->m_ShapeScale) {
        Rebuild(c);
        return;
    }
    c->m_SyncedPosition = pos;
    c->m_SyncedRotation = rot;
    obj->setWorldTransform(ColliderWorldPose(c));
    if (c->isMovingAgent())
        UpdateAgentBox(c, obj);
    else
        m_World->updateSingleAabb(obj);
    if (c->isCharacterController())
        static_cast<CharacterController*>(c)->m_NeedRecover = true;
}

// Gives a moving agent a box wider than it needs, so that small moves leave the broadphase alone.
// The margin trades fewer updates for some extra candidate pairs.
void PhysicsWorld::UpdateAgentBox(Collider* c, btCollisionObject* obj)
{
    // The box the engine's own update would give (the shape's box plus the contact threshold).
    btVector3 lo, hi;
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const Vector3 tightMin = FromBt(lo - threshold), tightMax = FromBt(hi + threshold);
    // Both corners must still fit. If the stored box reaches x = 1.0, a tight box ending at 0.9
    // needs no update, while one ending at 1.05 gets a new box around the present pose.
    if (c->m_AgentBoxHeld && glm::all(glm::greaterThanEqual(tightMin, c->m_AgentBoxMin)) &&
        glm::all(glm::lessThanEqual(tightMax, c->m_AgentBoxMax)))
        return; // still inside the box the broadphase holds: nothing it reports can change
    c->m_AgentBoxMin = tightMin - Vector3(AgentBoxMargin);
    c->m_AgentBoxMax = tightMax + Vector3(AgentBoxMargin);
    c->m_AgentBoxHeld = true;
    m_World->getBroadphase()->setAabb(obj->getBroadphaseHandle(), ToBt(c->m_AgentBoxMin), ToBt(c->m_AgentBoxMax),
                                      m_World->getDispatcher());
}

// A kinematic body takes its transform's pose each time. A dynamic one does so only when its
// transform differs from what physics last wrote; otherwise this would keep overwriting the
// simulation's own result.
void PhysicsWorld::SyncBody(Rigidbody* b)
{
    btRigidBody* body = b->m_Body.get();
    if (!body)
        return;
    Transform* t = b->transform();
    const Vector3 pos = t->position();
    const Quaternion rot = t->rotation();
    const btTransform pose(ToBt(rot), ToBt(pos));
    if (b->m_IsKinematic) {
        // Bullet derives the kinematic velocity from the previous pose when the step begins.
        body->setWorldTransform(pose);
        m_World->updateSingleAabb(body);
    } else if (PoseMoved(pos, rot, b->m_WrittenPosition, b->m_WrittenRotation)) {
        body->setWorldTransform(pose);
        // The interpolation pose is set as well, so the jump is not left standing as a difference
        // between the two. Waking the body matters because WriteBack passes over inactive ones.
        body->setInterpolationWorldTransform(pose);
        body->activate(true);
        m_World->updateSingleAabb(body);
        b->m_WrittenPosition = pos;
        b->m_WrittenRotation = rot;
    }
}

void PhysicsWorld::SyncTransforms()
{
    Flush();
    // Only the colliders whose transform changed (pose or layer) since the last sync; a collider
    // left out would have found its version and layer unchanged. Registration order, as always.
    Transform::TakeChanged(m_Changed);
    m_ToSync.clear();
    for (Transform* t : m_Changed)
        for (Component* w : t->watchers())
            m_ToSync.push_back(static_cast<Collider*>(w)); // the physics world is a transform's one kind of watcher
    std::sort(m_ToSync.begin(), m_ToSync.end(), [](const Collider* a, const Collider* b) { return a->m_SyncOrder < b->m_SyncOrder; });
    for (Collider* c : m_ToSync)
        SyncCollider(c);
    for (Rigidbody* b : m_Bodies)
        SyncBody(b);
    // Frees shapes retired by a rebuild during the sync and builds a body such a rebuild may have
    // marked, so the step starts with nothing pending.
    Flush();
}

void PhysicsWorld::WriteBack()
{
    for (Rigidbody* b : m_Bodies) {
        btRigidBody* body = b->m_Body.get();
        // A sleeping body has not moved, so writing its pose would just mark its transform as
        // changed. Kinematic bodies are driven the other way, from transform to library.
        if (!body || b->m_IsKinematic || !body->isActive())
            continue;
        const btTransform& tr = body->getWorldTransform();
        Transform* t = b->transform();
        t->setPosition(FromBt(tr.getOrigin()));
        t->setRotation(FromBt(tr.getRotation()));
        // Read back from the transform rather than copied from the library: storing a pose under a
        // parent can round it, and SyncBody would take the difference for a move by someone else.
        b->m_WrittenPosition = t->position();
        b->m_WrittenRotation = t->rotation();
    }
}

// Chooses the sphere that SweepFastBodies sends ahead of a small body. A radius of 0 turns the
// sweep off, which is the result for kinematic, childless and larger bodies.
void PhysicsWorld::ApplyContinuousCollision(Rigidbody* b)
{
    b->m_SweepRadius = 0.f;
    if (!b->m_Body || b->m_IsKinematic || b->m_Children.empty())
        return;
    btVector3 lo, hi;
    b->m_Compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    const float thinnest = std::min({extent.x(), extent.y(), extent.z()});
    // The thinnest side decides, since that is the one that slips through a wall. If it is below
    // the limit, 0.05 m gives a radius of 0.02; at 0.004 m the product 0.0016 is raised to 0.002.
    if (thinnest < Rigidbody::ContinuousCollisionSize)
        b->m_SweepRadius = std::max(0.4f * thinnest, 0.002f); // inside the shape: resting contacts stay as they are
}

namespace {
// The first static or kinematic solid on a swept path; dynamic bodies, triggers and the body
// itself are passed through.
struct SolidSweep : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    SolidSweep(const btVector3& from, const btVector3& to, const btCollisionObject* me)
        : ClosestConvexResultCallback(from, to), self(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Objects without contact response are triggers here, and being stopped by one would be
        // wrong. Dynamic solids are left to the step's own contacts.
        if (other == self || !other->hasContactResponse() || !other->isStaticOrKinematicObject())
            return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
};
} // namespace

void PhysicsWorld::SweepFastBodies(float dt)
{
    // The engine's own swept collision skips compound shapes, and every body here is one: a
    // small body that would cross a solid within this step is moved up to it instead, so the
    // step's contacts stop it.
    for (Rigidbody* b : m_Bodies) {
        btRigidBody* body = b->m_Body.get();
        if (!body || b->m_IsKinematic || b->m_SweepRadius <= 0.f || !body->isActive())
            continue;
        const btVector3 motion = body->getLinearVelocity() * dt;

        // A body that moves no further than the sphere's radius in this step is left to the
        // ordinary contacts, which saves a sweep for slow bodies.
        if (motion.length() <= b->m_SweepRadius)
            continue;
        const btTransform from = body->getWorldTransform();
        btTransform to = from;
        to.setOrigin(from.getOrigin() + motion);
        btSphereShape sphere(b->m_SweepRadius);
        SolidSweep sweep(from.getOrigin(), to.getOrigin(), body);
        m_World->convexSweepTest(&sphere, from, to, sweep);
        if (!sweep.hasHit())
            continue;
        // Up to the solid (1 mm short), with the speed into it taken away: the step then slides
        // or rests it there instead of carrying it through.
        const float length = motion.length();
        // With a motion of 0.5 m and a hit at fraction 0.4, travel is 0.2 - 0.001 = 0.199 m.
        // Closer than 1 mm the result would be negative and is held at 0, so the body is not
        // pushed backwards.
        const float travel = std::max(0.f, sweep.m_closestHitFraction * length - 0.001f);
        btTransform at = from;
        at.setOrigin(from.getOrigin() + motion * (travel / length));
        body->setWorldTransform(at);
        body->setInterpolationWorldTransform(at);
        const btVector3 n = sweep.m_hitNormalWorld.normalized();
        const btVector3 v = body->getLinearVelocity();
        // The normal points away from the solid, so a negative value means moving into it. Falling
        // at (3,-30,0) onto a normal of (0,1,0) gives -30, and the velocity left is (3,0,0).
        const btScalar into = v.dot(n);
        if (into < 0.f)
            body->setLinearVelocity(v - n * into);
    }
}

// Scales a velocity down without turning it: (6,8,0) has length 10, so a limit of 5 halves it to
// (3,4,0). A limit of 0 or less means no cap.
void PhysicsWorld::CapVelocities()
{
    for (Rigidbody* b : m_Bodies) {
        btRigidBody* body = b->m_Body.get();
        if (!body || b->m_IsKinematic)
            continue;
        const btVector3 v = body->getLinearVelocity();
        const float maxV = b->m_MaxLinearVelocity;
        if (maxV > 0.f && v.length2() > maxV * maxV)
            body->setLinearVelocity(v * (maxV / v.length()));
        const btVector3 w = body->getAngularVelocity();
        const float maxW = b->m_MaxAngularVelocity;
        if (maxW > 0.f && w.length2() > maxW * maxW)
            body->setAngularVelocity(w * (maxW / w.length()));
    }
}

// The order matters: speeds are capped before the sweep, so it looks ahead along the capped
// motion, and poses are written back before call-backs run, so those see where the step left
// things.
void PhysicsWorld::OnFixedStep(float dt)
{
    SyncTransforms();
    CapVelocities();
    SweepFastBodies(dt);
    // Copied now because the solver changes velocities during the step, and collision events
    // report the speed from before the contact was resolved.
    for (Rigidbody* b : m_Bodies)
        b->m_PreStepVelocity = b->m_Body ? FromBt(b->m_Body->getLinearVelocity()) : Vector3(0.f);
    // Zero substeps makes the library take a single step of exactly dt, with no time carried over
    // between calls.
    m_World->stepSimulation(dt, 0, dt);
    WriteBack();
    CollectContacts();
}

// Contacts ---------------------------------------------------------------------------------------
void PhysicsWorld::MakeCollision(Collision& col, Collider* self, Collider* other, const btPersistentManifold* m,
                                 bool selfIsBody0, bool withContacts) const
{
    // The record may be the shared m_Collision, so contacts left by the previous event have to go.
    col.contacts.clear();
    col.collider = other;
    col.rigidbody = other->m_Body;
    col.transform = other->m_Body ? other->m_Body->transform() : other->transform();
    // A collider without a body counts as standing still, so hitting a wall at (0,0,4) gives the
    // wall's side (0,0,4) and the body's side (0,0,-4).
    auto vel = [](const Collider* c) { return c->m_Body ? c->m_Body->m_PreStepVelocity : Vector3(0.f); };
    col.relativeVelocity = vel(other) - vel(self);
    if (withContacts && m) {
        for (int i = 0; i < m->getNumContacts(); ++i) {
            const btManifoldPoint& p = m->getContactPoint(i);
            if (p.getDistance() > TouchDistance)
                continue;
            ContactPoint cp;
            // The point lies on the other collider's surface: for body 0 that is the library's
            // point on B, otherwise the one on A.
            cp.point = FromBt(selfIsBody0 ? p.getPositionWorldOnB() : p.getPositionWorldOnA());
            // The library's normal points from B towards A. Seen from B it is negated, so each
            // side gets a normal that points towards itself.
            cp.normal = FromBt(selfIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
            cp.separation = p.getDistance();
            cp.thisCollider = self;
            cp.otherCollider = other;
            col.contacts.push_back(cp);
        }
    }
}

namespace {
enum EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
}

// Sends one event to the collider's own game object and, if different, to its body's object. `col`
// must be set for the two collision kinds; trigger kinds do not read it.
void PhysicsWorld::Deliver(int kind, Collider* self, Collider* other, const Collision* col)
{
    GameObject* targets[2] = {self->gameObject(), nullptr};
    if (self->m_Body && self->m_Body->gameObject() != targets[0])
        targets[1] = self->m_Body->gameObject();
    for (GameObject* go : targets) {
        // Tested per target, because call-backs on the first object may destroy or deactivate the
        // second.
        if (!go || !IsAlive(go) || !go->activeInHierarchy())
            continue;
        // Call-backs may add or remove components, or switch colliders off (a nested delivery).
        SnapshotBuffers<Ref<Component>>::Lease comps(PhysicsState::Current().contactTargets);
        for (const auto& c : go->components())
            comps.items().emplace_back(c.get());
        for (size_t i = 0; i < comps.size(); ++i) {
            // The snapshot holds references, so a component destroyed by an earlier call-back
            // reads as null here. The other tests are repeated per component because a call-back
            // may have disabled it or its object.
            Component* c = comps[i].get();
            if (!c || c->IsDestroyRequested() || !c->enabled() || !go->activeInHierarchy())
                continue;
            switch (kind) {
            case TriggerEnter: c->OnTriggerEnter(other); break;
            case TriggerStay: c->OnTriggerStay(other); break;
            case TriggerExit: c->OnTriggerExit(other); break;
            case CollisionEnter: c->OnCollisionEnter(*col); break;
            case CollisionExit: c->OnCollisionExit(*col); break;
            default: break;
            }
        }
    }
}

// A binary search, which relies on m_Pairs being sorted by key.
bool PhysicsWorld::Touching(const PairKey& key) const
{
    auto it = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key, [](const Pair& p, const PairKey& k) { return p.key < k; });
    return it != m_Pairs.end() && it->key == key;
}

// Compares this step's touching pairs with the last step's to tell enters, stays and exits apart.
// The pair list is brought up to date before a call-back runs, so call-backs that end pairs work
// on the new list.
void PhysicsWorld::CollectContacts()
{
    // Every touching pair once, by key; of a pair in several manifolds the first one counts.
    m_Found.clear();
    const int n = m_Dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = m_Dispatcher->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Resolved per contact point, not per manifold, since one manifold between compounds
            // can hold points of different children.
            Collider* c0 = ColliderOf(m->getBody0(), p.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || !c0->m_Registered || !c1->m_Registered)
                continue;
            const bool trigger = c0->m_IsTrigger || c1->m_IsTrigger;
            // At a gap of 0.005 m two solids count as touching, but a trigger does not fire until
            // the distance is 0 or less.
            if (p.getDistance() > (trigger ? 0.f : TouchDistance))
                continue;
            const bool c0Low = c0->GetInstanceID() < c1->GetInstanceID();
            FoundPair f;
            f.key = KeyOf(c0, c1);
            // std::sort does not keep the order of equal keys, so this number puts the first one
            // found in front, and the unique call below keeps that one.
            f.order = static_cast<uint32_t>(m_Found.size());
            f.state = {c0Low ? c0 : c1, c0Low ? c1 : c0, trigger};
            f.manifold = m;
            // State `a` is the collider with the lower id, while c0 came from the manifold's body
            // 0. They are the same collider exactly when c0 has the lower id, and MakeCollision
            // needs to know which side it describes.
            f.aIsBody0 = c0Low;
            m_Found.push_back(f);
        }
    }
    std::sort(m_Found.begin(), m_Found.end(),
              [](const FoundPair& x, const FoundPair& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    m_Found.erase(std::unique(m_Found.begin(), m_Found.end(), [](const FoundPair& x, const FoundPair& y) { return x.key == y.key; }),
                  m_Found.end());

    // Exits first (in key order), then enters and stays (in key order); both lists are sorted.
    m_Events.clear();
    {
        auto f = m_Found.begin();
        // Walks two sorted lists side by side. With old keys {1,2} and {1,5} and new keys {1,5}
        // and {3,4}, this loop records an exit for {1,2} and the next one an enter for {3,4};
        // {1,5} gets at most a stay.
        for (const Pair& old : m_Pairs) {
            while (f != m_Found.end() && f->key < old.key)
                ++f;
            if (f == m_Found.end() || f->key != old.key)
                m_Events.push_back({old.state.trigger ? TriggerExit : CollisionExit, old.state.a, old.state.b, nullptr, true});
        }
    }
    {
        auto old = m_Pairs.begin();
        for (const FoundPair& f : m_Found) {
            while (old != m_Pairs.end() && old->key < f.key)
                ++old;
            if (old == m_Pairs.end() || old->key != f.key)
                m_Events.push_back({f.state.trigger ? TriggerEnter : CollisionEnter, f.state.a, f.state.b, f.manifold, f.aIsBody0});
            else if (f.state.trigger)
                m_Events.push_back({TriggerStay, f.state.a, f.state.b, nullptr, true});
        }
    }
    m_NextPairs.clear();
    for (const FoundPair& f : m_Found)
        m_NextPairs.push_back({f.key, f.state});
    // Swapping keeps both buffers' storage for the next step. It also has to happen before
    // delivery, because Touching checks new events against this list.
    m_Pairs.swap(m_NextPairs);

    // Indexed: a call-back never runs CollectContacts, but may end pairs (DeliverPairExitsFor).
    m_Delivering = true;
    for (size_t i = 0; i < m_Events.size(); ++i) {
        const PairEvent e = m_Events[i];
        const bool exit = e.kind == TriggerExit || e.kind == CollisionExit;
        // A partner switched off by an earlier call-back has already sent its exit.
        if (!exit && (!e.a->m_Registered || !e.b->m_Registered || !Touching(KeyOf(e.a, e.b))))
            continue;
        // Each event is told to both colliders, the lower id first. Registration is tested again
        // for the second side, since the first side's call-backs may have switched a collider off.
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.a : e.b;
            Collider* other = side == 0 ? e.b : e.a;
            if (!self->m_Registered || (!exit && !other->m_Registered))
                continue;
            if (e.kind == CollisionEnter || e.kind == CollisionExit) {
                const bool selfIsBody0 = side == 0 ? e.aIsBody0 : !e.aIsBody0;
                // Never nested: call-backs cannot run CollectContacts (exits they cause use their own).
                MakeCollision(m_Collision, self, other, e.manifold, selfIsBody0, e.kind == CollisionEnter);
                Deliver(e.kind, self, other, &m_Collision);
            } else {
                Deliver(e.kind, self, other, nullptr);
            }
        }
    }
    m_Delivering = false;
}

// Ends the pairs of a collider that is leaving the world and tells just the partners; c itself
// gets no exit call. With the pairs gone from m_Pairs, the next CollectContacts does not report
// the same exits again.
void PhysicsWorld::DeliverPairExitsFor(Collider* c)
{
    // Taken out of the list first; the exits are delivered after, so a call-back that ends
    // further pairs finds a consistent list. Swapped out, so a nested call has its own.
    std::vector<PairState> gone;
    gone.swap(m_Gone);
    gone.clear();
    // Erasing keeps the remaining pairs in order, which the binary search in Touching depends on.
    std::erase_if(m_Pairs, [&](const Pair& p) {
        if (p.state.a != c && p.state.b != c)
            return false;
        gone.push_back(p.state);
        return true;
    });
    for (const PairState& p : gone) {
        Collider* other = p.a == c ? p.b : p.a;
        // A call-back earlier in this loop may have unregistered this partner, which then gets no
        // event.
        if (!other->m_Registered)
            continue;
        if (p.trigger) {
            Deliver(TriggerExit, other, c, nullptr);
        } else {
            // A local record, because this can run from a call-back that is still reading
            // m_Collision.
            Collision col;
            MakeCollision(col, other, c, nullptr, true, false);
            Deliver(CollisionExit, other, c, &col);
        }
    }
    gone.clear();
    // Returns the larger of the two buffers to m_Gone, so a nested call that left a smaller one
    // behind does not cost the storage already gained.
    if (gone.capacity() >= m_Gone.capacity())
        m_Gone.swap(gone);
}

} // namespace Platform
