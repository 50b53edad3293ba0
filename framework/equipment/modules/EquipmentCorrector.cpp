/*
 * Changes the look of cartridge models and the pose of rig bones in answer to two events, a
 * changed ammunition count and a started reload. Start gathers the item, the bones' rest poses and
 * the cartridge copies, then runs the ammunition step once by hand. A shot leads through
 * OnAmmoChanged to ApplySpent and, at zero rounds, to ApplyEmpty, after a delay while the object
 * is active. A reload clears the empty flag and lets RefillCartridges bring the cartridges back.
 * LateUpdate turns that flag into bone poses. Cartridge 0 is the first to be spent.
 */
#include "framework/equipment/modules/EquipmentCorrector.h"

#include "framework/core/Player.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/equipment/misc/CartridgeObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace Ordvane {

using Platform::Vector3;
using Method = CartridgeChangeMethod;

HH_REGISTER_RECORD(Ordvane::EquipmentCorrector::CartridgeCorrector, RegisterCartridgeCorrectorFields)
{
    using S = EquipmentCorrector::CartridgeCorrector;
    r.Field("CartridgeChangeMethod", &S::CartridgeChangeMethod);
    r.Field("ChangeCartridgeWhileFiring", &S::ChangeCartridgeWhileFiring);
    r.Field("ChangeCartridgeDelay", &S::ChangeCartridgeDelay).Range(0, 60).Unit("s");
    r.Field("CartridgePrefab", &S::CartridgePrefab);
    r.Field("FakeExtraCartridges", &S::FakeExtraCartridges);
    r.Field("BulletOffsets", &S::BulletOffsets).Range(-10, 10).Unit("m");
    r.Field("BulletsRotation", &S::BulletsRotation).Range(-360, 360).Unit("degrees");
    r.Field("CassingDelay", &S::CassingDelay).Range(0, 60).Unit("s");
    r.Field("CartridgeDelay", &S::CartridgeDelay).Range(0, 60).Unit("s");
    r.Field("DisableAllCartridgesDelay", &S::DisableAllCartridgesDelay).Range(0, 60).Unit("s");
}
HH_REGISTER_RECORD(Ordvane::EquipmentCorrector::MovingPart, RegisterMovingPartFields)
{
    using S = EquipmentCorrector::MovingPart;
    r.Field("BoneName", &S::BoneName);
    r.Field("EmptyPosition", &S::EmptyPosition).Range(-10, 10).Unit("m");
    r.Field("EmptyRotation", &S::EmptyRotation).Range(-360, 360).Unit("degrees");
}
HH_REGISTER_RECORD(Ordvane::EquipmentCorrector::MovingPartsCorrector, RegisterMovingPartsCorrectorFields)
{
    using S = EquipmentCorrector::MovingPartsCorrector;
    r.Field("MoveToEmptyPosDelay", &S::MoveToEmptyPosDelay).Range(0, 60).Unit("s");
    r.Field("MovingParts", &S::MovingParts);
}

// Only the two settings records are registered as fields; the item, bones, cartridges and flags
// are run-time state that Start and the event steps fill.
HH_REGISTER_COMPONENT(EquipmentCorrector, FPEquipmentComponent)
void EquipmentCorrector::RegisterType(Platform::TypeBuilder<EquipmentCorrector>& t)
{
    t.Field("m_CartridgeCorrector", &EquipmentCorrector::m_CartridgeCorrector);
    t.Field("m_MovingPartsCorrector", &EquipmentCorrector::m_MovingPartsCorrector);
}

// Gives 0 without an item, so a count bounded by it comes out as no cartridges.
int EquipmentCorrector::MagazineSize() const
{
    const EquipmentItem* item = m_Item.get();
    return item ? item->Ammo().MagazineSize : 0;
}

// False until Start has found both the item and a player, since the comparison needs the two of
// them.
bool EquipmentCorrector::IsHeld() const
{
    const Ordvane::Player* player = m_ListenedPlayer.get();
    return player && m_Item && player->ActiveEquipmentItem.Get().get() == m_Item.get();
}

