/*
 * Provides the shared behaviour of items held in first person: registered settings, effects on
 * wielding and putting away, and ammunition counts. Wield links the item to the ammo property of
 * its inventory entry, and UpdateAmmoInfo depends on that link to publish magazine and storage
 * counts through CurrentAmmoInfo. Animator, manager, inventory and attached item are all reached
 * through the handler, and the helpers return null when there is none, so callers test the result
 * before use.
 */
#include "framework/equipment/types/EquipmentItem.h"

#include "framework/core/Player.h"
#include "framework/equipment/core/EquipmentManager.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/SaveableItem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::EquipmentItem::GeneralSettings, RegisterItemGeneralSettingsFields)
{
    using S = EquipmentItem::GeneralSettings;
    r.Field("FieldOfView", &S::FieldOfView).Range(1, 179).Unit("degrees");
    r.Field("EnableAiming", &S::EnableAiming);
    r.Field("UseWhileAirborne", &S::UseWhileAirborne);
    r.Field("CanStopReloading", &S::CanStopReloading);
    r.Field("StaminaTakePerUse", &S::StaminaTakePerUse).Range(0, 1000).Unit("stamina");
}
HH_REGISTER_RECORD(Ordvane::EquipmentItem::AnimationSettings, RegisterItemAnimationSettingsFields)
{
    using S = EquipmentItem::AnimationSettings;
    r.Field("EquipSpeed", &S::EquipSpeed).Range(0, 10).Unit("factor");
    r.Field("EquipTime", &S::EquipTime).Range(0, 60).Unit("s");
    r.Field("UnequipSpeed", &S::UnequipSpeed).Range(0, 10).Unit("factor");
    r.Field("UnequipTime", &S::UnequipTime).Range(0, 60).Unit("s");
}
HH_REGISTER_RECORD(Ordvane::EquipmentItem::AudioSettings, RegisterItemAudioSettingsFields)
{
    using S = EquipmentItem::AudioSettings;
    r.Field("EquipSounds", &S::EquipSounds);
    r.Field("UnequipSounds", &S::UnequipSounds);
}
HH_REGISTER_RECORD(Ordvane::EquipmentItem::CameraSettings, RegisterItemCameraSettingsFields)
{
    using S = EquipmentItem::CameraSettings;
    r.Field("HasAimCamHeadbob", &S::HasAimCamHeadbob);
    r.Field("AimCamHeadbob", &S::AimCamHeadbob);
    r.Field("EquipCamForces", &S::EquipCamForces);
    r.Field("UnequipCamForces", &S::UnequipCamForces);
}
HH_REGISTER_RECORD(Ordvane::EquipmentItem::AmmoSettings, RegisterItemAmmoSettingsFields)
{
    using S = EquipmentItem::AmmoSettings;
    r.Field("AmmoItem", &S::AmmoItem);
    r.Field("MagazineSize", &S::MagazineSize).Range(0, 10000).Unit("rounds");
    r.Field("StorageSize", &S::StorageSize).Range(0, 100000).Unit("rounds");
}
HH_REGISTER_RECORD(Ordvane::EquipmentItem::AmmoSettingsModule, RegisterItemAmmoModuleFields)
{
    using S = EquipmentItem::AmmoSettingsModule;
    r.Field("NeedAmmoToUse", &S::NeedAmmoToUse);
    r.Field("Settings", &S::Settings);
}

HH_REGISTER_COMPONENT(EquipmentItem, FPEquipmentComponent)
void EquipmentItem::RegisterType(Platform::TypeBuilder<EquipmentItem>& t)
{
    t.Field("m_GeneralSettings", &EquipmentItem::m_GeneralSettings);
    t.Field("m_BaseAnimation", &EquipmentItem::m_BaseAnimation);
    t.Field("m_BaseAudio", &EquipmentItem::m_BaseAudio);
    t.Field("m_BaseCamera", &EquipmentItem::m_BaseCamera);
    t.Field("m_Ammo", &EquipmentItem::m_Ammo);
    t.Field("m_UseThreshold", &EquipmentItem::m_UseThreshold).Range(0, 60).Unit("s");
}

