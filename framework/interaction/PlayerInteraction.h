#pragma once
// Finds, every frame (Update), the interactive object the player looks at and publishes it as
// the player's RaycastData; turns WantsToInteract into interaction start/update/end calls.
//
// The search: every collider within m_InteractionDistance of the camera (triggers included)
// whose object has an InteractiveObject and whose own collider is the first thing a line from the
// camera to the object meets (triggers included, so a trigger-only pickup behind glass is hidden
// by the glass and one in the open is seen); of those, the one closest to the view centre wins,
// if within m_MaxInteractionAngle.
//
// Objects may be destroyed while looked at or interacted with (pickups destroy themselves): a
// record or an interaction whose object is gone or going is dropped without calls to it.
#include "framework/core/LivingEntityComponent.h"
#include "framework/interaction/RaycastData.h"
#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

namespace Platform {
class Camera;
class Collider;
} // namespace Platform

namespace Ordvane {

class InteractiveObject;

class PlayerInteraction : public PlayerComponent {
    HH_COMPONENT(PlayerInteraction)
public:
    // Extra length (metres) of the line of sight past the object's origin, so a line that ends
    // just inside the object's own collider still reaches it.
    static constexpr float LineOvershoot = 0.05f;

    // The object of the interaction in progress, or null.
    InteractiveObject* InteractedObject() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnChanged_WantsToInteract(const bool& wantsToInteract);
    // The best candidate and its angle (degrees; 1000 when none qualifies).
    Platform::Collider* FindBest(const Platform::Vector3& origin, const Platform::Vector3& forward, float& bestAngle) const;
    void DropDeadReferences(Ordvane::Player& player);

    Platform::Ref<Platform::Camera> m_WorldCamera; // null: the main camera
    float m_InteractionDistance = 2.f;             // metres
    float m_ProximityDistance = 0.5f;              // metres: a solid this close ahead lowers the equipment
    float m_MaxInteractionAngle = 30.f;            // degrees, 0..60
    uint32_t m_LayerMask = Platform::AllLayers;    // searched and tested for line of sight
    Platform::Ref<InteractiveObject> m_InteractedObject;
    bool m_Wired = false;
    mutable std::vector<Platform::Collider*> m_Nearby; // FindBest's overlap results, kept between frames
};

} // namespace Ordvane
