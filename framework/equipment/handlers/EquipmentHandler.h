#pragma once
// The first-person rig the player looks through: animated arms with a slot for one item model.
// Wielding an inventory item creates its first-person object (from the first-person item
// database) under the handler, dresses the rig's item model with the entry's skin, gives the
// arms the item's animations and hands control to the item's EquipmentItem. Also owns the two
// timed queues through which equipment plays sounds and camera kicks after a delay (both emptied
// on every wield, so nothing of the previous item plays after the next one appears), and keeps
// UsingItem active while uses keep coming.
//
// Set-up on creation (Awake); queues and the in-use check every frame (Update). Sits below the
// EquipmentManager (found among the parents) and below the player's FirstPersonCamera.
#include "framework/audio/SoundPlayer.h"
#include "framework/camera/DelayedCameraForce.h"
#include "framework/camera/QueuedCameraForce.h"
#include "framework/core/LivingEntityComponent.h"
#include "framework/equipment/misc/QueuedSound.h"
#include "framework/events/Activity.h"
#include "framework/events/Message.h"
#include "framework/probabilities/ItemSelection.h"
#include "platform/render/MeshRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class AudioSource;
class Animator;
class Camera;
} // namespace Platform

namespace Ordvane {

class EquipmentItem;
class EquipmentManager;
class Inventory;
class FirstPersonCamera;
class SaveableItem;

class EquipmentHandler : public PlayerComponent {
    HH_COMPONENT(EquipmentHandler)
public:
    struct BaseSettings {
        HH_RECORD_TYPE(BaseSettings);
        Platform::Ref<Platform::Animator> AnimController;  // every equipment parameter is set here
        Platform::Ref<Platform::Transform> AccesoryParent; // optional
        Platform::Ref<Platform::MeshRenderer> Item;        // item model; skins replace its look
        Platform::Ref<Platform::MeshRenderer> RightArm;
        Platform::Ref<Platform::MeshRenderer> LeftArm;
    };
    struct EquipmentSettings {
        HH_RECORD_TYPE(EquipmentSettings);
        Platform::Vector3 OriginalLightPosition{0.f}; // captured at creation
        Platform::Ref<Platform::Transform> Armature;
        Platform::Ref<Platform::Transform> Muzzle;
        Platform::Ref<Platform::Transform> CasingEjection;
        Platform::Ref<Platform::Transform> MagazineEjection;
        std::vector<Platform::Ref<Platform::Transform>> BulletBones;
        Platform::Ref<Platform::Transform> LightEffect; // the muzzle light's object
    };

    // True after an item has been wielded; false after UnwieldItem.
    Message<bool> OnSelected;
    // After every use attempt through the handler: (succeeded, continuously).
    Message<bool, bool> ItemUsed;
    // From the first successful use until no use has succeeded for twice the item's time
    // between uses (at most 0.3 s), or until a new item is held.
    Activity UsingItem;

    // Replaces the item in the hands with the first-person object of `item` (the bare hands for
    // null or an item the database does not list). Called by equipment management only.
    virtual void WieldItem(const std::shared_ptr<SaveableItem>& item);
    // Creates the first-person object for `itemName` under the handler; afterwards CurrentItem()
    // is its EquipmentItem, or null when the entry has no template or the template no item.
    virtual void InstantiateItem(const std::string& itemName);
    // The current item's Unwield, then forgets the inventory item and sends OnSelected(false).
    void UnwieldItem();

    // The current item's operation; on success UsingItem is force-started and OnUseStart runs.
    // ItemUsed is sent either way.
    bool TryUseOnce(Platform::Camera* camera);
    bool TryUseContinuously(Platform::Camera* camera);

    // Dresses both arms from arm set `armIndex` (clamped) and swaps the accessory.
    void UpdateFirstPersonArms(int armIndex);