void EquipmentItem::Awake()
{
    // Only items that need ammo are corrected, so that their magazine has room for at least one
    // round. The warning is logged before the assignment because it reports the old value.
    if (m_Ammo.NeedAmmoToUse && m_Ammo.Settings.MagazineSize < 1) {
        Platform::Log::Warningf("'{}': MagazineSize {} is raised to 1.", gameObject()->name(), m_Ammo.Settings.MagazineSize);
        m_Ammo.Settings.MagazineSize = 1;
    }
}

// Base operations --------------------------------------------------------------------------------

bool EquipmentItem::TryUseOnce(Platform::Camera*) { return false; }
// The defaults decline: a plain item cannot be used, reloaded or switched to another fire mode,
// yet it may be aimed.
bool EquipmentItem::TryUseContinuously(Platform::Camera*) { return false; }
bool EquipmentItem::TryStartReloading() { return false; }
bool EquipmentItem::IsDoneReloading() { return false; }
void EquipmentItem::OnReloadEnd() {}
bool EquipmentItem::CanAim() { return true; }
bool EquipmentItem::ChangeFireMode() { return false; }
float EquipmentItem::GetTimeBetweenUses() { return m_UseThreshold; }
void EquipmentItem::OnUseStart() {}
void EquipmentItem::OnUseEnd() {}

// Aiming selects idle index 0 and OnAimEnd puts it back to 1, so the two must stay paired.
void EquipmentItem::OnAimStart()
{
    if (Platform::Animator* animator = HandlerAnimator())
        animator->SetInteger("Idle Index", 0);
}

void EquipmentItem::OnAimEnd()
{
    if (Platform::Animator* animator = HandlerAnimator())
        animator->SetInteger("Idle Index", 1);
}

void EquipmentItem::Wield(const std::shared_ptr<SaveableItem>& item)
{
    if (Platform::Animator* animator = HandlerAnimator()) {
        // The animator belongs to the handler rather than to this item, so a speed left there by
        // another item has to be overwritten.
        animator->SetFloat("Wield Speed", m_BaseAnimation.EquipSpeed);
        animator->Play("Wield");
    }

    // An item passed in takes precedence; the handler's attached item is only the fallback.
    const std::shared_ptr<SaveableItem> attached = item ? item : AttachedItem();
    // Cleared before the search so that an item without an "Ammo" property does not keep the one
    // from an earlier wield. If several properties carry that name, the first is taken.
    m_AmmoProperty.reset();
    if (attached)
        for (const auto& value : attached->Properties())
            if (value && value->Name() == "Ammo") {
                m_AmmoProperty = value;
                break;
            }

    if (m_Ammo.NeedAmmoToUse) {
        if (m_AmmoProperty) {
            // Has to come before UpdateAmmoInfo, which reads the property's current value and
            // publishes it.
            m_AmmoProperty->AdjustValue(0.f, 0.f, static_cast<float>(MagazineSize()));
            UpdateAmmoInfo();
        } else {
            // Wielding carries on after this error, but with no property linked UpdateAmmoInfo
            // returns early and publishes nothing.
            Platform::Log::Error("Wieldable with game object name '" + gameObject()->name() +
                                 "' has ammo enabled but no ammo property found on the item.");
        }
    }

    if (EquipmentHandler* handler = Handler()) {
        handler->PlayCameraForces(m_BaseCamera.EquipCamForces);
        handler->PlaySounds(m_BaseAudio.EquipSounds, this);
    }
}

void EquipmentItem::Unwield()
{
    // Manager() goes through the handler as well, so without a handler neither the sound nor the
    // forces and animation below are played.
    if (EquipmentManager* manager = Manager())
        manager->PlayPersistentAudio(m_BaseAudio.UnequipSounds, 1.f, ItemSelection::Method::RandomExcludeLast);
    if (EquipmentHandler* handler = Handler()) {
        handler->PlayCameraForces(m_BaseCamera.UnequipCamForces);
        if (Platform::Animator* animator = handler->Animator()) {
            animator->SetTrigger("Unwield");
            animator->SetFloat("Unwield Speed", m_BaseAnimation.UnequipSpeed);
        }
    }
}

