/*
 * Turns the use signals of a held firearm into spring, camera and view kicks. Start subscribes to
 * the handler and the player; each shot then reaches OnItemUsed, which pushes the rig springs and
 * the camera directly. The slower view climb runs in Update and has two phases: OnUseStart opens
 * the climb, OnUseStop closes it and sets a due time, and Update starts the return once that time
 * has come. Both phases share m_RecoilToAdd, which grows opposite to the kick during the climb and
 * is worked back to zero during the return. Handlers that depend on the item check that this
 * weapon is the one in the hands.
 */
#include "framework/equipment/physics/WeaponRecoil.h"

#include "framework/camera/FirstPersonCamera.h"
#include "framework/camera/MouseLook.h"
#include "framework/core/Player.h"
#include "framework/equipment/core/EquipmentManager.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/equipment/physics/EquipmentPhysicsHandler.h"
#include "framework/equipment/types/ProjectileBasedWeapon.h"
#include "framework/utility/Vector3Utils.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

using Platform::Vector2;
using Platform::Vector3;

HH_REGISTER_RECORD(Ordvane::ForceJitter, RegisterForceJitterFields)
{
    r.Field("xJitter", &ForceJitter::xJitter).Range(0, 100).Unit("factor");
    r.Field("yJitter", &ForceJitter::yJitter).Range(0, 100).Unit("factor");
    r.Field("zJitter", &ForceJitter::zJitter).Range(0, 100).Unit("factor");
}
HH_REGISTER_RECORD(Ordvane::RecoilForce, RegisterRecoilForceFields)
{
    r.Field("RotForce", &RecoilForce::RotForce).Range(-1000, 1000).Unit("degrees per step");
    r.Field("PosForce", &RecoilForce::PosForce).Range(-1000, 1000).Unit("cm per step");
    r.Field("Distribution", &RecoilForce::Distribution).Range(1, 100).Unit("steps");
    r.Field("JitterForce", &RecoilForce::JitterForce);
}
HH_REGISTER_RECORD(Ordvane::WeaponRecoil::WeaponRecoilModule, RegisterWeaponRecoilModuleFields)
{
    using S = WeaponRecoil::WeaponRecoilModule;
    r.Field("RecoilOverTime", &S::RecoilOverTime);
    r.Field("PositionSpring", &S::PositionSpring);
    r.Field("RotationSpring", &S::RotationSpring);
    r.Field("ShootForce", &S::ShootForce);
    r.Field("AimShootForce", &S::AimShootForce);
    r.Field("DryFireForce", &S::DryFireForce);
    r.Field("ChangeFireModeForce", &S::ChangeFireModeForce);
}
HH_REGISTER_RECORD(Ordvane::WeaponRecoil::CameraRecoilModule, RegisterCameraRecoilModuleFields)
{
    using S = WeaponRecoil::CameraRecoilModule;
    r.Field("AimMultiplier", &S::AimMultiplier).Range(0, 10).Unit("factor");
    r.Field("RecoilPatternMultiplier", &S::RecoilPatternMultiplier).Range(0, 100).Unit("factor");
    r.Field("RecoilPattern", &S::RecoilPattern).Range(-1000, 1000).Unit("degrees/s");
    r.Field("RecoilControlEasing", &S::RecoilControlEasing);
    r.Field("RecoilControlDelay", &S::RecoilControlDelay).Range(0, 60).Unit("s");
    r.Field("RecoilControlDuration", &S::RecoilControlDuration).Range(0, 60).Unit("s");
    r.Field("SpringData", &S::SpringData);
    r.Field("ShootForce", &S::ShootForce);
    r.Field("ShootShake", &S::ShootShake);
}

HH_REGISTER_COMPONENT(WeaponRecoil, FPEquipmentComponent)
void WeaponRecoil::RegisterType(Platform::TypeBuilder<WeaponRecoil>& t)
{
    t.Field("m_WeaponModelRecoil", &WeaponRecoil::m_WeaponModelRecoil);
    t.Field("m_CameraRecoil", &WeaponRecoil::m_CameraRecoil);
}