    // At once on the handler's source.
    void PlayAudio(SoundPlayer& sound, float volume, ItemSelection::Method selection);
    // Queued at now + delay. `owner` is the component holding the sound (dropped with it).
    void PlayDelayedSound(DelayedSound& sound, Platform::Component* owner = nullptr);
    void PlaySounds(std::vector<DelayedSound>& sounds, Platform::Component* owner = nullptr);
    void PlayCameraForce(const DelayedCameraForce& force);
    void PlayCameraForces(const std::vector<DelayedCameraForce>& forces);
    void ClearDelayedSounds() { m_QueuedSounds.clear(); }
    void ClearDelayedCamForces() { m_QueuedCamForces.clear(); }
    size_t QueuedSoundCount() const { return m_QueuedSounds.size(); }
    size_t QueuedCameraForceCount() const { return m_QueuedCamForces.size(); }

    // Properties --------------------------------------------------------------------------
    Platform::Animator* Animator() const { return m_BaseSettings.AnimController.get(); }
    // The object of the Item renderer, or null.
    Platform::GameObject* ItemModelTransform() const;
    // The current item's transform, or the handler's own.
    Platform::Transform* ItemTransform() const;
    EquipmentSettings EquipSettings() const { return m_EquipmentSettings; }
    const BaseSettings& Base() const { return m_BaseSettings; }
    EquipmentItem* CurrentItem() const { return m_CurrentItem.get(); }
    const std::shared_ptr<SaveableItem>& CurrentlyAttachedItem() const { return m_CurrentlyAttachedItem; }
    float LastChangeItemTime() const { return m_LastChangeItemTime; }
    Ordvane::EquipmentManager* EquipmentManager() const { return m_EquipmentManager.get(); }
    Platform::AudioSource* AudioSource() const { return m_AudioSource.get(); }
    Platform::GameObject* CurrentAccessory() const { return m_CurrentAccesory.get(); }
    // The player's inventory (on the player or below it), or null.
    Ordvane::Inventory* PlayerInventory();
    // The player's view camera rig (receives the queued forces), or null.
    FirstPersonCamera* PlayerCamera();

    // A child `name` of `parent` at its origin with a 3D audio source (through AudioUtils when
    // the scene has one): start volume 1, minimum distance 2.5 m.
    static Platform::AudioSource* CreateEquipmentAudioSource(const std::string& name, Platform::Transform* parent);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // Start-up on creation: manager, audio source, arm check, inventory listener, light position.
    virtual void OnHandlerStart();
    void OnContainerChanged();
    void PlayDueSounds(float now);
    void PlayDueCameraForces(float now);
    void CheckUseEnded(float now);
    // Dresses the item model with `skin`: its mesh and materials; a built model (parts in
    // metres) also brings its own pose and its moving parts (the skin template's children,
    // copied below the item model until the next wield), a plain primitive is stretched by the
    // item model's authored pose.
    void ApplySkin(const struct EquipmentSkin* skin);

    BaseSettings m_BaseSettings;
    EquipmentSettings m_EquipmentSettings;

    float m_LastChangeItemTime = 0.f;
    Platform::Ref<Platform::GameObject> m_CurrentAccesory;
    Platform::Ref<EquipmentItem> m_CurrentItem;
    std::shared_ptr<SaveableItem> m_CurrentlyAttachedItem;
    Platform::Ref<Platform::AudioSource> m_AudioSource;
    std::vector<QueuedSound> m_QueuedSounds;
    std::vector<QueuedCameraForce> m_QueuedCamForces;
    Platform::Ref<Ordvane::EquipmentManager> m_EquipmentManager;
    Platform::Ref<Ordvane::Player> m_ListenedPlayer;
    Platform::Ref<Ordvane::Inventory> m_ListenedInventory;
    Platform::Ref<FirstPersonCamera> m_PlayerCamera;
    // The item model's authored local pose, for skins that are plain stretched primitives.
    Platform::Vector3 m_ItemModelPosition{0.f}, m_ItemModelScale{1.f};
    Platform::Quaternion m_ItemModelRotation{1.f, 0.f, 0.f, 0.f};
    std::vector<Platform::Ref<Platform::GameObject>> m_SkinParts; // moving parts of the current skin
    struct ArmPose {
        Platform::Vector3 Position{0.f};
        Platform::Quaternion Rotation{1.f, 0.f, 0.f, 0.f};
        bool Captured = false;
    };
    std::vector<Platform::Ref<Platform::Transform>> m_AuthoredBulletBones;
    ArmPose m_ArmPoses[2]; // left, right: the authored poses, captured at the first wield
};

} // namespace Ordvane
