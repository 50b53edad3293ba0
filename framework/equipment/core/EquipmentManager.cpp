/*
 * Runs item changes and gates what the player does with the item in hand. A request goes to
 * HoldItem, which stores the choice in the player's EquippedItem and starts a wait; when Update
 * finds the wait over, Wield gives the choice to the first handler and publishes that handler's
 * item as ActiveEquipmentItem, so the two can differ during the wait. Aim and Reload are ended
 * with ForceStop, which leaves the clean-up to the stop listeners set in Install. Zooming shares
 * one routine handle, which has to be stopped before the field of view is set by other means.
 */
#include "framework/equipment/core/EquipmentManager.h"

#include "platform/settings/SettingsStore.h"

#include "framework/camera/FirstPersonCamera.h"
#include "framework/camera/MouseLook.h"
#include "framework/core/Player.h"
#include "framework/damage/PlayerVitals.h"
#include "framework/player/PlayerInput_PC.h"
#include "framework/equipment/database/FirstPersonArms.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/equipment/types/EquipmentItem.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemData.h"
#include "framework/inventory/SaveableItem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::EquippableCategories, RegisterEquippableCategoriesFields)
{
    r.Field("Category", &EquippableCategories::Category);
    r.Field("MovementSpeedMultiplier", &EquippableCategories::MovementSpeedMultiplier).Range(0, 10).Unit("factor");
}

HH_REGISTER_COMPONENT(EquipmentManager, PlayerComponent)
void EquipmentManager::RegisterType(Platform::TypeBuilder<EquipmentManager>& t)
{
    t.Field("m_WorldCamera", &EquipmentManager::m_WorldCamera);
    t.Field("m_ViewCamera", &EquipmentManager::m_ViewCamera);
    t.Field("m_Mouselook", &EquipmentManager::m_Mouselook);
    t.Field("m_ReloadWhileRunning", &EquipmentManager::m_ReloadWhileRunning);
    t.Field("m_AimWhileReloading", &EquipmentManager::m_AimWhileReloading);
    t.Field("m_AutoReload", &EquipmentManager::m_AutoReload);
    t.Field("m_ReloadIfDryFire", &EquipmentManager::m_ReloadIfDryFire);
    t.Field("m_ArmsIndex", &EquipmentManager::m_ArmsIndex).Unbounded("an index checked against the arms sets");
    t.Field("m_FOVSetSpeed", &EquipmentManager::m_FOVSetSpeed).Range(0, 1000).Unit("degrees/s");
    t.Field("m_NormalFOV", &EquipmentManager::m_NormalFOV).Range(1, 179).Unit("degrees");
    t.Field("m_AimFOV", &EquipmentManager::m_AimFOV).Range(1, 179).Unit("degrees");
    t.Field("m_AimPlayerSpeedMultiplier", &EquipmentManager::m_AimPlayerSpeedMultiplier).Range(0, 10).Unit("factor");
    t.Field("m_EquipmentHandlers", &EquipmentManager::m_EquipmentHandlers);
    t.Field("m_EquipableCategories", &EquipmentManager::m_EquipableCategories);
}

// Set-up -----------------------------------------------------------------------------------------

void EquipmentManager::Awake()
{
    // A rig placed from its own template cannot point outside itself: the camera rig above, the
    // mouse look of the player and the handlers below stand in for unset references.
    if (!m_WorldCamera)
        m_WorldCamera = GetComponentInParent<FirstPersonCamera>(true);
    if (!m_Mouselook)
        if (Ordvane::Player* player = Player())
            m_Mouselook = player->GetComponentInChildren<Ordvane::MouseLook>(true);
    if (m_EquipmentHandlers.empty())
        for (EquipmentHandler* handler : GetComponentsInChildren<EquipmentHandler>(true))
            m_EquipmentHandlers.emplace_back(handler);

    // The player's field of view from the settings page (degrees, 50..90); the data value stands
    // until the player has chosen one.
    ReadFieldOfView();
    // No aim head bob applies until Wield passes on the one of the item it takes out.
    if (FirstPersonCamera* rig = m_WorldCamera.get())
        rig->SetAimHeadBob(std::nullopt);

    if (Platform::AudioSource* source = EquipmentHandler::CreateEquipmentAudioSource("Persistent Audio Src", transform()))
        m_PersistentAudioSource = source;

    Install();

    m_EquipableItemsCategories.clear();
    // emplace keeps the first entry, so a category listed twice retains its first multiplier.
    // IsSwappable tests presence alone.
    for (const EquippableCategories& c : m_EquipableCategories)
        m_EquipableItemsCategories.emplace(c.Category, c.MovementSpeedMultiplier);
}

