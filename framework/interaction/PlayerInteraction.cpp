/*
 * Tracks what the player looks at and drives the use of it. Each frame Update drops dead
 * references, publishes the view direction and the proximity flag, lets FindBest pick a collider
 * and stores a new record when that pick changes. OnChanged_WantsToInteract runs on a change of
 * the control instead and acts on the record Update left behind. The object it starts on is held
 * in m_InteractedObject until release, wherever the look goes meanwhile, and Update keeps calling
 * it.
 */
#include "framework/interaction/PlayerInteraction.h"

#include "framework/core/Player.h"
#include "framework/interaction/InteractiveObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace Ordvane {

using Platform::Vector3;
namespace PMath = Platform::Math;

HH_REGISTER_COMPONENT(PlayerInteraction, PlayerComponent)
void PlayerInteraction::RegisterType(Platform::TypeBuilder<PlayerInteraction>& t)
{
    t.Field("m_WorldCamera", &PlayerInteraction::m_WorldCamera);
    t.Field("m_InteractionDistance", &PlayerInteraction::m_InteractionDistance).Range(0, 100).Unit("m");
    t.Field("m_ProximityDistance", &PlayerInteraction::m_ProximityDistance).Range(0, 100).Unit("m");
    t.Field("m_MaxInteractionAngle", &PlayerInteraction::m_MaxInteractionAngle).Range(0, 60).Unit("degrees");
    t.Field("m_LayerMask", &PlayerInteraction::m_LayerMask).Unbounded("a layer mask: any bits");
}

namespace {

// Larger than any real angle (0 to 180) and than the authored limit (at most 60), so a search that
// found nothing fails the limit test in Update and ends up clearing the record.
constexpr float kNoAngle = 1000.f;

// The object behind a reference while it lives and is not about to be destroyed.
template <class T> T* Live(const Platform::Ref<T>& ref)
{
    T* p = ref.get();
    return p && !p->IsDestroyRequested() ? p : nullptr;
}

float AngleBetween(const Vector3& a, const Vector3& b)
{
    const float lengths = PMath::Magnitude(a) * PMath::Magnitude(b);
    // A zero-length vector has no direction. The result 0 makes an object exactly at the camera
    // count as dead centre.
    if (lengths < 1e-15f)
        return 0.f;
    // Rounding can push the cosine of parallel vectors just past 1, for which acos gives NaN; the
    // clamp prevents that.
    return std::acos(PMath::Clamp(PMath::Dot(a, b) / lengths, -1.f, 1.f)) * PMath::Rad2Deg;
}

} // namespace

InteractiveObject* PlayerInteraction::InteractedObject() const { return Live(m_InteractedObject); }

void PlayerInteraction::Awake()
{
    if (Ordvane::Player* p = Player()) {
        p->WantsToInteract.AddChangeListener(this, &PlayerInteraction::OnChanged_WantsToInteract);
        m_Wired = true;
    }
}

void PlayerInteraction::OnDestroy()
{
    // m_Wired limits the removal to a listener that Awake did add. The player may already be gone,
    // and then there is nothing to unhook from.
    if (m_Wired)
        if (Ordvane::Player* p = m_Player.get())
            p->WantsToInteract.RemoveChangeListener(this, &PlayerInteraction::OnChanged_WantsToInteract);
}

void PlayerInteraction::DropDeadReferences(Ordvane::Player& player)
{
    // A record always names an object (only colliders with one are chosen).
    if (const auto& data = player.RaycastData.Get())
        if (!Live(data->Collider) || !Live(data->InteractiveObject))
            player.RaycastData.Set(nullptr);
    // An interaction whose object is dying ends here silently, so a later release of the control
    // finds nothing to end.
    if (!Live(m_InteractedObject))
        m_InteractedObject = nullptr;
}

