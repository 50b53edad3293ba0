#include "framework/camera/FigureSight.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/scene/TypeRegistry.h"

#include <cmath>

namespace Ordvane {

using namespace Platform;

namespace {
// Fixed solids that hide a standing figure: as tall as a door (walls, doors, wardrobes), or a
// slab wider than a bed both ways (floors, ceilings). Lower things (railings, tables, beds,
// sideboards) leave its upper body in sight and do not count; leaving them out also keeps a
// line through a furnished room to a few tests.
constexpr float TallBlocker = 1.8f;  // metres of height
constexpr float SlabBlocker = 2.5f;  // metres, both horizontal extents

bool BlocksSight(const Collider* c)
{
    if (c->isTrigger() || c->attachedRigidbody() || c->isMovingAgent() || c->isCharacterController())
        return false;
    Vector3 lo, hi;
    c->GetBounds(lo, hi);
    const Vector3 e = hi - lo;
    return e.y >= TallBlocker || (e.x >= SlabBlocker && e.z >= SlabBlocker);
}

void InstallFigureSight() { AnimationSystem::SetViewTest(&AnyCameraSees); }
} // namespace

HH_REGISTER_CALL(InstallFigureSight)

bool AnyCameraSees(const Vector3& centre, float radius)
{
    const auto& cameras = RenderRegistry::Cameras();
    if (cameras.empty())
        return true;
    // The world camera and the held item's camera share the eye: one line serves both.
    bool tested = false;
    Vector3 testedFrom(0.f);
    for (const Camera* cam : cameras) {
        if (!cam->MaySee(centre, radius))
            continue;
        const Vector3 eye = cam->transform()->position();
        const Vector3 d = centre - eye;
        const float dist = std::sqrt(glm::dot(d, d));
        if (dist <= radius + Camera::AlwaysSeenWithin || dist < 1e-4f)
            return true;
        if (tested && eye == testedFrom)
            continue;
        tested = true;
        testedFrom = eye;
        Physics::Filter filter;
        filter.triggers = QueryTriggerInteraction::Ignore;
        filter.candidate = &BlocksSight;
        if (!Physics::LineBlocked(eye, centre, filter))
            return true;
    }
    return false;
}

} // namespace Ordvane
