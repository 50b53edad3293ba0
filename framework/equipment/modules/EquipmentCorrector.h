#pragma once
// Keeps a firearm's model in step with its magazine: the visible cartridges (one per entry of
// BulletOffsets, seated on the rig's bullet bones) turn spent as rounds are fired and come back
// on a reload, and named moving parts (a slide, a bolt) sit at their empty pose while the
// weapon is empty. Sits beside the firearm on its first-person object; reacts only while its
// item is the one in the hands. Moving parts are written after all updates of every frame.
#include "framework/core/LivingEntityComponent.h"
#include "framework/equipment/types/EquipmentItem.h"
#include "platform/scene/Routine.h"

#include <vector>

namespace Ordvane {

class CartridgeObject;

enum class CartridgeChangeMethod { DisableBulletMesh = 0, DisableWholeCartridge = 1, Mixed = 2, ChangeCartridgeMesh = 3 };
HH_ENUM_NAMES(CartridgeChangeMethod, "DisableBulletMesh", "DisableWholeCartridge", "Mixed", "ChangeCartridgeMesh");

class EquipmentCorrector : public FPEquipmentComponent {
    HH_COMPONENT(EquipmentCorrector)
public:
    struct CartridgeCorrector {
        HH_RECORD_TYPE(CartridgeCorrector);
        Ordvane::CartridgeChangeMethod CartridgeChangeMethod = Ordvane::CartridgeChangeMethod::ChangeCartridgeMesh;
        bool ChangeCartridgeWhileFiring = false;
        float ChangeCartridgeDelay = 0.f; // seconds after a shot
        Platform::Ref<Platform::GameObject> CartridgePrefab; // carries a CartridgeObject
        bool FakeExtraCartridges = false;
        std::vector<Platform::Vector3> BulletOffsets; // one per cartridge, on its bullet bone
        Platform::Vector3 BulletsRotation{0.f};       // extra Euler degrees of every cartridge
        float CassingDelay = 0.5f;                    // reload: spent cartridges disappear
        float CartridgeDelay = 1.f;                   // reload: new cartridges appear
        float DisableAllCartridgesDelay = 0.6f;       // reload, Mixed with too few rounds
    };
    struct MovingPart {
        HH_RECORD_TYPE(MovingPart);
        std::string BoneName;
        Platform::Vector3 EmptyPosition{0.f}; // added to the rest pose while empty, metres
        Platform::Vector3 EmptyRotation{0.f}; // added while empty, degrees
    };
    struct MovingPartsCorrector {
        HH_RECORD_TYPE(MovingPartsCorrector);
        float MoveToEmptyPosDelay = 0.1f;
        std::vector<MovingPart> MovingParts;
    };

    bool WeaponIsEmpty() const { return m_WeaponIsEmpty; }
    const std::vector<Platform::Ref<CartridgeObject>>& Cartridges() const { return m_Cartridges; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    virtual void OnAmmoChanged(const EquipmentItem::AmmoInfo& info);
    virtual void OnReloadStart();
    bool IsHeld() const;
    int MagazineSize() const;

    Platform::Ref<EquipmentItem> m_Item;
    Platform::Ref<Ordvane::Player> m_ListenedPlayer;

private:
    // Ammunition listeners reach the overridable step through these.
    void AmmoChanged(const EquipmentItem::AmmoInfo& info) { OnAmmoChanged(info); }
    void ReloadStarted() { OnReloadStart(); }
    Platform::Routine MarkSpent();
    Platform::Routine MarkEmpty();
    // What the two routines do once their delay has passed; called at once for a weapon whose
    // object is inactive (holstered, or put away as its holder died), which runs no routine.
    void ApplySpent();
    void ApplyEmpty();
    Platform::Routine RefillCartridges();
    // Cartridge `index` (ignored outside the list) with the spent or the loaded look.
    void ShowSpent(int index);
    CartridgeObject* At(int index) const;

    CartridgeCorrector m_CartridgeCorrector;
    MovingPartsCorrector m_MovingPartsCorrector;
    struct Bone {
        Platform::Ref<Platform::Transform> Transform;
        Platform::Vector3 RestPosition{0.f};
        Platform::Quaternion RestRotation{1.f, 0.f, 0.f, 0.f};
    };
    std::vector<Bone> m_Bones; // one per moving part, same order
    std::vector<Platform::Ref<CartridgeObject>> m_Cartridges;
    bool m_WeaponIsEmpty = false;
    bool m_PartsMoved = false;
    int m_PreviousInMagazine = -1;
};

} // namespace Ordvane
