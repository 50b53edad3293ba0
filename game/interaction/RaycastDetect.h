#pragma once
// The game's interaction ray, on the player's camera. Every physics step it looks `rayLength`
// metres along the camera's forward axis (player layer and triggers left out, so the exit and
// scare volumes never wipe the prompt), names what it hits by the name of the object owning the
// hit collider, remembers it in the game flow (interactionItemName, currentItem) and shows the
// matching prompt. Hitting nothing keeps the last name, object and prompt; a remembered object
// that has gone inactive (a key just picked up) is forgotten.
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/GameObject.h"

#include <cstdint>
#include <string>

namespace Ordvane {
class GameManager;
class UIManager;
} // namespace Ordvane

namespace HollowHouse {

class ChestOfDrwers;

class RaycastDetect : public Platform::Behaviour {
    HH_COMPONENT(RaycastDetect)
public:
    // What a hit object's name means: the kind to remember ("" for none), the prompt, and whether
    // the remembered name and object change at all.
    struct Reading {
        std::string itemName;
        std::string prompt;
        bool remember = true;     // false: name and object stay as they were
        bool rememberParent = false; // the object remembered is the hit object's parent
    };
    // The table of recognised names; `specialKeys` is the game flow's specialKeyCount.
    static Reading Read(const std::string& objectName, int specialKeys);

    // Found by type before the first frame when not set in scene data.
    Platform::Ref<ChestOfDrwers> chestOfDrwers;
    Platform::Ref<Ordvane::GameManager> gameManager;
    Platform::Ref<Ordvane::UIManager> uiManager;
    float rayLength = 2.5f;                 // metres from this object's position
    uint32_t rayLayerMask = ~(1u << 8);     // every layer but the player's own (8)

    void Start() override;
    // Per physics step (0.02 s), after the step's transforms were synced.
    void FixedUpdate() override;

private:
    Ordvane::GameManager* Flow();
    Ordvane::UIManager* Interface();
};

} // namespace HollowHouse