// Handlers set themselves up in their own Awake, which may come after this one's.
void EquipmentManager::Start()
{
    // A selection made before this (EquipmentSelection's start) is wielded now, not twice.
    Wield();
    m_WaitingToWield = false;
    for (const auto& handler : m_EquipmentHandlers)
        if (EquipmentHandler* h = handler.get())
            h->UpdateFirstPersonArms(m_ArmsIndex);
}

void EquipmentManager::InstallInputQueries()
{
    // Stateless: they read the player they are asked about, so one installation serves all.
    PlayerInput_PC::SetClickBufferQuery([](Ordvane::Player& player) {
        const EquipmentItem* item = player.ActiveEquipmentItem.Get().get();
        if (!item || !item->UseClickBuffer())
            return false;
        // An item that needs ammunition buffers a click with at least one round in the magazine;
        // at 0 the click is not kept.
        return !item->NeedsAmmoToUse() || item->CurrentAmmoInfo.Get().CurrentInMagazine >= 1;
    });
    PlayerVitals::SetStaminaPerUseQuery([](Ordvane::Player& player) {
        const EquipmentItem* item = player.ActiveEquipmentItem.Get().get();
        return item ? item->StaminaTakePerUse() : 0.f;
    });
}

// m_InstalledOn makes a repeated call for the same player return early, which keeps the stop and
// change listeners from being added twice. The static queries are set before that check, so they
// are in place even without a player.
void EquipmentManager::Install()
{
    InstallInputQueries();
    Ordvane::Player* player = Player();
    if (!player || m_InstalledOn == player)
        return;
    m_InstalledOn = player;
    player->EquipItem.SetTryer(this, &EquipmentManager::Try_HoldItem);
    player->DestroyEquippedItem.SetTryer(this, &EquipmentManager::Try_DestroyHeldItem);
    player->SwapItems.SetTryer(this, &EquipmentManager::Try_SwapItems);
    player->ItemIsSwappable.SetTryer(this, &EquipmentManager::IsSwappable);
    player->ChangeFireMode.SetTryer(this, &EquipmentManager::Try_ChangeFireMode);
    player->ChangeArms.SetTryer(this, &EquipmentManager::Try_ChangeArms);
    // Both kinds of use share Try_Use; the lambdas supply the flag that the attempts themselves do
    // not carry.
    player->UseOnce.SetTryer([this] { return Try_Use(false); });
    player->UseContinuously.SetTryer([this] { return Try_Use(true); });
    player->Aim.AddStartTryer(this, &EquipmentManager::TryStart_Aim);
    player->Aim.AddStopListener<&EquipmentManager::OnStop_Aim>(this);
    player->Reload.AddStartTryer(this, &EquipmentManager::TryStart_Reload);
    player->Reload.AddStopListener<&EquipmentManager::OnStop_Reload>(this);
    player->ObjectInProximity.AddChangeListener<&EquipmentManager::OnChanged_IsCloseToAnObject>(this);
}

void EquipmentManager::OnDestroy()
{
    // The tryers and listeners hold `this`, so they must be detached before the component goes.
    // The remembered player is used rather than Player(), so that detaching reaches the one
    // Install attached to.
    Ordvane::Player* player = m_InstalledOn.get();
    if (!player)
        return;
    player->EquipItem.SetTryer(nullptr);
    player->DestroyEquippedItem.SetTryer(nullptr);
    player->SwapItems.SetTryer(nullptr);
    player->ItemIsSwappable.SetTryer(nullptr);
    player->ChangeFireMode.SetTryer(nullptr);
    player->ChangeArms.SetTryer(nullptr);
    player->UseOnce.SetTryer(nullptr);
    player->UseContinuously.SetTryer(nullptr);
    player->Aim.AddStartTryer(nullptr);
    player->Aim.RemoveStopListener<&EquipmentManager::OnStop_Aim>(this);
    player->Reload.AddStartTryer(nullptr);
    player->Reload.RemoveStopListener<&EquipmentManager::OnStop_Reload>(this);
    player->ObjectInProximity.RemoveChangeListener<&EquipmentManager::OnChanged_IsCloseToAnObject>(this);
    m_InstalledOn = nullptr;
}

