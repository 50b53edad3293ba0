/*
 * Toggles the sub-objects of a single round and remembers whether that round is spent.
 */
#include "framework/equipment/misc/CartridgeObject.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(CartridgeObject, Platform::Behaviour)
void CartridgeObject::RegisterType(Platform::TypeBuilder<CartridgeObject>& t)
{
    t.Field("m_Bullet", &CartridgeObject::m_Bullet);
    t.Field("m_Spent", &CartridgeObject::m_Spent);
}

void CartridgeObject::ChangeBulletState(bool visible)
{
    if (Platform::GameObject* bullet = m_Bullet.get())
        bullet->SetActive(visible);
}

void CartridgeObject::ChangeCartridgeState(bool visible) { gameObject()->SetActive(visible); }

void CartridgeObject::ChangeCartridgeMesh(bool changeToOriginal)
{
    // Set even when neither sub-object is assigned, so Spent() still follows the last call.
    // ChangeBulletState on its own leaves the flag as it was.
    m_IsSpent = !changeToOriginal;
    ChangeBulletState(changeToOriginal);
    if (Platform::GameObject* spent = m_Spent.get())
        spent->SetActive(!changeToOriginal);
}

bool CartridgeObject::BulletVisible() const
{
    // An unassigned bullet counts as not visible.
    const Platform::GameObject* bullet = m_Bullet.get();
    return bullet && bullet->activeSelf();
}

} // namespace Ordvane
