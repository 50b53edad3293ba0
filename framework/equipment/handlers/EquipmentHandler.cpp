/*
 * Owns the first-person object of the item in hand and dresses the shared item model and arms to
 * match it. WieldItem destroys the old object, has InstantiateItem apply the skin and create the
 * new one from the item database, and then passes it the inventory item. The use methods forward
 * to that object and start UsingItem, which Update ends once no use has happened for a short
 * while. Update also works off two queues of delayed sounds and camera forces that other
 * components fill.
 */
#include "framework/equipment/handlers/EquipmentHandler.h"

#include "framework/audio/AudioUtils.h"
#include "framework/camera/FirstPersonCamera.h"
#include "framework/core/Player.h"
#include "framework/equipment/core/EquipmentManager.h"
#include "framework/equipment/database/FPItemDatabase.h"
#include "framework/equipment/database/FirstPersonArms.h"
#include "framework/equipment/misc/EquipmentAnimation.h"
#include "framework/equipment/types/EquipmentItem.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/SaveableItem.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>

namespace Ordvane {

// The base of the first-person object's components (framework/core) cannot see the handler's type.
void FPEquipmentComponent::Initialize(EquipmentHandler* equipmentHandler) { m_EHandler = equipmentHandler; }

HH_REGISTER_RECORD(Ordvane::EquipmentHandler::BaseSettings, RegisterHandlerBaseSettingsFields)
{
    using S = EquipmentHandler::BaseSettings;
    r.Field("AnimController", &S::AnimController);
    r.Field("AccesoryParent", &S::AccesoryParent);
    r.Field("Item", &S::Item);
    r.Field("RightArm", &S::RightArm);
    r.Field("LeftArm", &S::LeftArm);
}
// OriginalLightPosition is not registered, because OnHandlerStart takes it from LightEffect.
HH_REGISTER_RECORD(Ordvane::EquipmentHandler::EquipmentSettings, RegisterHandlerEquipmentSettingsFields)
{
    using S = EquipmentHandler::EquipmentSettings;
    r.Field("Armature", &S::Armature);
    r.Field("Muzzle", &S::Muzzle);
    r.Field("CasingEjection", &S::CasingEjection);
    r.Field("MagazineEjection", &S::MagazineEjection);
    r.Field("BulletBones", &S::BulletBones);
    r.Field("LightEffect", &S::LightEffect);
}

HH_REGISTER_COMPONENT(EquipmentHandler, PlayerComponent)
void EquipmentHandler::RegisterType(Platform::TypeBuilder<EquipmentHandler>& t)
{
    t.Field("m_BaseSettings", &EquipmentHandler::m_BaseSettings);
    t.Field("m_EquipmentSettings", &EquipmentHandler::m_EquipmentSettings);
}

namespace {

// Gives `target` the mesh of `source`'s filter and copies of its materials.
void CopyLook(Platform::MeshRenderer* target, const std::shared_ptr<Platform::Mesh>& mesh,
              const std::vector<std::shared_ptr<Platform::Material>>& materials)
{
    if (!target)
        return;
    // Without a mesh the target keeps the one it has, while its materials are replaced in any
    // case.
    if (mesh)
        if (auto* filter = target->GetComponent<Platform::MeshFilter>())
            filter->setSharedMesh(mesh);
    // The target gets its own material objects, so changing them at run time does not alter the
    // ones the source uses. Null entries are left out.
    std::vector<std::shared_ptr<Platform::Material>> copies;
    copies.reserve(materials.size());
    for (const auto& m : materials)
        if (m)
            copies.push_back(std::make_shared<Platform::Material>(*m));
    target->setSharedMaterials(std::move(copies));
}

std::shared_ptr<Platform::Mesh> MeshOf(const Platform::MeshRenderer* renderer)
{
    if (!renderer)
        return nullptr;
    auto* filter = renderer->GetComponent<Platform::MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

} // namespace

Platform::AudioSource* EquipmentHandler::CreateEquipmentAudioSource(const std::string& name, Platform::Transform* parent)
{
    if (AudioUtils* utils = AudioUtils::Instance())
        return utils->CreateAudioSource(name, parent, Platform::Vector3(0.f), false, 1.f, 2.5f);
    // Without an AudioUtils instance the source is built by hand on a new object, placed under the
    // parent if there is one.
    Platform::GameObject* go = Platform::GameObject::Create(name, parent ? parent->gameObject()->scene() : nullptr);
    if (parent)
        go->transform()->SetParent(parent, false);
    auto* source = go->AddComponent<Platform::AudioSource>();
    source->setVolume(1.f);
    source->setSpatialBlend(1.f);
    source->setMinDistance(2.5f);
    return source;
}

void EquipmentHandler::Awake() { OnHandlerStart(); }

// Meant to run once per handler: a second run would create another audio source and record the
// current pose of the item model, possibly set by a skin, as the authored one.
void EquipmentHandler::OnHandlerStart()
{
    m_EquipmentManager = GetComponentInParent<Ordvane::EquipmentManager>(true);

    if (Platform::AudioSource* source = CreateEquipmentAudioSource("Audio Source", transform())) {
        // Replaces the minimum distance of 2.5 that CreateEquipmentAudioSource sets.
        source->setMinDistance(1.f);
        source->setMaxDistance(500.f);
        m_AudioSource = source;
    }

    if (!m_BaseSettings.LeftArm || !m_BaseSettings.RightArm)
        Platform::Log::Warning(gameObject()->name() + " is missing the arm model references, assign them in the inspector");

    if (Ordvane::Inventory* inventory = PlayerInventory()) {
        inventory->ContainerChanged.AddListener<&EquipmentHandler::OnContainerChanged>(this);
        // Remembered so that OnDestroy unsubscribes from this same inventory, whatever
        // PlayerInventory would return by then.
        m_ListenedInventory = inventory;
    }
    // The in-use check reads the attempts' last execution times, which are stamped only for
    // attempts that have listeners.
    if (Ordvane::Player* player = Player()) {
        // The handler's address is the key by which OnDestroy removes these empty listeners.
        // CheckUseEnded reads the times they keep stamped.
        player->UseOnce.AddListener(static_cast<const void*>(this), [] {});
        player->UseContinuously.AddListener(static_cast<const void*>(this), [] {});
        m_ListenedPlayer = player;
    }

    if (Platform::Transform* light = m_EquipmentSettings.LightEffect.get())
        m_EquipmentSettings.OriginalLightPosition = light->localPosition();

    // The authored bones and model pose are saved before any skin is applied, since ApplySkin
    // overwrites both and returns to these values for skins that bring none of their own.
    m_AuthoredBulletBones = m_EquipmentSettings.BulletBones;
    if (Platform::MeshRenderer* model = m_BaseSettings.Item.get()) {
        m_ItemModelPosition = model->transform()->localPosition();
        m_ItemModelRotation = model->transform()->localRotation();
        m_ItemModelScale = model->transform()->localScale();
    }
}

void EquipmentHandler::ApplySkin(const EquipmentSkin* skin)
{
    // The parts copied for the previous skin go first, even when there is no new skin to apply.
    for (auto& part : m_SkinParts)
        if (Platform::GameObject* go = part.get())
            Platform::Destroy(go);
    m_SkinParts.clear();
    Platform::MeshRenderer* model = m_BaseSettings.Item.get();
    if (!skin || !model)
        return;
    // May be null, in which case the mesh is null too and the model keeps its current one.
    Platform::MeshRenderer* source = skin->FPMesh.get();
    // The database's materials win; without any the model keeps its own (one per sub-mesh).
    CopyLook(model, skin->Mesh(), skin->FPMaterials.empty() && source ? source->sharedMaterials() : skin->FPMaterials);

    auto* filter = source ? source->GetComponent<Platform::MeshFilter>() : nullptr;
    Platform::Transform* t = model->transform();
    // A built skin is one whose mesh filter has parts. It implies a non-null source, and so a
    // non-null pose, which the lines below rely on when they dereference pose.
    const bool built = filter && filter->HasParts();
    const Platform::Transform* pose = source ? source->transform() : nullptr;
    // An ordinary skin goes back to the authored pose, so the pose of a built skin worn before it
    // does not stay behind.
    t->setLocalPosition(built ? pose->localPosition() : m_ItemModelPosition);
    t->setLocalRotation(built ? pose->localRotation() : m_ItemModelRotation);
    t->setLocalScale(built ? pose->localScale() : m_ItemModelScale);

    // A built model may hold the arms where its hands grip ("LeftArm"/"RightArm" children:
    // poses in the arms' own parent space); otherwise the arms keep their authored pose.
    std::vector<Platform::Ref<Platform::Transform>> bulletBones;
    // Side 0 is the left arm and side 1 the right; a missing arm is skipped.
    for (int side = 0; side < 2; ++side) {
        Platform::MeshRenderer* arm = (side == 0 ? m_BaseSettings.LeftArm : m_BaseSettings.RightArm).get();
        if (!arm)
            continue;
        ArmPose& authored = m_ArmPoses[side];
        // Captured the first time the arm is seen, before the lines below move it. Capturing again
        // later could record a skin's grip pose as the authored one.
        if (!authored.Captured) {
            authored = {arm->transform()->localPosition(), arm->transform()->localRotation(), true};
        }
        const Platform::Transform* armPose = built ? pose->Find(side == 0 ? "LeftArm" : "RightArm") : nullptr;
        arm->transform()->setLocalPosition(armPose ? armPose->localPosition() : authored.Position);
        arm->transform()->setLocalRotation(armPose ? armPose->localRotation() : authored.Rotation);
    }
    // Reset first, so a skin without cartridge seats uses the authored bones and not those of the
    // skin before it.
    m_EquipmentSettings.BulletBones = m_AuthoredBulletBones;
    if (!built)
        return;
    for (Platform::Transform* child : pose->children()) {
        const std::string& name = child->gameObject()->name();
        // These two children are poses, already read above, and not visible parts to copy.
        if (name == "LeftArm" || name == "RightArm")
            continue;
        // Copied under the item model, so the part moves with it. The copy is activated explicitly
        // in case the template's child is inactive.
        if (Platform::GameObject* copy = Platform::Instantiate(child->gameObject(), t, false)) {
            copy->SetActive(true);
            m_SkinParts.push_back(copy);
            // Cartridge seats ("Bullet0", "Bullet1", ... anywhere in the part) in index order.
            for (int i = 0;; ++i) {
                // Counting stops at the first missing number: with Bullet0, Bullet1 and Bullet3,
                // two seats are found. Each part starts again at 0 and its seats are added after
                // those of earlier parts.
                Platform::Transform* bone = copy->transform()->FindDeepChild("Bullet" + std::to_string(i));
                if (!bone)
                    break;
                bulletBones.push_back(bone);
            }
        }
    }
    // Seats found in the parts replace the authored list as a whole; the two are not mixed.
    if (!bulletBones.empty())
        m_EquipmentSettings.BulletBones = std::move(bulletBones);
}

void EquipmentHandler::OnDestroy()
{
    // Works on the objects remembered at start, either of which may be null if it was not found or
    // no longer exists.
    if (Ordvane::Inventory* inventory = m_ListenedInventory.get())
        inventory->ContainerChanged.RemoveListener<&EquipmentHandler::OnContainerChanged>(this);
    if (Ordvane::Player* player = m_ListenedPlayer.get()) {
        player->UseOnce.RemoveListener(static_cast<const void*>(this));
        player->UseContinuously.RemoveListener(static_cast<const void*>(this));
    }
}

Ordvane::Inventory* EquipmentHandler::PlayerInventory()
{
    Ordvane::Player* player = Player();
    if (!player)
        return nullptr;
    if (Ordvane::Inventory* inventory = player->Inventory())
        return inventory;
    return player->GetComponentInChildren<Ordvane::Inventory>(true);
}

FirstPersonCamera* EquipmentHandler::PlayerCamera()
{
    // A found camera is cached. A failed search stores null, so the next call searches again.
    if (m_PlayerCamera)
        return m_PlayerCamera.get();
    FirstPersonCamera* camera = nullptr;
    if (Ordvane::Player* player = Player())
        camera = player->Camera();
    // The player's own camera comes first, then one above the handler in the hierarchy, then one
    // below the player.
    if (!camera)
        camera = GetComponentInParent<FirstPersonCamera>(true);
    if (!camera)
        if (Ordvane::Player* player = Player())
            camera = player->GetComponentInChildren<FirstPersonCamera>(true);
    m_PlayerCamera = camera;
    return camera;
}

void EquipmentHandler::OnContainerChanged()
{
    // Any container change refreshes the ammo figures, since the ammo may lie in a different
    // container from the item.
    if (EquipmentItem* item = m_CurrentItem.get(); item && item->NeedsAmmoToUse())
        item->UpdateAmmoInfo();
}

// Wielding ---------------------------------------------------------------------------------------

void EquipmentHandler::WieldItem(const std::shared_ptr<SaveableItem>& item)
{
    // The old object is dropped before the new one is made. InstantiateItem can return without
    // creating anything, and m_CurrentItem must then be null instead of pointing at the destroyed
    // item.
    if (EquipmentItem* current = m_CurrentItem.get())
        Platform::Destroy(current->gameObject());
    m_CurrentItem = nullptr;

    // A null item gives an empty name, for which the database returns its unarmed entry; bare
    // hands take the same path as any other item.
    InstantiateItem(item ? item->Name() : std::string());

    // Queued sounds are raw pointers that may lead into the old item. The queues are cleared
    // before Wield is called, so what Wield queues is kept.
    ClearDelayedSounds();
    ClearDelayedCamForces();

    m_LastChangeItemTime = Platform::Time::time();
    m_CurrentlyAttachedItem = item;

    // Comes after InstantiateItem has initialized the components, so they already know their
    // handler when Wield runs.
    if (EquipmentItem* current = m_CurrentItem.get())
        current->Wield(item);

    // The item model outlives item changes, so if it was switched off during the last item it has
    // to be switched on again here.
    if (Platform::GameObject* model = ItemModelTransform(); model && !model->activeSelf())
        model->SetActive(true);

    OnSelected.Send(true);
}

void EquipmentHandler::InstantiateItem(const std::string& itemName)
{
    FPItemDatabase* database = FPItemDatabase::Default();
    if (!database)
        return; // logged once by the database
    const FPItem& entry = database->GetFPItemData(itemName);

    // Applied before the template check, so an entry without a first-person object still changes
    // the look of the model. The first skin is used for every item.
    ApplySkin(entry.GetEquipmentSkin(0));

    Platform::GameObject* templateObject = entry.FPItemData();
    if (!templateObject)
        return;
    // Created as a child of the handler whatever the entry's spawn method says.
    Platform::GameObject* copy = Platform::Instantiate(templateObject, transform(), false);
    if (!copy)
        return;
    auto* equipmentItem = copy->GetComponent<EquipmentItem>();
    if (!equipmentItem) {
        // Nothing would ever remove an object the handler does not hold as its item.
        Platform::Log::Warningf("The first-person object '{}' has no equipment item and is not used.", copy->name());
        Platform::Destroy(copy);
        return;
    }
    // Set before the components are initialized, so that they can already reach the current item
    // through the handler.
    m_CurrentItem = equipmentItem;

    if (auto* animation = copy->GetComponent<EquipmentAnimation>())
        animation->AssignAnimations(Animator());

    // Includes components on child objects. The base Initialize stores the handler pointer, so a
    // component should not use m_EHandler before this point.
    for (FPEquipmentComponent* component : copy->GetComponentsInChildren<FPEquipmentComponent>(true))
        component->Initialize(this);
}

void EquipmentHandler::UnwieldItem()
{
    // The object itself stays: m_CurrentItem still refers to it until the next WieldItem destroys
    // it.
    if (EquipmentItem* current = m_CurrentItem.get())
        current->Unwield();
    m_CurrentlyAttachedItem.reset();
    OnSelected.Send(false);
}

// Using ------------------------------------------------------------------------------------------

bool EquipmentHandler::TryUseOnce(Platform::Camera* camera)
{
    bool used = false;
    if (EquipmentItem* item = m_CurrentItem.get()) {
        used = item->TryUseOnce(camera);
        if (used) {
            // The activity starts before OnUseStart, so the item sees UsingItem as active there.
            // CheckUseEnded is the counterpart that stops it.
            UsingItem.ForceStart();
            item->OnUseStart();
        }
    }
    // Sent for failed attempts too; the second argument tells single uses (false) from continuous
    // ones (true).
    ItemUsed.Send(used, false);
    return used;
}

bool EquipmentHandler::TryUseContinuously(Platform::Camera* camera)
{
    bool used = false;
    if (EquipmentItem* item = m_CurrentItem.get()) {
        used = item->TryUseContinuously(camera);
        if (used) {
            UsingItem.ForceStart();
            item->OnUseStart();
        }
    }
    // Same message as in TryUseOnce, with true marking a continuous use.
    ItemUsed.Send(used, true);
    return used;
}

// Arms -------------------------------------------------------------------------------------------

void EquipmentHandler::UpdateFirstPersonArms(int armIndex)
{
    FirstPersonArms* arms = FirstPersonArms::Default();
    const FirstPersonArmsData* set = arms ? arms->GetFirstPersonArms(armIndex) : nullptr;
    // Without an asset or a set the rig keeps its current arms and accessory.
    if (!set)
        return;
    // Each side only when both the rig's renderer and the set's model exist.
    if (Platform::MeshRenderer* left = set->LeftArm.get())
        CopyLook(m_BaseSettings.LeftArm.get(), MeshOf(left), left->sharedMaterials());
    if (Platform::MeshRenderer* right = set->RightArm.get())
        CopyLook(m_BaseSettings.RightArm.get(), MeshOf(right), right->sharedMaterials());

    if (Platform::Transform* parent = m_BaseSettings.AccesoryParent.get()) {
        // The old accessory is removed even when the new set has none, so it does not stay on the
        // wrong arms.
        if (Platform::GameObject* old = m_CurrentAccesory.get())
            Platform::Destroy(old);
        m_CurrentAccesory = nullptr;
        if (Platform::GameObject* model = set->AccesoryModel.get())
            m_CurrentAccesory = Platform::Instantiate(model, parent, false);
    }
}

// Queues -----------------------------------------------------------------------------------------

void EquipmentHandler::PlayAudio(SoundPlayer& sound, float volume, ItemSelection::Method selection)
{
    sound.Play(selection, m_AudioSource.get(), volume);
}

void EquipmentHandler::PlayDelayedSound(DelayedSound& sound, Platform::Component* owner)
{
    // Stores the address of the sound, so the sound must stay in place until it is played or the
    // queue is cleared. Queued at time 10 with a delay of 0.4, it is due at 10.4. The owner lets
    // PlayDueSounds drop it once that component is gone.
    m_QueuedSounds.emplace_back(&sound, Platform::Time::time() + sound.GetDelay(), owner);
}

void EquipmentHandler::PlaySounds(std::vector<DelayedSound>& sounds, Platform::Component* owner)
{
    // Iterates by reference because the queue points at the elements themselves; the caller's
    // vector must not be resized while they wait.
    for (DelayedSound& sound : sounds)
        PlayDelayedSound(sound, owner);
}

void EquipmentHandler::PlayCameraForce(const DelayedCameraForce& force)
{
    m_QueuedCamForces.push_back(QueuedCameraForce::FromNow(force));
}

void EquipmentHandler::PlayCameraForces(const std::vector<DelayedCameraForce>& forces)
{
    for (const DelayedCameraForce& force : forces)
        PlayCameraForce(force);
}

void EquipmentHandler::Update()
{
    // One time value serves all three steps, so they agree on what is due in this frame.
    const float now = Platform::Time::time();
    PlayDueSounds(now);
    PlayDueCameraForces(now);
    CheckUseEnded(now);
}

void EquipmentHandler::PlayDueSounds(float now)
{
    // Collected first: playing may not touch the queue, but a listener of the sound might.
    std::vector<QueuedSound> due;
    // Moves the due sounds to the back and keeps the order within both groups: with a and c due
    // but not b, the queue a, b, c becomes b, then a, c.
    auto split = std::stable_partition(m_QueuedSounds.begin(), m_QueuedSounds.end(),
                                       [now](const QueuedSound& q) { return !q.IsDue(now); });
    due.assign(split, m_QueuedSounds.end());
    m_QueuedSounds.erase(split, m_QueuedSounds.end());
    // A sound queued without an owner is played in any case. With an owner that no longer exists
    // it is skipped before q.Sound is touched, as that pointer may have gone with the owner.
    for (QueuedSound& q : due)
        if (!q.HasOwner || q.Owner)
            q.Sound->Sound.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1.f);
}

void EquipmentHandler::PlayDueCameraForces(float now)
{
    std::vector<QueuedCameraForce> due;
    // Split as in PlayDueSounds. The due forces leave the queue before the camera is looked up, so
    // without a camera they are dropped and not retried.
    auto split = std::stable_partition(m_QueuedCamForces.begin(), m_QueuedCamForces.end(),
                                       [now](const QueuedCameraForce& q) { return !q.IsDue(now); });
    due.assign(split, m_QueuedCamForces.end());
    m_QueuedCamForces.erase(split, m_QueuedCamForces.end());
    // Spares the camera search, which can walk the hierarchy, in frames with nothing to apply.
    if (due.empty())
        return;
    FirstPersonCamera* camera = PlayerCamera();
    if (!camera)
        return;
    for (const QueuedCameraForce& q : due)
        camera->AddRotationForce(q.DelayedForce.Force);
}

void EquipmentHandler::CheckUseEnded(float now)
{
    EquipmentItem* item = m_CurrentItem.get();
    Ordvane::Player* player = Player();
    if (!UsingItem.Active())
        return;
    // The grace period is twice the time between uses, at most 0.3 s: 0.1 gives 0.2, while 0.25
    // gives 0.5 and is cut to 0.3. This keeps UsingItem active between the shots of continuous
    // fire. Without an item it is 0.
    const float t = item ? std::clamp(2.f * item->GetTimeBetweenUses(), 0.f, 0.3f) : 0.f;
    const float lastOnce = player ? player->UseOnce.LastExecutionTime() : 0.f;
    const float lastContinuous = player ? player->UseContinuously.LastExecutionTime() : 0.f;
    // Both kinds of use must have lapsed. With a last use at 5.0 and a period of 0.2, the use ends
    // in the first frame after 5.2.
    if (now > lastOnce + t && now > lastContinuous + t) {
        UsingItem.ForceStop();
        // The activity is stopped even when the item is gone; there is then no one to tell.
        if (item)
            item->OnUseEnd();
    }
}

Platform::GameObject* EquipmentHandler::ItemModelTransform() const
{
    // Gives the object of the shared item model that skins are applied to, not the object created
    // for the current item.
    Platform::MeshRenderer* item = m_BaseSettings.Item.get();
    return item ? item->gameObject() : nullptr;
}

Platform::Transform* EquipmentHandler::ItemTransform() const
{
    EquipmentItem* item = m_CurrentItem.get();
    // Falls back to the handler's own transform, so callers get a usable position with no item in
    // hand.
    return item ? item->transform() : transform();
}

} // namespace Ordvane