// Accessors --------------------------------------------------------------------------------------

Platform::Camera* EquipmentManager::WorldCamera() const
{
    FirstPersonCamera* rig = m_WorldCamera.get();
    return rig ? rig->Camera() : nullptr;
}

// Null when the list is empty or its first reference no longer resolves; the second handler is not
// tried instead.
EquipmentHandler* EquipmentManager::FirstHandler() const
{
    return m_EquipmentHandlers.empty() ? nullptr : m_EquipmentHandlers.front().get();
}

EquipmentItem* EquipmentManager::CurrentItem() const
{
    EquipmentHandler* handler = FirstHandler();
    return handler ? handler->CurrentItem() : nullptr;
}

// The child search is the fallback for a player that returns no inventory of its own, so callers
// get null when there is no player or both ways fail.
Ordvane::Inventory* EquipmentManager::PlayerInventory()
{
    Ordvane::Player* player = Player();
    if (!player)
        return nullptr;
    if (Ordvane::Inventory* inventory = player->Inventory())
        return inventory;
    return player->GetComponentInChildren<Ordvane::Inventory>(true);
}

void EquipmentManager::PlayPersistentAudio(SoundPlayer& sound, float volume, ItemSelection::Method selection)
{
    sound.Play(selection, m_PersistentAudioSource.get(), volume);
}

void EquipmentManager::PlayPersistentAudio(const Platform::AudioClipPtr& clip, float volume)
{
    if (Platform::AudioSource* source = m_PersistentAudioSource.get(); source && clip)
        source->PlayOneShot(clip, volume);
}

// Holding and wielding ---------------------------------------------------------------------------

bool EquipmentManager::Try_HoldItem(const std::shared_ptr<SaveableItem>& item, const bool& instantly)
{
    Ordvane::Player* player = Player();
    // Asking for the item already equipped is refused, so it is not put away and drawn again. Two
    // nulls also compare equal: emptying hands that are already empty returns false.
    if (!player || player->EquippedItem.Get() == item)
        return false;
    HoldItem(item, instantly);
    return true;
}

void EquipmentManager::HoldItem(const std::shared_ptr<SaveableItem>& item, bool instantly)
{
    Ordvane::Player* player = Player();
    if (!player)
        return;
    m_WaitingToWield = true;
    // At time 12 with a put-away time of 0.5 s, the new item may come out after 12.5. When
    // instant, the value stays 12, and the strict comparison in Update holds the item back until
    // the clock has moved on.
    m_NextTimeCanWield = Platform::Time::time();

    EquipmentHandler* handler = FirstHandler();
    // Reload and use end while the old item is still the handler's current one, so OnStop_Reload
    // reaches that item and not its successor. This class has no stop listener on UsingItem, hence
    // the direct call to OnUseEnd.
    if (EquipmentItem* current = handler ? handler->CurrentItem() : nullptr) {
        if (player->Reload.Active())
            player->Reload.ForceStop();
        if (handler->UsingItem.Active()) {
            handler->UsingItem.ForceStop();
            current->OnUseEnd();
        }
        current->Unwield();
        if (!instantly)
            m_NextTimeCanWield += current->UnWieldtime();
    }
    // Null is a valid choice and leads to empty hands. A further call during the wait replaces the
    // choice, and Wield takes the last one.
    player->EquippedItem.Set(item);
}

void EquipmentManager::OnLoad()
{
    // Calls HoldItem directly because Try_HoldItem would refuse the item that is already equipped.
    if (Ordvane::Player* player = Player())
        HoldItem(player->EquippedItem.Get(), true);
}

