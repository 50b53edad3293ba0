#pragma once
// Decides which inventory item the player holds in first person, when it is taken out and put
// away, and whether a use, aim, reload, fire-mode change or arms change may happen. It answers
// the player's equipment attempts and the Aim and Reload activities (installed on creation);
// everything else goes through the player. Only the first handler of m_EquipmentHandlers holds
// and uses items; every handler gets the arm set.
//
// Two states: idle and waiting to wield. HoldItem unwields the old item at once and waits for its
// put-away time; Update wields the new one once that has passed (at the earliest next frame).
// Tryers on creation (Awake); the first wield and the arms before the first frame (Start).
#include "framework/audio/SoundPlayer.h"
#include "framework/core/LivingEntityComponent.h"
#include "framework/probabilities/ItemSelection.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Routine.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {
class AudioSource;
class Camera;
} // namespace Platform

namespace Ordvane {

class EquipmentHandler;
class EquipmentItem;
class FirstPersonCamera;
class Inventory;
class MouseLook;
class SaveableItem;

// An item category that may be swapped for an item lying in the world.
struct EquippableCategories {
    HH_RECORD_TYPE(EquippableCategories);
    std::string Category;                // category name in the item database
    float MovementSpeedMultiplier = 1.f; // kept with the category; nothing reads it
};

class EquipmentManager : public PlayerComponent {
    HH_COMPONENT(EquipmentManager)
public:
    Platform::Camera* WorldCamera() const;
    FirstPersonCamera* WorldCameraRig() const { return m_WorldCamera.get(); }
    Platform::Camera* ViewCamera() const { return m_ViewCamera.get(); }
    Ordvane::MouseLook* MouseLook() const { return m_Mouselook.get(); }
    bool AutoReload() const { return m_AutoReload; }
    int ArmsIndex() const { return m_ArmsIndex; }
    bool WaitingToWield() const { return m_WaitingToWield; }
    EquipmentHandler* FirstHandler() const;
    Platform::AudioSource* PersistentAudioSource() const { return m_PersistentAudioSource.get(); }

    // Sounds that must outlive the item object (put-away sounds, shot tails).
    void PlayPersistentAudio(SoundPlayer& sound, float volume, ItemSelection::Method selection);
    void PlayPersistentAudio(const Platform::AudioClipPtr& clip, float volume);

    // Puts the held item away (ending reload and use first) and makes `item` the equipped item;
    // it comes out after the old item's put-away time, or next frame when `instantly`.
    void HoldItem(const std::shared_ptr<SaveableItem>& item, bool instantly);
    // Restoring a saved state: holds the current EquippedItem again, instantly.
    void OnLoad();

    // Tryers and listeners of the player's members ----------------------------------------
    bool Try_HoldItem(const std::shared_ptr<SaveableItem>& item, const bool& instantly);
    // True whenever an item is equipped. A delay of 0 or less removes it from the inventory and
    // puts the hands away at once; a positive delay does the same after that many seconds
    // (unless the item has been put away or removed meanwhile).
    bool Try_DestroyHeldItem(const float& delay);
    bool Try_SwapItems(const std::shared_ptr<SaveableItem>& item);
    bool IsSwappable(const std::shared_ptr<SaveableItem>& item);
    bool Try_ChangeFireMode();
    bool Try_ChangeArms();
    bool Try_Use(bool continuously);
    bool TryStart_Aim();
    void OnStop_Aim();
    bool TryStart_Reload();
    void OnStop_Reload();
    void OnChanged_IsCloseToAnObject(const bool& close);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Reads the player's field of view again (the settings page changed it): the view takes it
    // at once unless the player is aiming, and on the aim's end otherwise.
    void ReadFieldOfView();

protected:
    void Install();
    // The click buffer and stamina-per-use questions input and vitals ask about the held item.
    static void InstallInputQueries();
    void Wield();
    void RemoveHeldItem(const std::shared_ptr<SaveableItem>& item);
    void StartFOVChange(float target);
    Platform::Routine SetFOV(float target);
    Platform::Routine DestroyAfter(std::shared_ptr<SaveableItem> item, float delay);
    EquipmentItem* CurrentItem() const;
    Ordvane::Inventory* PlayerInventory();

    // Data -------------------------------------------------------------------------------------
    Platform::Ref<FirstPersonCamera> m_WorldCamera;
    Platform::Ref<Platform::Camera> m_ViewCamera;
    Platform::Ref<Ordvane::MouseLook> m_Mouselook;
    bool m_ReloadWhileRunning = false;
    bool m_AimWhileReloading = false;
    bool m_AutoReload = true;
    bool m_ReloadIfDryFire = true;
    int m_ArmsIndex = 0;
    float m_FOVSetSpeed = 30.f; // degrees per second
    float m_NormalFOV = 75.f;
    float m_AimFOV = 45.f;
    float m_AimPlayerSpeedMultiplier = 0.8f;
    std::vector<Platform::Ref<EquipmentHandler>> m_EquipmentHandlers;
    std::vector<EquippableCategories> m_EquipableCategories;

    // Run-time state ---------------------------------------------------------------------------
    Platform::Ref<Platform::AudioSource> m_PersistentAudioSource;
    float m_NextTimeCanWield = 0.f;
    bool m_WaitingToWield = false;
    Platform::RoutineHandle m_FOVSetter;
    std::unordered_map<std::string, float> m_EquipableItemsCategories;
    Platform::Ref<Ordvane::Player> m_InstalledOn;
};

} // namespace Ordvane
