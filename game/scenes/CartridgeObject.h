#pragma once
// One chamber of a revolver-type weapon's cylinder, driven by its equipment correctors: the
// bullet in it, the cartridge itself, and a spent look (m_NewCartridgeMesh shown instead of the
// own renderer).
#include "platform/scene/GameObject.h"

namespace Platform {
class Renderer;
}

namespace HollowHouse {

class CartridgeObject : public Platform::Behaviour {
    HH_COMPONENT(CartridgeObject)
public:
    void Start() override;
    void ChangeBulletState(bool activate);
    void ChangeCartridgeState(bool activate);
    // true: the original look; false: the spent one.
    void ChangeCartridgeMesh(bool changeToOriginal);

private:
    Platform::Ref<Platform::GameObject> m_Bullet;           // optional
    Platform::Ref<Platform::GameObject> m_NewCartridgeMesh; // optional
    Platform::Ref<Platform::Renderer> m_Renderer;           // own, found before the first frame
};

} // namespace HollowHouse