void EquipmentManager::Wield()
{
    Ordvane::Player* player = Player();
    EquipmentHandler* handler = FirstHandler();
    if (!player || !handler)
        return;
    handler->WieldItem(player->EquippedItem.Get());
    EquipmentItem* item = handler->CurrentItem();
    // Publishes what the handler really holds after the change, which may be null, rather than
    // what was asked for.
    player->ActiveEquipmentItem.Set(item);
    // With empty hands the view camera and the head bob keep the values of the last item.
    if (!item)
        return;
    if (Platform::Camera* view = m_ViewCamera.get())
        view->setFieldOfView(item->FieldOfView());
    if (FirstPersonCamera* rig = m_WorldCamera.get())
        rig->SetAimHeadBob(item->AimCamHeadbob());
}

void EquipmentManager::Update()
{
    Ordvane::Player* player = Player();
    if (!player)
        return;
    // A running reload is polled here. Running ends it first unless m_ReloadWhileRunning allows
    // both; otherwise it lasts until the item reports that it is done.
    if (player->Reload.Active()) {
        EquipmentItem* item = CurrentItem();
        if (!m_ReloadWhileRunning && player->Run.Active())
            player->Reload.ForceStop();
        else if (!item)
            Platform::Log::Error("The Reload activity is active but no wieldable is enabled.");
        else if (item->IsDoneReloading())
            player->Reload.ForceStop();
    }
    if (m_WaitingToWield && Platform::Time::time() > m_NextTimeCanWield) {
        Wield();
        m_WaitingToWield = false;
    }
}

// Destroying and swapping ------------------------------------------------------------------------

void EquipmentManager::RemoveHeldItem(const std::shared_ptr<SaveableItem>& item)
{
    Ordvane::Player* player = Player();
    if (!player || !item)
        return;
    if (Ordvane::Inventory* inventory = PlayerInventory())
        inventory->RemoveItem(item);
    // Through HoldItem, so the old object is put away rather than left in the hands.
    if (player->EquippedItem.Get() == item)
        HoldItem(nullptr, true);
}

bool EquipmentManager::Try_DestroyHeldItem(const float& delay)
{
    Ordvane::Player* player = Player();
    if (!player || !player->EquippedItem.Get())
        return false;
    // This copy keeps the item alive while RemoveHeldItem takes it out of the inventory and
    // replaces EquippedItem.
    const std::shared_ptr<SaveableItem> item = player->EquippedItem.Get();
    // NaN fails the first test, so isfinite is what catches it. An infinite delay would never
    // elapse; both cases remove the item at once.
    if (delay <= 0.f || !std::isfinite(delay))
        RemoveHeldItem(item);
    else
        StartCoroutine(DestroyAfter(item, delay));
    return true;
}

// The item and the delay are taken by value because the routine outlives the call that started it;
// references could dangle after the first co_await.
Platform::Routine EquipmentManager::DestroyAfter(std::shared_ptr<SaveableItem> item, float delay)
{
    co_await Platform::WaitForSeconds(delay);
    Ordvane::Player* player = Player();
    Ordvane::Inventory* inventory = PlayerInventory();
    // Dropped or swapped away meanwhile: it is no longer ours to destroy.
    const bool carried = inventory && inventory->GetItemSlot(item);
    // An item that was merely put away still sits in a slot and is removed too; one that is
    // neither carried nor equipped is left alone.
    if (player && (carried || player->EquippedItem.Get() == item))
        RemoveHeldItem(item);
}

// Swappable means that the item's category is in the table Awake built, so an empty
// m_EquipableCategories allows no swaps. A null item logs an error, which is why Try_SwapItems
// tests the equipped item for null before asking.
bool EquipmentManager::IsSwappable(const std::shared_ptr<SaveableItem>& item)
{
    const ItemData* data = item ? item->Data() : nullptr;
    if (!data) {
        Platform::Log::Error("Item instance or it's data is null!!");
        return false;
    }
    return m_EquipableItemsCategories.count(data->Category()) > 0;
}

bool EquipmentManager::Try_SwapItems(const std::shared_ptr<SaveableItem>& item)
{
    Ordvane::Player* player = Player();
    if (!player)
        return false;
    const std::shared_ptr<SaveableItem> equipped = player->EquippedItem.Get();
    if (!equipped || !IsSwappable(equipped) || !IsSwappable(item))
        return false;
    Ordvane::Inventory* inventory = PlayerInventory();
    // The slot is looked up before the drop, because it is found through the held item and that
    // item is about to leave the inventory.
    ItemSlot* slot = inventory ? inventory->GetItemSlot(equipped) : nullptr;
    // Without a slot the new item would have nowhere to go once the held one is on the floor.
    if (!slot)
        return false;
    if (!inventory->TryDropItem(equipped, true))
        return false;
    // A delay of 0 clears the hands now rather than in a routine, and the instant flag below skips
    // the put-away time for the new item.
    player->DestroyEquippedItem.Try(0.f);
    player->EquipItem.Try(item, true);
    slot->SetItem(item);
    return true;
}

