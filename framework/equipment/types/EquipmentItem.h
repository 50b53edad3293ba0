#pragma once
// Base of every wieldable behaviour (firearms, melee, bare hands, throwables, healing, light,
// compass): the operations equipment management calls, the wield and unwield animation, and the
// item's ammunition bookkeeping against the player's inventory. Lives on the first-person item
// object the handler creates; when an operation may run is decided by EquipmentManager, what it
// does by the subclass. The base answers false to every use and reload, so an item without a
// subclass (the bare hands until they have their own) can be held but does nothing.
#include "framework/audio/SoundPlayer.h"
#include "framework/camera/DelayedCameraForce.h"
#include "framework/camera/FirstPersonCamera.h"
#include "framework/core/LivingEntityComponent.h"
#include "framework/equipment/misc/DelayedSound.h"
#include "framework/events/Value.h"
#include "framework/inventory/ItemContainerFlags.h"
#include "framework/inventory/ItemProperty.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Animator;
class Camera;
} // namespace Platform

namespace Ordvane {

class EquipmentHandler;
class EquipmentManager;
class Inventory;
class SaveableItem;

class EquipmentItem : public FPEquipmentComponent {
    HH_COMPONENT(EquipmentItem)
public:
    struct GeneralSettings {
        HH_RECORD_TYPE(GeneralSettings);
        float FieldOfView = 45.f;      // view camera, degrees, while wielded
        bool EnableAiming = false;
        bool UseWhileAirborne = false;
        bool CanStopReloading = false; // a single use may cut a reload short
        float StaminaTakePerUse = 0.f; // stamina points per successful use
    };
    struct AnimationSettings {
        HH_RECORD_TYPE(AnimationSettings);
        float EquipSpeed = 1.f;
        float EquipTime = 0.6f;   // seconds after a wield before use or aim
        float UnequipSpeed = 1.f;
        float UnequipTime = 0.5f; // seconds the put-away takes before the next item comes out
    };
    struct AudioSettings {
        HH_RECORD_TYPE(AudioSettings);
        std::vector<DelayedSound> EquipSounds;
        SoundPlayer UnequipSounds; // on the manager's persistent source: outlives this object
    };
    struct CameraSettings {
        HH_RECORD_TYPE(CameraSettings);
        bool HasAimCamHeadbob = false; // false: the world camera keeps its own bob while aiming
        CameraHeadBob AimCamHeadbob;
        std::vector<DelayedCameraForce> EquipCamForces;
        std::vector<DelayedCameraForce> UnequipCamForces;
    };
    struct AmmoSettings {
        HH_RECORD_TYPE(AmmoSettings);
        std::string AmmoItem; // item name of the rounds in the item database
        int MagazineSize = 0; // rounds; clamped to at least 1 where something divides by it
        int StorageSize = 0;  // most rounds reported as carried
    };
    struct AmmoSettingsModule {
        HH_RECORD_TYPE(AmmoSettingsModule);
        bool NeedAmmoToUse = false;
        AmmoSettings Settings;
    };
    struct AmmoInfo {
        int CurrentInMagazine = 0;
        int CurrentInStorage = 0;
        bool operator==(const AmmoInfo&) const = default;
    };

    // Rounds in the magazine and in storage; read by equipment management, the HUD and input.
    Value<AmmoInfo> CurrentAmmoInfo;

    // Virtual operations (see EquipmentManager for when each may run) -------------------------
    virtual bool TryUseOnce(Platform::Camera* camera);
    virtual bool TryUseContinuously(Platform::Camera* camera);
    virtual bool TryStartReloading();
    // Asked every frame while the player's Reload is active; true ends the reload.
    virtual bool IsDoneReloading();
    virtual void OnReloadEnd();
    virtual bool CanAim();
    virtual void OnAimStart(); // "Idle Index" 0
    virtual void OnAimEnd();   // "Idle Index" 1
    virtual bool ChangeFireMode();
    // Seconds between uses; the handler ends UsingItem after twice this (at most 0.3 s).
    virtual float GetTimeBetweenUses();
    virtual void OnUseStart();
    virtual void OnUseEnd();
    // Plays the wield animation, takes the item's "Ammo" property, queues the equip sounds and
    // forces. `item` is the inventory item being wielded (null for the bare hands).
    virtual void Wield(const std::shared_ptr<SaveableItem>& item);
    // Put-away sounds (on the persistent source), camera forces and the "Unwield" trigger.
    virtual void Unwield();