// Gives null for an index outside the list and for a cartridge that has gone. Callers count in
// rounds, which can outnumber the models: with a magazine of 30 and 5 cartridges, indices 5 to 29
// give null and are skipped.
CartridgeObject* EquipmentCorrector::At(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_Cartridges.size()))
        return nullptr;
    return m_Cartridges[static_cast<size_t>(index)].get();
}

// Without an item or a handler it stops before any listener is added, and OnDestroy then finds
// nothing to undo beyond an empty list.
void EquipmentCorrector::Start()
{
    m_Item = GetComponent<EquipmentItem>();
    EquipmentItem* item = m_Item.get();
    EquipmentHandler* handler = Handler();
    if (!item || !handler)
        return;
    const EquipmentHandler::EquipmentSettings settings = handler->EquipSettings();
    if (Platform::Transform* armature = settings.Armature.get())
        for (const MovingPart& part : m_MovingPartsCorrector.MovingParts) {
            Bone bone;
            if (Platform::Transform* t = armature->FindDeepChild(part.BoneName)) {
                bone.Transform = t;
                bone.RestPosition = t->localPosition();
                bone.RestRotation = t->localRotation();
            }
            // A bone that was not found is still added, with a null transform, because LateUpdate
            // pairs bones and moving parts by index.
            m_Bones.push_back(bone);
        }

    item->CurrentAmmoInfo.AddChangeListener<&EquipmentCorrector::AmmoChanged>(this);
    if (Ordvane::Player* player = Player()) {
        player->Reload.AddStartListener<&EquipmentCorrector::ReloadStarted>(this);
        // The player is remembered so that OnDestroy removes the listener from the same one it was
        // added to.
        m_ListenedPlayer = player;
    }

    // Cartridges go on the bones there are, never past the magazine nor past the bones.
    if (Platform::GameObject* prefab = m_CartridgeCorrector.CartridgePrefab.get()) {
        const auto& offsets = m_CartridgeCorrector.BulletOffsets;
        // The smallest of the three counts wins: 8 offsets, 6 bones and a magazine of 5 give 5
        // cartridges. The inner max matters because a negative size cast to size_t would turn huge
        // and no longer limit anything.
        const size_t count = std::min({offsets.size(), settings.BulletBones.size(), static_cast<size_t>(std::max(MagazineSize(), 0))});
        for (size_t i = 0; i < count; ++i) {
            Platform::Transform* bone = settings.BulletBones[i].get();
            if (!bone)
                continue;
            Platform::GameObject* copy = Platform::Instantiate(prefab, bone, false);
            if (!copy)
                continue;
            copy->SetActive(true);
            copy->transform()->setLocalPosition(copy->transform()->localPosition() + offsets[i]);
            // Position and angles are added to the prefab's own local values, component by
            // component, so a zero offset keeps the pose the prefab was authored with.
            copy->transform()->setLocalEulerAngles(copy->transform()->localEulerAngles() + m_CartridgeCorrector.BulletsRotation);
            if (auto* cartridge = copy->GetComponent<CartridgeObject>())
                m_Cartridges.emplace_back(cartridge);
        }
    }
    // The listener hears later changes only, so the starting count is passed in here, once the
    // cartridges exist. The initial -1 in m_PreviousInMagazine keeps a full magazine from counting
    // as unchanged.
    OnAmmoChanged(item->CurrentAmmoInfo.Get());
}

void EquipmentCorrector::OnDestroy()
{
    if (EquipmentItem* item = m_Item.get())
        item->CurrentAmmoInfo.RemoveChangeListener<&EquipmentCorrector::AmmoChanged>(this);
    if (Ordvane::Player* player = m_ListenedPlayer.get())
        player->Reload.RemoveStartListener<&EquipmentCorrector::ReloadStarted>(this);
    // The copies are parented to the handler's bullet bones, so they are destroyed one by one here
    // instead of being left on the rig.
    for (auto& cartridge : m_Cartridges)
        if (CartridgeObject* c = cartridge.get())
            Platform::Destroy(c->gameObject());
    m_Cartridges.clear();
}