// The two springs get separate JitterVector calls, so position and rotation do not share one
// random draw, although they use the same jitter factors. A null spring is skipped and the other
// still gets its push.
void RecoilForce::PlayRecoilForce(float forceMultiplier, Spring* rotSpring, Spring* posSpring) const
{
    const ForceJitter& j = JitterForce;
    // PosForce is authored in centimetres and the spring works in metres: a component of 5 goes in
    // as 0.05 before jitter and multiplier. RotForce below is passed on in degrees, unscaled.
    if (posSpring)
        posSpring->AddForce(Vector3Utils::JitterVector(PosForce / 100.f, j.xJitter, j.yJitter, j.zJitter) * forceMultiplier,
                            Distribution);
    if (rotSpring)
        rotSpring->AddForce(Vector3Utils::JitterVector(RotForce, j.xJitter, j.yJitter, j.zJitter) * forceMultiplier,
                            Distribution);
}

// Adds the change and snaps to exactly zero when the sum lands on or beyond it: -2 with +0.5 gives
// -1.5, while -0.3 with +0.5 would give 0.2 and so returns 0. A recoil that is already zero has no
// sign to flip, so the change itself would come back; that is why Update tests each axis for
// nonzero before calling.
float WeaponRecoil::ReduceTowardZero(float recoil, float change)
{
    // A plain max with 0 (the positive-kick form) would wipe a negative remembered recoil.
    const float next = recoil + change;
    const bool flipped = (next > 0.f && recoil < 0.f) || (next < 0.f && recoil > 0.f);
    return (next == 0.f || flipped) ? 0.f : next;
}

// The result keeps the sign of the recoil: -6 degrees over 3 seconds is -2 degrees per second.
// With a span of 0 and a frame of 0.02 s, -6 becomes -300 per second, which that one frame uses
// up. The small floor keeps the division finite when the frame time is zero too.
Platform::Vector2 WeaponRecoil::ReturnRate(const Platform::Vector2& recoilToAdd, float span, float frameTime)
{
    if (span > 0.f)
        return recoilToAdd / span;
    return recoilToAdd / std::max(frameTime, 1e-6f);
}

void WeaponRecoil::Start()
{
    m_AttachedWeapon = GetComponent<ProjectileBasedWeapon>();
    if (EquipmentHandler* handler = Handler()) {
        handler->UsingItem.AddStartListener<&WeaponRecoil::OnUseStart>(this);
        handler->UsingItem.AddStopListener<&WeaponRecoil::OnUseStop>(this);
        handler->ItemUsed.AddListener<&WeaponRecoil::OnItemUsed>(this);
        // Remembered so that OnDestroy unsubscribes from the very object subscribed to here,
        // without asking Handler() again.
        m_ListenedHandler = handler;
        if (FirstPersonCamera* camera = handler->PlayerCamera())
            camera->AdjustRecoilSettings(m_CameraRecoil.SpringData, m_CameraRecoil.SpringData);
    }
    if (Ordvane::Player* player = Player()) {
        player->ChangeFireMode.AddListener<&WeaponRecoil::OnFireModeChanged>(this);
        m_ListenedPlayer = player;
    }
    m_RecoilControlLerper = Easer(m_CameraRecoil.RecoilControlEasing, m_CameraRecoil.RecoilControlDuration);
}

void WeaponRecoil::OnDestroy()
{
    // Each listener added in Start has to be removed here, since it is bound to this component and
    // a later signal would call into a destroyed object. A reference that yields null has nothing
    // left to unsubscribe from.
    if (EquipmentHandler* handler = m_ListenedHandler.get()) {
        handler->UsingItem.RemoveStartListener<&WeaponRecoil::OnUseStart>(this);
        handler->UsingItem.RemoveStopListener<&WeaponRecoil::OnUseStop>(this);
        handler->ItemUsed.RemoveListener<&WeaponRecoil::OnItemUsed>(this);
    }
    if (Ordvane::Player* player = m_ListenedPlayer.get())
        player->ChangeFireMode.RemoveListener<&WeaponRecoil::OnFireModeChanged>(this);
}

EquipmentPhysicsHandler* WeaponRecoil::Rig() const
{
    EquipmentHandler* handler = Handler();
    return handler ? handler->GetComponent<EquipmentPhysicsHandler>() : nullptr;
}

bool WeaponRecoil::Aiming()
{
    Ordvane::Player* p = Player();
    return p && p->Aim.Active();
}

