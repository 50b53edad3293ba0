/*
 * Turns each drop in the magazine count into a cylinder offset and writes that offset onto the
 * cylinder bone late in the frame. OnAmmoChanged compares the new count with the stored one and
 * starts Turn, which eases m_CyllinderRot towards m_NewCyllinderRot. ResetAfterReload brings both
 * back to zero. These methods change numbers only; LateUpdate alone poses the bone. m_Turning,
 * m_TurnWaiting and m_TurnRoutine tell them whether a turn has to be stopped before the offsets
 * are touched.
 */
#include "framework/equipment/modules/RevolverCyllinderCorrector.h"

#include "framework/core/Player.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace Ordvane {

using Platform::Vector3;

HH_REGISTER_RECORD(Ordvane::RevolverCyllinderCorrector::CyllinderCorrector, RegisterCyllinderCorrectorFields)
{
    using S = RevolverCyllinderCorrector::CyllinderCorrector;
    r.Field("CyllinderBoneName", &S::CyllinderBoneName);
    r.Field("RotationPerShot", &S::RotationPerShot).Range(-360, 360).Unit("degrees");
    r.Field("RotationDelay", &S::RotationDelay).Range(0, 60).Unit("s");
    r.Field("RotationSpeed", &S::RotationSpeed).Range(0, 1000).Unit("1/s");
    r.Field("ReloadResetCyllinderDelay", &S::ReloadResetCyllinderDelay).Range(0, 60).Unit("s");
}

HH_REGISTER_COMPONENT(RevolverCyllinderCorrector, EquipmentCorrector)
void RevolverCyllinderCorrector::RegisterType(Platform::TypeBuilder<RevolverCyllinderCorrector>& t)
{
    t.Field("m_CyllinderCorrector", &RevolverCyllinderCorrector::m_CyllinderCorrector);
}

// The bone's rest rotation is read here, before LateUpdate first writes to it, so later poses have
// a fixed base. If the bone is not found, m_Cyllinder stays null: turns are still counted but
// nothing is posed.
void RevolverCyllinderCorrector::Start()
{
    EquipmentCorrector::Start();
    EquipmentItem* item = m_Item.get();
    EquipmentHandler* handler = Handler();
    if (!item)
        return;
    if (handler && !m_CyllinderCorrector.CyllinderBoneName.empty())
        if (Platform::Transform* armature = handler->EquipSettings().Armature.get())
            m_Cyllinder = armature->FindDeepChild(m_CyllinderCorrector.CyllinderBoneName);
    if (Platform::Transform* cyllinder = m_Cyllinder.get())
        m_RestRotation = cyllinder->localRotation();
    // Sets the baseline for the first comparison. With a baseline of 0, a first shot from 6 to 5
    // would not look like a drop and its turn would be lost.
    m_LastAmmoAmount = item->CurrentAmmoInfo.Get().CurrentInMagazine;
}

// A lower count is taken as one shot, whatever the size of the drop; a higher count only moves the
// baseline.
void RevolverCyllinderCorrector::OnAmmoChanged(const EquipmentItem::AmmoInfo& info)
{
    EquipmentCorrector::OnAmmoChanged(info);
    const Ordvane::Player* player = m_ListenedPlayer.get();
    // While the player reloads, changes on a weapon that is not held are ignored, and the stored
    // count stays as it was.
    if (player && player->Reload.Active() && !IsHeld())
        return;
    if (info.CurrentInMagazine < m_LastAmmoAmount) {
        // One turn at a time: a turn still under way ends at its target before the next begins.
        if (m_Turning) {
            StopCoroutine(m_TurnRoutine);
            // A turn still waiting out its delay is owed in full, like one under way.
            if (m_TurnWaiting)
                m_NewCyllinderRot = m_CyllinderRot + m_CyllinderCorrector.RotationPerShot;
            // With 60 degrees per shot, a second shot during the first one's delay sets the offset
            // to 60 here, and the new turn then aims for 120.
            m_CyllinderRot = m_NewCyllinderRot;
        }
        if (gameObject()->activeInHierarchy()) {
            m_TurnRoutine = StartCoroutine(Turn());
        } else {
            // Put away, the revolver runs no routine: the turn is made at once.
            m_Turning = m_TurnWaiting = false;
            m_CyllinderRot += m_CyllinderCorrector.RotationPerShot;
            m_NewCyllinderRot = m_CyllinderRot;
        }
    }
    m_LastAmmoAmount = info.CurrentInMagazine;
}

Platform::Routine RevolverCyllinderCorrector::Turn()
{
    m_Turning = true;
    m_TurnWaiting = true;
    co_await Platform::WaitForSeconds(m_CyllinderCorrector.RotationDelay);
    m_TurnWaiting = false;
    m_NewCyllinderRot = m_CyllinderRot + m_CyllinderCorrector.RotationPerShot;
    // Closes a share of the remaining gap each frame: at speed 10 and 0.02 s frames the share is
    // 0.2, so a gap of 60 shrinks to 48, then 38.4. Such easing only approaches its target, so a
    // gap below 1e-5 degrees ends the loop and the last bit is snapped.
    while (Platform::Math::SqrMagnitude(m_NewCyllinderRot - m_CyllinderRot) >= 1e-10f) {
        co_await Platform::WaitForEndOfFrame();
        const float t = std::clamp(m_CyllinderCorrector.RotationSpeed * Platform::Time::deltaTime(), 0.f, 1.f);
        m_CyllinderRot += (m_NewCyllinderRot - m_CyllinderRot) * t;
    }
    m_CyllinderRot = m_NewCyllinderRot;
    m_Turning = false;
}

void RevolverCyllinderCorrector::OnReloadStart()
{
    EquipmentCorrector::OnReloadStart();
    if (IsHeld())
        StartCoroutine(ResetAfterReload());
}

Platform::Routine RevolverCyllinderCorrector::ResetAfterReload()
{
    co_await Platform::WaitForSeconds(m_CyllinderCorrector.ReloadResetCyllinderDelay);
    // A turn left running would go on easing towards its old target and undo the reset.
    if (m_Turning) {
        StopCoroutine(m_TurnRoutine);
        m_Turning = m_TurnWaiting = false;
    }
    m_CyllinderRot = m_NewCyllinderRot = Vector3(0.f);
}

// The pose is built from the rest rotation each time, not from the bone's current one, so the
// offset is not applied twice.
void RevolverCyllinderCorrector::LateUpdate()
{
    EquipmentCorrector::LateUpdate();
    // The cylinder part is not animated: its rest pose stands in for the animated pose.
    if (Platform::Transform* cyllinder = m_Cyllinder.get(); cyllinder && IsHeld())
        cyllinder->setLocalRotation(m_RestRotation * Platform::Math::Euler(m_CyllinderRot));
}

} // namespace Ordvane
