#pragma once
// Base of everything the player interacts with through the view (pickups override it). The base
// plays its optional sounds (2D, a random clip other than the last, volume 1) and, when an
// interaction starts, invokes the scene's m_InteractEvent handlers. PlayerInteraction makes the
// calls: raycast start/update/end as the look moves, interaction start/update/end while the
// interact control is held. `player` is never null.
#include "framework/audio/SoundPlayer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/PersistentCall.h"

#include <string>
#include <vector>

namespace Ordvane {

class Player;

class InteractiveObject : public Platform::Behaviour {
    HH_COMPONENT(InteractiveObject)
public:
    bool InteractionEnabled() const { return m_InteractionEnabled; }
    void SetInteractionEnabled(bool enabled) { m_InteractionEnabled = enabled; }
    // Shown by the HUD while the object is looked at.
    const std::string& InteractionText() const { return m_InteractionText; }

    virtual void OnRaycastStart(Player* player);
    virtual void OnRaycastUpdate(Player* player);
    virtual void OnRaycastEnd(Player* player);
    virtual void OnInteractionStart(Player* player);
    virtual void OnInteractionUpdate(Player* player);
    virtual void OnInteractionEnd(Player* player);

protected:
    bool m_InteractionEnabled = true;
    std::string m_InteractionText; // may span lines
    SoundPlayer m_RaycastStartAudio;
    SoundPlayer m_RaycastEndAudio;
    SoundPlayer m_InteractionStartAudio;
    SoundPlayer m_InteractionEndAudio;
    std::vector<Platform::PersistentCall> m_InteractEvent;
};

} // namespace Ordvane