Platform::Collider* PlayerInteraction::FindBest(const Vector3& origin, const Vector3& forward, float& bestAngle) const
{
    // Each candidate must pass the line of sight before its angle counts, so a hidden object near
    // the view centre cannot beat a visible one further off.
    bestAngle = kNoAngle;
    Platform::Collider* best = nullptr;
    // Only colliders of interactive objects are candidates: walls and floors within reach are
    // never tested against the sphere (the line of sight below still sees them).
    static Platform::Physics::Filter filter;
    // The filter is static and thus shared by all instances of this component, while the mask
    // belongs to one of them, so it is set again on every call.
    filter.layerMask = m_LayerMask;
    filter.triggers = Platform::QueryTriggerInteraction::Collide;
    filter.candidate = [](const Platform::Collider* c) { return c->GetComponent<InteractiveObject>() != nullptr; };
    Platform::Physics::OverlapSphere(origin, m_InteractionDistance, m_Nearby, filter);
    for (Platform::Collider* c : m_Nearby) {
        auto* io = c->GetComponent<InteractiveObject>();
        if (!io)
            continue;
        const Vector3 o = io->transform()->position();
        const Vector3 toObject = o - origin;
        const float distance = PMath::Magnitude(toObject);
        // At almost no distance the division would blow up; a zero direction simply ends the line
        // at the object's origin.
        const Vector3 u = distance < 1e-5f ? Vector3(0.f) : toObject / distance;
        Platform::RayHit hit;
        // For an object 1.5 m away the line is 1.55 m long. If it meets nothing at all, not even
        // the candidate, the candidate is dropped.
        if (!Platform::Physics::Linecast(origin, o + u * LineOvershoot, hit, m_LayerMask,
                                         Platform::QueryTriggerInteraction::Collide))
            continue;
        // Another collider met first blocks the view, even if it belongs to the same object.
        if (hit.collider && hit.collider != c)
            continue;
        const float angle = AngleBetween(forward, toObject);
        // With candidates at 12 and 5 degrees the second wins; on equal angles the earlier one
        // stays.
        if (angle < bestAngle) {
            bestAngle = angle;
            best = c;
        }
    }
    return best;
}

void PlayerInteraction::Update()
{
    Ordvane::Player* player = Player();
    if (!player)
        return;
    // Must come before the old record is read, or the comparisons below would work on an object
    // that is gone.
    DropDeadReferences(*player);

    // A copy of the pointer, so the previous record outlives the Set calls below and its object
    // can still be told that the look has left.
    const std::shared_ptr<RaycastData> old = player->RaycastData.Get();
    Platform::Camera* cam = m_WorldCamera ? m_WorldCamera.get() : Platform::Camera::main();
    if (cam) {
        const Vector3 p = cam->transform()->position();
        const Vector3 f = cam->transform()->forward();
        // The view this frame: where drops are thrown, and whether a wall is so close that the
        // held equipment must be lowered.
        player->LookDirection.Set(f);
        player->ObjectInProximity.Set(
            Platform::Physics::Raycast(p, f, m_ProximityDistance, m_LayerMask, Platform::QueryTriggerInteraction::Ignore));
        float bestAngle = kNoAngle;
        Platform::Collider* chosen = FindBest(p, f, bestAngle);

        // Below the limit, chosen is not null, because without a candidate the angle stays at
        // 1000. An angle exactly at the limit enters neither branch and leaves the record alone.
        if (bestAngle < m_MaxInteractionAngle) {
            if (!old || old->Collider.get() != chosen) {
                auto data = std::make_shared<RaycastData>(chosen, chosen->GetComponent<InteractiveObject>());
                player->RaycastData.Set(data);
                InteractiveObject* now = data->InteractiveObject.get();
                InteractiveObject* before = old ? Live(old->InteractiveObject) : nullptr;
                if (!old) {
                    if (data->IsInteractive)
                        now->OnRaycastUpdate(player);
                } else if (data->IsInteractive && now != old->InteractiveObject.get()) {
                    now->OnRaycastStart(player);
                } else if (data->IsInteractive) {
                    now->OnRaycastUpdate(player);
                } else if (before) {
                    before->OnRaycastEnd(player);
                }
            }
        } else if (bestAngle > m_MaxInteractionAngle) {
            // Cleared before the hook runs, so a hook that reads RaycastData already finds it
            // empty.
            player->RaycastData.Set(nullptr);
            if (old && old->IsInteractive)
                if (InteractiveObject* before = Live(old->InteractiveObject))
                    before->OnRaycastEnd(player);
        }
    }

    // Checked again here because a hook called above may have asked for the object's destruction.
    // It runs without a camera too.
    if (InteractiveObject* interacted = Live(m_InteractedObject))
        interacted->OnInteractionUpdate(player);
}

void PlayerInteraction::OnChanged_WantsToInteract(const bool& wantsToInteract)
{
    Ordvane::Player* player = Player();
    if (!player)
        return;
    // The previous value tells a press (false to true) from a release (true to false); each block
    // below handles one of them.
    const bool was = player->WantsToInteract.PrevVal();
    const auto& data = player->RaycastData.Get();
    if (data && data->IsInteractive && !was && wantsToInteract) {
        if (InteractiveObject* io = Live(data->InteractiveObject)) {
            io->OnInteractionStart(player);
            // Stored only after the start call, so during that call InteractedObject() does not
            // yet name this object. One that requests its own destruction there is still stored,
            // but Live rejects it from then on.
            m_InteractedObject = io;
        }
    }
    if (was && m_InteractedObject && !wantsToInteract) {
        InteractiveObject* io = Live(m_InteractedObject);
        // Cleared before the end call, so InteractedObject() is null by the time the object hears
        // of the release.
        m_InteractedObject = nullptr;
        if (io)
            io->OnInteractionEnd(player);
    }
}

} // namespace Ordvane
