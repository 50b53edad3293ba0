#pragma once
// One visible round in a weapon's model (a cartridge in a revolver's chamber, the top round of
// a magazine): shows or hides the whole cartridge or only its bullet, and switches between the
// loaded look and the spent look (m_Spent shown in place of m_Bullet). Driven by
// EquipmentCorrector; state only, no frame work.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace Ordvane {

class CartridgeObject : public Platform::Behaviour {
    HH_COMPONENT(CartridgeObject)
public:
    void ChangeBulletState(bool visible);
    void ChangeCartridgeState(bool visible);
    // true: the loaded look; false: the spent look.
    void ChangeCartridgeMesh(bool changeToOriginal);

    bool BulletVisible() const;
    bool Spent() const { return m_IsSpent; }

private:
    Platform::Ref<Platform::GameObject> m_Bullet; // the bullet sub-object, may be null
    Platform::Ref<Platform::GameObject> m_Spent;  // shown instead while spent, may be null
    bool m_IsSpent = false;
};

} // namespace Ordvane