// The held item is this weapon: recoil belongs to the item in the hands only.
void WeaponRecoil::OnItemUsed(bool succeeded, bool continuously)
{
    ProjectileBasedWeapon* weapon = m_AttachedWeapon.get();
    EquipmentHandler* handler = Handler();
    // The handler signals uses of whatever item it holds, so a weapon that is not in the hands has
    // to ignore them.
    if (!weapon || !handler || handler->CurrentItem() != weapon)
        return;
    // The springs are looked up at each use instead of being cached, because the rig rebuilds them
    // at item changes and a stored pointer would dangle. Without a rig both stay null and only the
    // camera reacts.
    EquipmentPhysicsHandler* rig = Rig();
    Spring* rigRot = rig ? rig->RotationSpring() : nullptr;
    Spring* rigPos = rig ? rig->PositionSpring() : nullptr;
    const bool aiming = Aiming();

    if (succeeded) {
        // Retunes on the first shot of a burst, or on a later one if no shot since the last
        // release has done it. Aimed shots leave the tuning alone and do not set the flag, so a
        // burst begun while aiming is retuned at its first unaimed shot.
        if ((weapon->ContinuouslyUsedTimes() <= 1 || !m_ChangedSpring) && !aiming && rigRot && rigPos) {
            rigPos->Adjust(m_WeaponModelRecoil.PositionSpring);
            rigRot->Adjust(m_WeaponModelRecoil.RotationSpring);
            m_ChangedSpring = true;
        }
        // With 15 continuous uses and a magazine of 30 the curve is read at 0.5. The cast to float
        // matters, as integer division would give 0 until the whole magazine was spent.
        const float fraction = static_cast<float>(weapon->ContinuouslyUsedTimes()) / static_cast<float>(weapon->TryGetMagazineSize());
        const float m = m_WeaponModelRecoil.RecoilOverTime.Evaluate(fraction);
        (aiming ? m_WeaponModelRecoil.AimShootForce : m_WeaponModelRecoil.ShootForce).PlayRecoilForce(m, rigRot, rigPos);

        if (FirstPersonCamera* camera = handler->PlayerCamera()) {
            camera->ApplyRecoil(m_CameraRecoil.ShootForce, aiming ? m_CameraRecoil.AimMultiplier : 1.f);
            const CameraShakeSettings& shake = m_CameraRecoil.ShootShake;
            if (shake.PositionAmplitude != Vector3(0.f) && shake.RotationAmplitude != Vector3(0.f))
                camera->DoShake(shake, 1.f);
        }
        return;
    }
    // A failed attempt that comes from holding the trigger gives no kick; otherwise the dry-fire
    // push could repeat for as long as the trigger is held.
    if (continuously)
        return;
    const int inMagazine = weapon->CurrentAmmoInfo.Get().CurrentInMagazine;
    const bool safety = weapon->SelectedFireMode == static_cast<int>(FireMode::Safety);
    // With rounds left, only the safety gives the dry-fire kick; a shot refused for another reason
    // gives none. With an empty magazine it plays unless a use is already active and the safety is
    // off, so running dry in the middle of a burst stays quiet.
    if ((inMagazine > 0 && safety) || (inMagazine <= 0 && (!handler->UsingItem.Active() || safety)))
        m_WeaponModelRecoil.DryFireForce.PlayRecoilForce(1.f, rigRot, rigPos);
}

void WeaponRecoil::OnFireModeChanged()
{
    EquipmentHandler* handler = Handler();
    // The signal comes from the player, not from this weapon, hence the check of the held item.
    // The last test covers empty hands with no weapon found: two null pointers would compare equal
    // and pass the first comparison.
    if (!handler || handler->CurrentItem() != m_AttachedWeapon.get() || !m_AttachedWeapon)
        return;
    if (EquipmentPhysicsHandler* rig = Rig())
        m_WeaponModelRecoil.ChangeFireModeForce.PlayRecoilForce(1.f, rig->RotationSpring(), rig->PositionSpring());
}

void WeaponRecoil::OnUseStart()
{
    m_RecoilStartTime = Platform::Time::time();
    m_AdditiveRecoilActive = true;
    // Each burst counts its own kick from zero, so whatever an earlier burst had not yet returned
    // is dropped here.
    m_RecoilToAdd = Vector2(0.f);
    m_ReturnDueTime = -1.f; // a burst inside the delay cancels the pending return
}

void WeaponRecoil::OnUseStop()
{
    // Lets the next burst retune the springs. m_RecoilToAdd is deliberately left standing, because
    // the return that starts after the delay needs it.
    m_ChangedSpring = false;
    m_AdditiveRecoilActive = false;
    m_ReturnDueTime = Platform::Time::time() + m_CameraRecoil.RecoilControlDelay;
}

// Does nothing when the handler, the manager or the look component is absent.
void WeaponRecoil::MoveView(float pitch, float yaw)
{
    EquipmentHandler* handler = Handler();
    Ordvane::EquipmentManager* manager = handler ? handler->EquipmentManager() : nullptr;
    if (MouseLook* look = manager ? manager->MouseLook() : nullptr)
        look->Kick(Vector2(pitch, yaw));
}

