/*
 * Switches the parts of one chamber on and off for its callers: the bullet, the whole object, or
 * the choice between its own renderer and the spent mesh. Start hides the spent mesh, so a chamber
 * begins with its original look.
 */
#include "game/scenes/CartridgeObject.h"

#include "platform/render/Renderer.h"

namespace HollowHouse {

HH_REGISTER_COMPONENT(HollowHouse::CartridgeObject, Platform::Behaviour)
void CartridgeObject::RegisterType(Platform::TypeBuilder<CartridgeObject>& t)
{
    t.Field("m_Bullet", &CartridgeObject::m_Bullet);
    t.Field("m_NewCartridgeMesh", &CartridgeObject::m_NewCartridgeMesh);
}

void CartridgeObject::Start()
{
    if (m_NewCartridgeMesh) {
        m_NewCartridgeMesh->SetActive(false);
        // Looked up only when a spent mesh exists. Without one, ChangeCartridgeMesh(false) finds
        // no renderer to disable and the cartridge stays visible.
        m_Renderer = GetComponent<Platform::Renderer>();
    }
}

void CartridgeObject::ChangeBulletState(bool activate)
{
    if (m_Bullet)
        m_Bullet->SetActive(activate);
}

void CartridgeObject::ChangeCartridgeState(bool activate) { gameObject()->SetActive(activate); }

void CartridgeObject::ChangeCartridgeMesh(bool changeToOriginal)
{
    if (m_NewCartridgeMesh)
        m_NewCartridgeMesh->SetActive(!changeToOriginal);
    if (Platform::Renderer* r = m_Renderer.get())
        r->setEnabled(changeToOriginal);
}

} // namespace HollowHouse