void EquipmentCorrector::OnAmmoChanged(const EquipmentItem::AmmoInfo& info)
{
    const int n = info.CurrentInMagazine;
    const int previous = m_PreviousInMagazine;
    // Stored before the early returns, so the next call compares with the latest count even when
    // this one does nothing.
    m_PreviousInMagazine = n;
    // This setting gates the empty pose as well as the cartridges, since both are started below.
    if (!m_CartridgeCorrector.ChangeCartridgeWhileFiring)
        return;
    // A full magazine that stays full means something else in the ammunition info changed, such as
    // the storage, and no round was spent.
    if (previous == n && n == MagazineSize())
        return;
    if (!gameObject()->activeInHierarchy()) {
        // Nothing of it is on show to animate: the cartridges and the empty pose take their
        // state now, ready for when it is drawn again.
        ApplySpent();
        if (n <= 0)
            ApplyEmpty();
        return;
    }
    StartCoroutine(MarkSpent());
    if (n <= 0)
        StartCoroutine(MarkEmpty());
}

// Mixed hides just the bullet here, leaving the case visible; the case is hidden during a reload
// that has too few rounds.
void EquipmentCorrector::ShowSpent(int index)
{
    CartridgeObject* c = At(index);
    if (!c)
        return;
    switch (m_CartridgeCorrector.CartridgeChangeMethod) {
    case Method::DisableWholeCartridge: c->ChangeCartridgeState(false); break;
    case Method::ChangeCartridgeMesh: c->ChangeCartridgeMesh(false); break;
    case Method::DisableBulletMesh:
    case Method::Mixed: c->ChangeBulletState(false); break;
    }
}

Platform::Routine EquipmentCorrector::MarkSpent()
{
    co_await Platform::WaitForSeconds(m_CartridgeCorrector.ChangeCartridgeDelay);
    ApplySpent();
}

// Marks one cartridge per call, the one that belongs to the latest round fired. The count is read
// here and not when the delay began.
void EquipmentCorrector::ApplySpent()
{
    const EquipmentItem* item = m_Item.get();
    if (!item || !m_CartridgeCorrector.CartridgePrefab)
        return;
    const int inMagazine = item->CurrentAmmoInfo.Get().CurrentInMagazine;
    if (m_CartridgeCorrector.FakeExtraCartridges && inMagazine > 0)
        return;
    // With a magazine of 6 and 4 rounds left, k is 2 and cartridge 1 turns spent. A full magazine
    // gives 0 and changes nothing. Faked cartridges get this far only at zero rounds, and then
    // cartridge 0 changes.
    const int k = m_CartridgeCorrector.FakeExtraCartridges ? 1 : MagazineSize() - inMagazine;
    if (k > 0)
        ShowSpent(k - 1);
}

Platform::Routine EquipmentCorrector::MarkEmpty()
{
    co_await Platform::WaitForSeconds(m_MovingPartsCorrector.MoveToEmptyPosDelay);
    ApplyEmpty();
}

void EquipmentCorrector::ApplyEmpty()
{
    // A reload may have begun during the delay and already cleared the flag; setting it again
    // would hold the parts at their empty pose through the reload.
    const Ordvane::Player* player = m_ListenedPlayer.get();
    if (!player || !player->Reload.Active())
        m_WeaponIsEmpty = true;
}

void EquipmentCorrector::OnReloadStart()
{
    m_WeaponIsEmpty = false;
    if (IsHeld() && !m_Cartridges.empty() && m_CartridgeCorrector.CartridgePrefab)
        StartCoroutine(RefillCartridges());
}

