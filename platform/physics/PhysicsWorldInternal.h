#pragma once
// Engine side of the physics layer: owns the Bullet world, keeps colliders and bodies in it,
// synchronises transforms before each fixed step, steps, writes poses back and delivers trigger
// and collision call-backs once per pair per step. Internal to platform/physics.
#include "platform/core/RunState.h"
#include "platform/core/SnapshotBuffers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Platform {

class Collider;
class Rigidbody;
class CharacterController;
class Transform;

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    // The current World's installed physics world, or null.
    static PhysicsWorld* Get();

    btDiscreteDynamicsWorld* world() { return m_World.get(); }

    // Colliders and bodies register while enabled (called from their OnEnable/OnDisable).
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    void MarkDirty(Collider* c);
    void MarkDirty(Rigidbody* b);
    // Applies pending rebuilds (before queries and steps).
    void Flush();
    // Pushes transforms into the world (before each step).
    void SyncTransforms();
    // Re-tests the broadphase pairs of every object (after filter changes).
    void RefreshFilters();

    void OnFixedStep(float dt) override;

    // Which collider a Bullet object (and compound child index, −1 if none) stands for.
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    static Rigidbody* BodyOf(const btCollisionObject* o);
    // Layers, ignore pairs and enabled state (the solid-contact and trigger rules are separate).
    bool PairAllowed(const Collider* a, const Collider* b) const;
    bool ObjectsMayPair(const btCollisionObject* a, const btCollisionObject* b) const;

    using PairKey = std::pair<uint64_t, uint64_t>; // collider instance ids, lower first
    uint32_t layerMasks[32];
    std::set<std::pair<uint64_t, uint64_t>> ignoredPairs;
    bool queriesHitTriggers = true;

private:
    struct PairState {
        Collider* a = nullptr; // lower instance id
        Collider* b = nullptr;
        bool trigger = false;
    };
    void Rebuild(Collider* c);
    void Rebuild(Rigidbody* b);
    void Detach(Collider* c);
    void DestroyBody(Rigidbody* b);
    void SyncCollider(Collider* c);
    // A moving agent's standalone collider walks a few centimetres a frame: its broadphase box
    // is widened by this much (metres) and moved only when the collider leaves it. Queries and
    // contacts test the exact shape, so a wider box changes only which pairs are considered.
    static constexpr float AgentBoxMargin = 0.25f;
    void UpdateAgentBox(Collider* c, btCollisionObject* obj);
    void SyncBody(Rigidbody* b);
    void WriteBack();
    // Clamps every dynamic body to its Rigidbody's linear and angular speed limits (before each
    // step, so impulses given between steps are capped too).
    void CapVelocities();
    // Small bodies (thinnest extent below ContinuousCollisionSize) get a sweep radius: before each
    // step SweepFastBodies moves a fast one up to the solid it would cross, so it cannot pass
    // through a floor or wall within one step.
    static void ApplyContinuousCollision(Rigidbody* b);
    void SweepFastBodies(float dt);
    void CollectContacts();
    void DeliverPairExitsFor(Collider* c);
    void Deliver(int kind, Collider* self, Collider* other, const Collision* col);
    // Fills `col` (its contact list reused: cleared, then the touching points).
    void MakeCollision(Collision& col, Collider* self, Collider* other, const btPersistentManifold* m, bool selfIsBody0,
                       bool withContacts) const;

    std::unique_ptr<btDefaultCollisionConfiguration> m_Config;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;
    std::unique_ptr<btOverlapFilterCallback> m_Filter;

    std::vector<Collider*> m_Colliders; // registration order: the order of every sync
    uint64_t m_NextSyncOrder = 1;
    // SyncTransforms' scratch lists (kept so a steady step allocates nothing): the watched
    // transforms that changed, and their colliders in registration order.
    std::vector<Transform*> m_Changed;
    std::vector<Collider*> m_ToSync;
    std::vector<Rigidbody*> m_Bodies;
    std::vector<Collider*> m_DirtyColliders;
    std::vector<Rigidbody*> m_DirtyBodies;
    std::vector<std::unique_ptr<btCollisionShape>> m_RetiredShapes; // freed after the next flush
    // Touching after the last step, sorted by key. Vectors reused from step to step (with the
    // scratch lists of CollectContacts) so a steady step allocates nothing.
    struct Pair {
        PairKey key;
        PairState state;
    };
    std::vector<Pair> m_Pairs;
    bool Touching(const PairKey& key) const;
    struct FoundPair {
        PairKey key;
        uint32_t order; // manifold order: the first manifold of a pair is the one reported
        PairState state;
        const btPersistentManifold* manifold;
        bool aIsBody0;
    };
    std::vector<FoundPair> m_Found;
    std::vector<Pair> m_NextPairs;
    struct PairEvent {
        int kind;
        Collider* a;
        Collider* b;
        const btPersistentManifold* manifold;
        bool aIsBody0;
    };
    std::vector<PairEvent> m_Events;
    std::vector<PairState> m_Gone;
    Collision m_Collision; // CollectContacts' record; its contact list keeps its storage // DeliverPairExitsFor's list (never nested: it runs off m_Pairs)
    bool m_Delivering = false;
};

// What one Platform::World keeps for the physics layer (its table's Physics slot): the installed physics
// world and the scratch buffers of the queries and call-backs, none of them file-level. Made on
// first use in a World and destroyed with it after its teardown; the installed world itself goes
// earlier, at the teardown's physics step (Physics::Uninstall). A second World starts with no
// bodies and new buffers.
struct PhysicsState {
    static constexpr RunArea kArea = RunArea::Physics;
    std::unique_ptr<PhysicsWorld> world; // while installed
    // Queries (they never nest): the one probe of every overlap, moved and resized per query; the
    // overlap's sort buffer; the filter behind the mask-and-trigger overloads.
    btSphereShape probeSphere{1.f};
    btCollisionObject probe;
    std::vector<std::pair<float, Collider*>> sorted;
    Physics::Filter simple;
    // Character controllers: the ground probe's filter (its exclude list keeps its capacity
    // between moves) and the copies of components their hit call-backs walk.
    Physics::Filter groundProbe;
    SnapshotBuffers<Ref<Component>> controllerHitTargets;
    // The copies of components trigger and collision call-backs walk.
    SnapshotBuffers<Ref<Component>> contactTargets;

    static PhysicsState& Current();
};

inline PhysicsWorld* PhysicsWorld::Get() { return PhysicsState::Current().world.get(); }

} // namespace Platform