std::optional<CameraHeadBob> EquipmentItem::AimCamHeadbob() const
{
    // An empty result tells the caller that the item has no head bob of its own for aiming, which
    // a default-valued bob could not express.
    if (!m_BaseCamera.HasAimCamHeadbob)
        return std::nullopt;
    return m_BaseCamera.AimCamHeadbob;
}

// Ammunition -------------------------------------------------------------------------------------

void EquipmentItem::UpdateAmmoInfo()
{
    // Returning here leaves the last published counts in place instead of resetting them to zero.
    if (!m_Ammo.NeedAmmoToUse || !m_AmmoProperty)
        return;
    AmmoInfo info;
    // The property stores a float, and the cast drops any fraction, so 29.9 counts as 29 rounds.
    info.CurrentInMagazine = static_cast<int>(m_AmmoProperty->Val().Current());
    // Caps the reported reserve, not the pouch itself: 250 rounds with a StorageSize of 180 show
    // as 180. The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    info.CurrentInStorage = std::clamp(GetAmmoInPouch(), 0, std::max(0, m_Ammo.Settings.StorageSize));
    CurrentAmmoInfo.Set(info);
}

// Adds up the configured ammo item over the containers whose flag matches the mask. No inventory
// or no ammo item name counts as 0, and null container entries are skipped.
int EquipmentItem::CountAmmo(ItemContainerFlags mask)
{
    Ordvane::Inventory* inventory = PlayerInventory();
    if (!inventory || m_Ammo.Settings.AmmoItem.empty())
        return 0;
    int count = 0;
    for (const auto& container : inventory->Containers())
        if (container && MatchesMask(container->Flag(), mask))
            count += container->GetItemCount(m_Ammo.Settings.AmmoItem);
    return count;
}

// Counts across all containers, whereas the storage figure in UpdateAmmoInfo uses the pouch alone,
// so the two can differ.
int EquipmentItem::GetAmmoCount() { return CountAmmo(AllContainers); }
int EquipmentItem::GetAmmoInPouch() { return CountAmmo(ItemContainerFlags::AmmoPouch); }

// Takes rounds from the ammo pouch only and returns what RemoveItems reports. Requests below 1 are
// refused before they reach the inventory.
int EquipmentItem::GetAmmoFromInventory(int amount)
{
    Ordvane::Inventory* inventory = PlayerInventory();
    if (!inventory || amount < 1)
        return 0;
    return inventory->RemoveItems(m_Ammo.Settings.AmmoItem, amount, ItemContainerFlags::AmmoPouch);
}

int EquipmentItem::AddAmmoToInventory(int amount)
{
    Ordvane::Inventory* inventory = PlayerInventory();
    if (!inventory || amount < 1)
        return 0;
    return inventory->AddItem(m_Ammo.Settings.AmmoItem, amount, ItemContainerFlags::Storage);
}

int EquipmentItem::TryGetMagazineSize()
{
    // With no item attached the size falls back to 100, which gives WeaponRecoil a nonzero
    // divisor: 5 continuous uses then read its curve at 0.05.
    return AttachedItem() ? MagazineSize() : 100;
}

// Helpers ----------------------------------------------------------------------------------------

Platform::Animator* EquipmentItem::HandlerAnimator() const
{
    EquipmentHandler* handler = Handler();
    return handler ? handler->Animator() : nullptr;
}

EquipmentManager* EquipmentItem::Manager() const
{
    EquipmentHandler* handler = Handler();
    return handler ? handler->EquipmentManager() : nullptr;
}

Ordvane::Inventory* EquipmentItem::PlayerInventory()
{
    EquipmentHandler* handler = Handler();
    return handler ? handler->PlayerInventory() : nullptr;
}

std::shared_ptr<SaveableItem> EquipmentItem::AttachedItem() const
{
    EquipmentHandler* handler = Handler();
    return handler ? handler->CurrentlyAttachedItem() : nullptr;
}

} // namespace Ordvane