    // Ammunition ------------------------------------------------------------------------------
    // With NeedAmmoToUse and the "Ammo" property: magazine = the property's value, storage =
    // rounds in the containers reloads take from (AmmoPouch mask), clamped to 0..StorageSize.
    void UpdateAmmoInfo();
    // Rounds of AmmoItem in every container.
    int GetAmmoCount();
    // Rounds of AmmoItem in the containers a reload takes from (the AmmoPouch mask).
    int GetAmmoInPouch();
    // Removes up to `amount` rounds from the AmmoPouch containers; the number removed.
    int GetAmmoFromInventory(int amount);
    // Adds up to `amount` rounds to the first Storage container; the number added.
    int AddAmmoToInventory(int amount);
    // MagazineSize (at least 1) while an inventory item is attached, otherwise 100.
    int TryGetMagazineSize();

    // Settings --------------------------------------------------------------------------------
    const GeneralSettings& General() const { return m_GeneralSettings; }
    float FieldOfView() const { return m_GeneralSettings.FieldOfView; }
    bool EnableAiming() const { return m_GeneralSettings.EnableAiming; }
    void SetEnableAiming(bool enable) { m_GeneralSettings.EnableAiming = enable; }
    bool UseWhileAirborne() const { return m_GeneralSettings.UseWhileAirborne; }
    bool CanStopReloading() const { return m_GeneralSettings.CanStopReloading; }
    float StaminaTakePerUse() const { return m_GeneralSettings.StaminaTakePerUse; }
    float WieldTime() const { return m_BaseAnimation.EquipTime; }
    float UnWieldtime() const { return m_BaseAnimation.UnequipTime; }
    std::optional<CameraHeadBob> AimCamHeadbob() const;
    bool NeedsAmmoToUse() const { return m_Ammo.NeedAmmoToUse; }
    const AmmoSettings& Ammo() const { return m_Ammo.Settings; }
    // MagazineSize, at least 1 (authored 0 or less would divide by zero).
    int MagazineSize() const { return m_Ammo.Settings.MagazineSize < 1 ? 1 : m_Ammo.Settings.MagazineSize; }
    bool UseClickBuffer() const { return m_UseClickBuffer; }
    // The "Ammo" property of the attached inventory item (the magazine); null without one.
    ItemProperty::Value* AmmoProperty() const { return m_AmmoProperty.get(); }

    // Raises an authored MagazineSize below 1 (it divides the fraction of the magazine fired).
    void Awake() override;

protected:
    // The handler's animator, or null.
    Platform::Animator* HandlerAnimator() const;
    EquipmentManager* Manager() const;
    // The inventory of the player, or null.
    Ordvane::Inventory* PlayerInventory();
    std::shared_ptr<SaveableItem> AttachedItem() const;
    int CountAmmo(ItemContainerFlags mask);

    GeneralSettings m_GeneralSettings;
    AnimationSettings m_BaseAnimation;
    AudioSettings m_BaseAudio;
    CameraSettings m_BaseCamera;
    AmmoSettingsModule m_Ammo;
    float m_UseThreshold = 0.1f; // seconds between uses the base reports

    float m_NextTimeCanUse = 0.f; // game time before which subclasses refuse a use
    std::shared_ptr<ItemProperty::Value> m_AmmoProperty;
    int m_AmmoToAdd = 0; // rounds still to load in the running reload
    bool m_UseClickBuffer = false;
};

} // namespace Ordvane