// Works in two stages, hiding spent cartridges and then showing loaded ones, each after its own
// delay. Ammunition is read through the lambdas at the moment of use, because the counts can
// change during a wait.
Platform::Routine EquipmentCorrector::RefillCartridges()
{
    const CartridgeCorrector& c = m_CartridgeCorrector;
    auto magazine = [this] { return m_Item ? m_Item->CurrentAmmoInfo.Get().CurrentInMagazine : 0; };
    auto storage = [this] { return m_Item ? m_Item->CurrentAmmoInfo.Get().CurrentInStorage : 0; };
    const int size = MagazineSize();
    if (c.FakeExtraCartridges) {
        // Faked cartridges change look only at an empty magazine, so a reload with rounds left has
        // nothing to put back.
        if (magazine() > 0)
            co_return;
        co_await Platform::WaitForSeconds(c.CartridgeDelay);
        if (CartridgeObject* first = At(0)) {
            first->ChangeCartridgeState(true);
            first->ChangeCartridgeMesh(true);
        }
        co_return;
    }
    int empty = size - magazine();
    bool fullRefill = true;
    // Too few rounds in storage for a full magazine: with size 6, 2 rounds loaded and 3 in
    // storage, cartridges 0 to 3 are hidden and 0 to 2 come back.
    if (c.CartridgeChangeMethod == Method::Mixed && (storage() < size || storage() < magazine())) {
        co_await Platform::WaitForSeconds(c.DisableAllCartridgesDelay);
        empty = storage();
        fullRefill = false;
        for (int i = 0; i < size - magazine(); ++i)
            if (CartridgeObject* cart = At(i)) {
                cart->ChangeCartridgeState(false);
                cart->ChangeBulletState(false);
            }
    } else {
        if (c.CartridgeChangeMethod == Method::Mixed)
            empty = size;
        if (!c.ChangeCartridgeWhileFiring) {
            co_await Platform::WaitForSeconds(c.CassingDelay);
            for (int i = 0; i < empty; ++i)
                if (CartridgeObject* cart = At(i)) {
                    if (c.CartridgeChangeMethod == Method::DisableWholeCartridge)
                        cart->ChangeCartridgeState(false);
                    else if (c.CartridgeChangeMethod == Method::DisableBulletMesh)
                        cart->ChangeBulletState(false);
                }
        }
    }
    // The partial path has already waited DisableAllCartridgesDelay, so only the rest is left: 1 s
    // less 0.6 s is 0.4 s. The max keeps the wait from going negative when that delay is the
    // longer one.
    co_await Platform::WaitForSeconds(std::max(c.CartridgeDelay - (fullRefill ? 0.f : c.DisableAllCartridgesDelay), 0.f));
    for (int i = 0; i < empty; ++i) {
        CartridgeObject* cart = At(i); // bounded by the cartridge list
        if (!cart)
            continue;
        if (c.CartridgeChangeMethod == Method::ChangeCartridgeMesh)
            cart->ChangeCartridgeMesh(true);
        else if (!fullRefill || c.CartridgeChangeMethod == Method::Mixed) {
            // Mixed may have hidden the bullet alone or the whole cartridge too, so both are
            // switched back on.
            cart->ChangeBulletState(true);
            cart->ChangeCartridgeState(true);
        } else if (c.CartridgeChangeMethod == Method::DisableWholeCartridge)
            cart->ChangeCartridgeState(true);
        else
            cart->ChangeBulletState(true);
    }
}

// Writes the poses while the weapon is empty and held, and for one more pass afterwards, in which
// m_PartsMoved is still set and the zero offsets return the bones to rest. After that the bones
// are left alone.
void EquipmentCorrector::LateUpdate()
{
    const bool moved = m_WeaponIsEmpty && IsHeld();
    if (!moved && !m_PartsMoved)
        return;
    // The parts are not animated: their rest pose stands in for the frame's animated pose.
    for (size_t i = 0; i < m_Bones.size() && i < m_MovingPartsCorrector.MovingParts.size(); ++i) {
        Platform::Transform* t = m_Bones[i].Transform.get();
        if (!t)
            continue;
        const MovingPart& part = m_MovingPartsCorrector.MovingParts[i];
        t->setLocalPosition(m_Bones[i].RestPosition + (moved ? part.EmptyPosition : Vector3(0.f)));
        // The empty rotation is multiplied on the right, so it turns the part about its own rest
        // axes.
        t->setLocalRotation(m_Bones[i].RestRotation * Platform::Math::Euler(moved ? part.EmptyRotation : Vector3(0.f)));
    }
    m_PartsMoved = moved;
}

} // namespace Ordvane