void WeaponRecoil::Update()
{
    const auto& pattern = m_CameraRecoil.RecoilPattern;
    ProjectileBasedWeapon* weapon = m_AttachedWeapon.get();
    EquipmentHandler* handler = Handler();
    // An empty pattern turns off the climb and the return together, while the per-shot kicks in
    // OnItemUsed still work.
    if (pattern.empty() || !weapon || !handler || handler->CurrentItem() != weapon)
        return;
    const float dt = Platform::Time::deltaTime();
    const float now = Platform::Time::time();
    Ordvane::EquipmentManager* manager = handler->EquipmentManager();
    const MouseLook* look = manager ? manager->MouseLook() : nullptr;
    const Vector2 last = look ? look->LastMovement() : Vector2(0.f);
    auto sign = [](float v) { return v >= 0.f ? 1.f : -1.f; };
    auto reduce = &WeaponRecoil::ReduceTowardZero;

    // Clearing the due time makes this run once per release. The rate is fixed here from the
    // recoil left at this moment, so anything that shrinks the remainder later ends the return
    // sooner.
    if (m_ReturnDueTime >= 0.f && now >= m_ReturnDueTime) {
        m_ReturnDueTime = -1.f;
        m_RecoilControlLerper.Reset();
        m_RecoilFrameRemove = ReturnRate(m_RecoilToAdd, m_CameraRecoil.RecoilControlDuration * (now - m_RecoilStartTime), dt);
        m_RecoilControlActive = true;
    }

    if (m_AdditiveRecoilActive) {
        // Shot 1 reads entry 0, and shots past the end repeat the last entry: with 5 entries, shot
        // 8 reads index 4. The lower bound covers a use count that is still 0.
        const int i = std::clamp(weapon->ContinuouslyUsedTimes() - 1, 0, static_cast<int>(pattern.size()) - 1);
        Vector2 kick = pattern[static_cast<size_t>(i)] * m_CameraRecoil.RecoilPatternMultiplier * dt;
        if (Aiming())
            kick *= m_CameraRecoil.AimMultiplier;
        MoveView(kick.x, kick.y);
        // Must subtract the same scaled kick that went to the view, or the return would not match
        // the climb. An entry of 10 degrees per second at a 0.02 s frame and factor 1 moves the
        // view 0.2 and leaves -0.2 here.
        m_RecoilToAdd -= kick;
        // Look movement against the kick counts as recoil already undone. With -2 remembered and a
        // last movement of -0.5, the negated movement is +0.5 and -1.5 remains. Movement along the
        // kick has the same sign as the remainder once negated, so it is ignored.
        for (int a = 0; a < 2; ++a)
            if (m_RecoilToAdd[a] != 0.f && sign(-last[a]) != sign(m_RecoilToAdd[a]))
                m_RecoilToAdd[a] = reduce(m_RecoilToAdd[a], -last[a]);
        return;
    }
    if (!m_RecoilControlActive)
        return;
    for (int a = 0; a < 2; ++a)
        if (m_RecoilToAdd[a] != 0.f && sign(last[a]) != sign(m_RecoilToAdd[a]))
            m_RecoilToAdd[a] = reduce(m_RecoilToAdd[a], last[a]);
    m_RecoilControlLerper.Update(dt);
    // A linear removal per axis that stops at zero instead of crossing it.
    const Vector2 before = m_RecoilToAdd;
    // The rate has the sign of the remainder, so the negated step points to zero: -2 at a rate of
    // -2 and a 0.02 s frame becomes -1.96, and the view then moves by -2 + 1.96 = -0.04.
    for (int a = 0; a < 2; ++a)
        if (m_RecoilToAdd[a] != 0.f)
            m_RecoilToAdd[a] = reduce(m_RecoilToAdd[a], -dt * m_RecoilFrameRemove[a]);
    // The view sits −m_RecoilToAdd away from where the burst began; only the pitch is given
    // back, the yaw drift stays where the burst left it.
    MoveView(before.x - m_RecoilToAdd.x, 0.f);
    // Exact comparison works because ReduceTowardZero returns a true zero at the end. Yaw is
    // counted down as well, though the view never gets it back, since the phase ends only when
    // both axes are empty.
    if (m_RecoilToAdd.x == 0.f && m_RecoilToAdd.y == 0.f)
        m_RecoilControlActive = false;
}

} // namespace Ordvane