// Fire mode and arms -----------------------------------------------------------------------------

bool EquipmentManager::Try_ChangeFireMode()
{
    Ordvane::Player* player = Player();
    if (!player || player->Reload.Active() || player->Run.Active())
        return false;
    EquipmentItem* item = player->ActiveEquipmentItem.Get().get();
    return item ? item->ChangeFireMode() : false;
}

bool EquipmentManager::Try_ChangeArms()
{
    FirstPersonArms* arms = FirstPersonArms::Default();
    const int count = arms ? arms->GetFirstPersonArmsCount() : 0;
    if (count < 2)
        return false;
    // With 3 sets the index runs 0, 1, 2, 0. A negative index counts as 0 and so moves to 1;
    // without max the remainder could stay negative. The count test above also rules out a
    // division by zero.
    m_ArmsIndex = (std::max(0, m_ArmsIndex) + 1) % count;
    if (EquipmentHandler* handler = FirstHandler())
        handler->UpdateFirstPersonArms(m_ArmsIndex);
    return true;
}

// Using ------------------------------------------------------------------------------------------

bool EquipmentManager::Try_Use(bool continuously)
{
    Ordvane::Player* player = Player();
    EquipmentHandler* handler = FirstHandler();
    EquipmentItem* item = handler ? handler->CurrentItem() : nullptr;
    if (!player || player->Pause.Active() || player->Run.Active() || m_WaitingToWield || !item)
        return false;

    const EquipmentItem::AmmoInfo ammo = item->CurrentAmmoInfo.Get();
    // An empty magazine with something in storage turns the use into a reload attempt, and the
    // result is false because nothing was used. With storage empty too, the request goes on and
    // the handler decides.
    if (ammo.CurrentInMagazine == 0 && m_ReloadIfDryFire && ammo.CurrentInStorage >= 1) {
        player->Reload.TryStart();
        return false;
    }

    const float cost = item->StaminaTakePerUse();
    // Stamina must exceed the cost: at a cost of 10, a stamina of 10 is refused and 12 leaves 2. A
    // cost of 0 skips the test, so such an item works even at zero stamina.
    bool allowed = (player->IsGrounded.Get() || item->UseWhileAirborne()) &&
                   (cost == 0.f || player->Stamina.Get() > cost);
    if (!item->CanStopReloading())
        allowed = allowed && !player->Reload.Active();
    // An item changed at time 20 with a wield time of 0.6 s can first be used after 20.6.
    if (!allowed || Platform::Time::time() <= handler->LastChangeItemTime() + item->WieldTime())
        return false;

    if (!continuously) {
        // A single use may break off a reload if the item permits it and the magazine held
        // something before the use. Continuous use does not end the reload here.
        if (player->Reload.Active() && item->CanStopReloading() && ammo.CurrentInMagazine > 0)
            player->Reload.ForceStop();
        if (!handler->TryUseOnce(WorldCamera()))
            return false;
    } else if (!handler->TryUseContinuously(WorldCamera())) {
        return false;
    }

    // Paid after the handler has accepted, so a refused use costs nothing. Stamina is read again
    // at this point, and max keeps it from going below zero if it fell during the use.
    if (cost > 0.f)
        player->Stamina.Set(std::max(0.f, player->Stamina.Get() - cost));
    return true;
}

// Aiming -----------------------------------------------------------------------------------------

bool EquipmentManager::TryStart_Aim()
{
    Ordvane::Player* player = Player();
    EquipmentItem* item = CurrentItem();
    if (!player || player->Aim.Active() || !item || !item->EnableAiming() || !item->CanAim())
        return false;
    // m_NextTimeCanWield keeps its value after the item is out, so the sum marks the end of the
    // draw: 12.5 plus a wield time of 0.6 s allows aiming after 13.1.
    if (Platform::Time::time() <= m_NextTimeCanWield + item->WieldTime())
        return false;
    if (player->Pause.Active() || player->Run.Active() || player->Reload.Active())
        return false;

    // Nothing is changed until all the refusals above are passed, because OnStop_Aim is what
    // undoes these three steps.
    StartFOVChange(m_AimFOV);
    player->MovementSpeedFactor.Set(m_AimPlayerSpeedMultiplier);
    item->OnAimStart();
    return true;
}

