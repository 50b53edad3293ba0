#pragma once
// The dynamics world the physics layer steps: the engine's discrete world, except that the loops
// a step runs over every collision object (bounding boxes, island tags, kinematic states) visit
// only the objects that can change, so a static collider that never moves costs nothing per step.
//
// Left out ("still"): a standalone static object (not a rigid body) that is asleep when added.
// The physics layer never wakes one (a moved static collider is placed and its box updated by
// the sync); the engine wakes static objects only when forced. For a still object, every step of
// the plain world would set island tag −1, companion id −2 and hit fraction 1 and nothing else,
// so they are set once, when it is added.
//
// Everything else keeps the engine's own order (the order of its object array, which swaps the
// last object into a removed one's place), so a step gives the same result, bit for bit, as the
// plain world's. Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace Platform {

class MovingObjectsWorld final : public btDiscreteDynamicsWorld {
public:
    MovingObjectsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                       btCollisionConfiguration* config);
    ~MovingObjectsWorld() override;

    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* o) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    void updateAabbs() override;

    // The objects a step visits, in object-array order.
    const std::vector<btCollisionObject*>& moving() const { return m_Moving; }
    static bool IsStill(const btCollisionObject* o);

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    void Track(btCollisionObject* o);
    // Around the engine's removal: `last` was the array's last object before it.
    void Untrack(btCollisionObject* o, btCollisionObject* last);
    // Sorted by object-array index.
    std::vector<btCollisionObject*> m_Moving;
};

} // namespace Platform
