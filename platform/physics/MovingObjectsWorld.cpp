#include "platform/physics/MovingObjectsWorldInternal.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <new>

namespace Platform {

namespace {
// The island pass over the moving objects only. Still objects neither take a union-find slot nor
// merge islands (they are static), so the slots, tags and array offsets come out as the engine's
// own pass over the whole array would give them.
class MovingIslands final : public btSimulationIslandManager {
public:
    explicit MovingIslands(const MovingObjectsWorld* world) : m_World(world) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override
    {
        int index = 0;
        for (btCollisionObject* o : m_World->moving()) {
            if (!o->isStaticOrKinematicObject())
                o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(btScalar(1.));
        }
        initUnionFind(index);
        findUnions(dispatcher, colWorld);
    }

    void storeIslandActivationState(btCollisionWorld*) override
    {
        int index = 0;
        for (btCollisionObject* o : m_World->moving()) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex(); // its place in the object array
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }

private:
    const MovingObjectsWorld* m_World;
};

bool ByArrayIndex(const btCollisionObject* a, const btCollisionObject* b)
{
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
}
} // namespace

MovingObjectsWorld::MovingObjectsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                       btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config)
{
    // The base made its own island manager, which it still owns and frees the same way.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(MovingIslands), 16)) MovingIslands(this);
}

MovingObjectsWorld::~MovingObjectsWorld() = default;

bool MovingObjectsWorld::IsStill(const btCollisionObject* o)
{
    return !btRigidBody::upcast(o) && o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING;
}

void MovingObjectsWorld::Track(btCollisionObject* o)
{
    const int at = o->getWorldArrayIndex();
    if (at < 0 || at >= m_collisionObjects.size() || m_collisionObjects[at] != o)
        return; // not added (a rigid body without a shape)
    if (IsStill(o)) {
        // What every step of the plain world leaves on a static object.
        o->setIslandTag(-1);
        o->setCompanionId(-2);
        o->setHitFraction(btScalar(1.));
        return;
    }
    if (m_Moving.empty() || m_Moving.back() != o) // addRigidBody adds through addCollisionObject
        m_Moving.push_back(o);
}

void MovingObjectsWorld::Untrack(btCollisionObject* o, btCollisionObject* last)
{
    m_Moving.erase(std::remove(m_Moving.begin(), m_Moving.end(), o), m_Moving.end());
    // The engine moved its last object into the freed place: the highest index becomes that one.
    if (last && last != o && !m_Moving.empty() && m_Moving.back() == last) {
        m_Moving.pop_back();
        m_Moving.insert(std::upper_bound(m_Moving.begin(), m_Moving.end(), last, ByArrayIndex), last);
    }
}

void MovingObjectsWorld::addCollisionObject(btCollisionObject* o, int group, int mask)
{
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    Track(o);
}

void MovingObjectsWorld::addRigidBody(btRigidBody* body)
{
    btDiscreteDynamicsWorld::addRigidBody(body);
    Track(body);
}

void MovingObjectsWorld::addRigidBody(btRigidBody* body, int group, int mask)
{
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    Track(body);
}

void MovingObjectsWorld::removeCollisionObject(btCollisionObject* o)
{
    if (btRigidBody* body = btRigidBody::upcast(o)) {
        removeRigidBody(body);
        return;
    }
    btCollisionObject* last = m_collisionObjects.size() ? m_collisionObjects[m_collisionObjects.size() - 1] : nullptr;
    btDiscreteDynamicsWorld::removeCollisionObject(o);
    Untrack(o, last);
}

void MovingObjectsWorld::removeRigidBody(btRigidBody* body)
{
    btCollisionObject* last = m_collisionObjects.size() ? m_collisionObjects[m_collisionObjects.size() - 1] : nullptr;
    btDiscreteDynamicsWorld::removeRigidBody(body);
    Untrack(body, last);
}

void MovingObjectsWorld::updateAabbs()
{
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* o : m_Moving)
        if (o->isActive())
            updateSingleAabb(o);
}

void MovingObjectsWorld::saveKinematicState(btScalar timeStep)
{
    for (btCollisionObject* o : m_Moving) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

} // namespace Platform