void EquipmentManager::OnStop_Aim()
{
    // StartFOVChange also stops a running zoom, but it is skipped when the camera is already at
    // m_NormalFOV, as when the aim ends before the zoom has moved it. Without this stop the
    // zoom-in would carry on.
    if (m_FOVSetter) {
        StopCoroutine(m_FOVSetter);
        m_FOVSetter = {};
    }
    if (Platform::Camera* camera = WorldCamera(); camera && camera->fieldOfView() != m_NormalFOV)
        StartFOVChange(m_NormalFOV);
    if (Ordvane::Player* player = Player())
        player->MovementSpeedFactor.Set(1.f);
    if (EquipmentItem* item = CurrentItem())
        item->OnAimEnd();
}

void EquipmentManager::ReadFieldOfView()
{
    // Without a stored value the data value stays. A stored 110 becomes 90, and 40 becomes 50.
    if (Platform::SettingsStore::HasKey("fieldOfView"))
        m_NormalFOV = Platform::Math::Clamp(Platform::SettingsStore::GetFloat("fieldOfView", m_NormalFOV), 50.f, 90.f);
    Ordvane::Player* player = Player();
    if (player && player->Aim.Active())
        return;
    // A zoom back from an earlier aim holds its target by value and would pull the camera to the
    // old angle after it is set below.
    if (m_FOVSetter) {
        StopCoroutine(m_FOVSetter);
        m_FOVSetter = {};
    }
    if (Platform::Camera* camera = WorldCamera())
        camera->setFieldOfView(m_NormalFOV);
}

void EquipmentManager::StartFOVChange(float target)
{
    if (m_FOVSetter)
        StopCoroutine(m_FOVSetter);
    m_FOVSetter = StartCoroutine(SetFOV(target));
}

Platform::Routine EquipmentManager::SetFOV(float target)
{
    // The smallest positive float makes the test practically one for equality. It can be met
    // because MoveTowards returns the target itself once it is within one step.
    constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
    for (;;) {
        Platform::Camera* camera = WorldCamera();
        if (!camera || std::fabs(camera->fieldOfView() - target) <= kSmallest)
            break;
        // Scaling by frame time makes the zoom independent of the frame rate: 75 to 45 degrees at
        // 30 degrees per second takes one second, or 0.6 degrees in a frame of 0.02 s.
        const float step = m_FOVSetSpeed * Platform::Time::deltaTime();
        camera->setFieldOfView(Platform::Math::MoveTowards(camera->fieldOfView(), target, step));
        co_await Platform::NextFrame();
    }
    m_FOVSetter = {};
}

// Coming close ends the aim, and OnStop_Aim then restores view and speed; moving away again does
// not resume it.
void EquipmentManager::OnChanged_IsCloseToAnObject(const bool& close)
{
    Ordvane::Player* player = Player();
    if (player && CurrentItem() && close && player->Aim.Active())
        player->Aim.ForceStop();
}

// Reloading --------------------------------------------------------------------------------------

bool EquipmentManager::TryStart_Reload()
{
    Ordvane::Player* player = Player();
    EquipmentItem* item = CurrentItem();
    if (!player || !item)
        return false;
    if (player->Run.Active() && !m_ReloadWhileRunning)
        return false;
    const bool started = item->TryStartReloading();
    // Aiming ends after the item has agreed to reload, so a refused reload leaves the aim as it
    // was.
    if (started && player->Aim.Active() && !m_AimWhileReloading)
        player->Aim.ForceStop();
    return started;
}

// Runs for finished and interrupted reloads alike, since Update, Try_Use and HoldItem all end them
// through ForceStop. OnReloadEnd therefore does not by itself mean that the reload was completed.
void EquipmentManager::OnStop_Reload()
{
    if (EquipmentItem* item = CurrentItem())
        item->OnReloadEnd();
}

} // namespace Ordvane
