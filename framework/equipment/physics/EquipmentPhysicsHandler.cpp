/*
 * Moves the first-person rig by feeding forces to two springs on its pivot, one for position and
 * one for rotation. Awake wraps pivot and model in a Root object; OnSelected rebuilds that chain
 * and the springs for the item now in the hands. Each physics step picks one motion state, sums
 * its offset, bob and noise, adds sway and steps the springs, which Update then advances per
 * frame. Steps, jumps and landings kick the same springs from events. m_CurrentState points into
 * the held item's EquipmentPhysics, so it must be cleared when the item changes.
 */
#include "framework/equipment/physics/EquipmentPhysicsHandler.h"

#include "framework/core/Player.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/equipment/physics/EquipmentPhysics.h"
#include "framework/equipment/types/EquipmentItem.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Noise.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

using Platform::Vector2;
using Platform::Vector3;

// The bob offsets are added to the cosine's phase, so they shift when in the stride a bob peaks,
// not how large it is. SpringForceMultiplier scales the summed offset, bob and noise; sway and
// event kicks bypass it.
HH_REGISTER_RECORD(Ordvane::EquipmentPhysicsHandler::GeneralSettings, RegisterEquipmentPhysicsHandlerFields)
{
    using S = EquipmentPhysicsHandler::GeneralSettings;
    r.Field("SpringLerpSpeed", &S::SpringLerpSpeed).Range(0, 1000).Unit("1/s");
    r.Field("PositionBobOffset", &S::PositionBobOffset).Range(-100, 100).Unit("radians");
    r.Field("RotationBobOffset", &S::RotationBobOffset).Range(-100, 100).Unit("radians");
    r.Field("SpringForceMultiplier", &S::SpringForceMultiplier).Range(0, 100).Unit("factor");
}

HH_REGISTER_COMPONENT(EquipmentPhysicsHandler, PlayerComponent)
void EquipmentPhysicsHandler::RegisterType(Platform::TypeBuilder<EquipmentPhysicsHandler>& t)
{
    t.Field("m_GeneralSettings", &EquipmentPhysicsHandler::m_GeneralSettings);
}

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kMinMoveSqr = 0.2f; // squared speed (m²/s²) below which the player counts as still
// The player activities Active() reads.
enum { kRun = 0, kWalk = 1, kCrouch = 2, kAim = 3, kReload = 4 };
} // namespace

// Builds the chain handler, Root, Pivot, Model. A rig without a pivot or model disables the
// component and returns before m_Ready is set, which is what Start, OnSelected, FixedUpdate and
// Update test.
void EquipmentPhysicsHandler::Awake()
{
    if (Ordvane::Player* player = Player()) {
        player->FallImpact.AddListener<&EquipmentPhysicsHandler::OnFallImpact>(this);
        player->MoveCycleEnded.AddListener<&EquipmentPhysicsHandler::OnStepTaken>(this);
        player->Death.AddListener<&EquipmentPhysicsHandler::OnDeath>(this);
        player->Jump.AddStartListener<&EquipmentPhysicsHandler::OnJump>(this);
        // Kept so that OnDestroy unsubscribes from the very player subscribed to here.
        m_ListenedPlayer = player;
    }

    Platform::Transform* pivot = transform()->FindDeepChild("Pivot");
    if (!pivot) {
        Platform::Log::Error("You have no pivot under this object. A pivot is an empty game object with the name 'Pivot'");
        setEnabled(false);
        return;
    }
    Platform::Transform* model = transform()->FindDeepChild("Model");
    if (!model) {
        Platform::Log::Error("You have no model under this object. The equipment model should have the name 'Model'");
        setEnabled(false);
        return;
    }
    m_Pivot = pivot;
    m_Model = model;
    // Read before the model is moved under the pivot, since its local position would then be
    // measured from another parent.
    m_ModelOriginalPos = model->localPosition();
    // Has to come before Root copies the pivot's rotation, or Root would take over a tilt left in
    // the rig.
    pivot->setLocalRotation(Platform::Quaternion(1.f, 0.f, 0.f, 0.f));

    Platform::GameObject* root = Platform::GameObject::Create("Root", gameObject()->scene());
    root->setLayer(gameObject()->layer());
    root->transform()->SetParent(transform(), false);
    root->transform()->SetPositionAndRotation(pivot->position(), pivot->rotation());
    m_Root = root->transform();
    pivot->SetParent(root->transform(), true);
    model->SetParent(pivot, true);

    m_PositionSpring = std::make_unique<Spring>(Spring::Type::OverrideLocalPosition, pivot, pivot->localPosition());
    m_RotationSpring = std::make_unique<Spring>(Spring::Type::OverrideLocalRotation, pivot, pivot->localEulerAngles());
    m_Ready = true;
}

// Needs the EquipmentHandler on the same object. Without one no item is ever found,
// m_EquipmentPhysics stays null and FixedUpdate adds no forces.
void EquipmentPhysicsHandler::Start()
{
    if (!m_Ready)
        return;
    if (auto* handler = GetComponent<EquipmentHandler>()) {
        m_FPHandler = handler;
        handler->OnSelected.AddListener<&EquipmentPhysicsHandler::OnSelected>(this);
        handler->UsingItem.AddStopListener<&EquipmentPhysicsHandler::OnUseEnd>(this);
    }
    // An item may have been selected before the listener was added, so the rig is set up once by
    // hand.
    OnSelected(true);
    m_PositionSpring->setLerpSpeed(m_GeneralSettings.SpringLerpSpeed);
    m_RotationSpring->setLerpSpeed(m_GeneralSettings.SpringLerpSpeed);
}

void EquipmentPhysicsHandler::OnDestroy()
{
    if (Ordvane::Player* player = m_ListenedPlayer.get()) {
        player->FallImpact.RemoveListener<&EquipmentPhysicsHandler::OnFallImpact>(this);
        player->MoveCycleEnded.RemoveListener<&EquipmentPhysicsHandler::OnStepTaken>(this);
        player->Death.RemoveListener<&EquipmentPhysicsHandler::OnDeath>(this);
        player->Jump.RemoveStartListener<&EquipmentPhysicsHandler::OnJump>(this);
    }
    if (EquipmentHandler* handler = m_FPHandler.get()) {
        handler->OnSelected.RemoveListener<&EquipmentPhysicsHandler::OnSelected>(this);
        handler->UsingItem.RemoveStopListener<&EquipmentPhysicsHandler::OnUseEnd>(this);
    }
}

// Brings springs, force sums and pivot back to neutral.
void EquipmentPhysicsHandler::ResetSpring()
{
    if (m_PositionSpring)
        m_PositionSpring->Reset();
    if (m_RotationSpring)
        m_RotationSpring->Reset();
    m_StatePosition = m_StateRotation = Vector3(0.f);
    if (Platform::Transform* pivot = m_Pivot.get()) {
        pivot->setLocalPosition(Vector3(0.f));
        pivot->setLocalRotation(Platform::Quaternion(1.f, 0.f, 0.f, 0.f));
    }
    // The pointer may refer to the previous item's settings. Clearing it also makes the next
    // physics step enter its state afresh, with the enter kick but no exit kick from the old item.
    m_CurrentState = nullptr;
}

// Item change ------------------------------------------------------------------------------------

void EquipmentPhysicsHandler::OnSelected(bool selected)
{
    if (!selected || !m_Ready)
        return;
    EquipmentHandler* handler = m_FPHandler.get();
    EquipmentItem* item = handler ? handler->CurrentItem() : nullptr;
    m_EquipmentPhysics = item ? item->GetComponent<EquipmentPhysics>() : nullptr;

    ResetSpring();
    Platform::Transform* pivot = m_Pivot.get();
    Platform::Transform* model = m_Model.get();
    Platform::Transform* root = m_Root.get();
    if (!pivot || !model || !root)
        return;

    // Rebuild the rig from the handler down, so the item's pivot position only moves the centre
    // the springs turn about; the model stays where the rig placed it.
    model->SetParent(transform(), true);
    pivot->SetParent(transform(), true);
    // Read after the pivot is back under the handler, so both choices are in the handler's space.
    // An item without EquipmentPhysics leaves the pivot where it stands.
    const Vector3 pivotPosition = m_EquipmentPhysics ? m_EquipmentPhysics->GeneralSettings.PivotPosition : pivot->localPosition();
    pivot->setLocalPosition(pivotPosition);
    pivot->setLocalRotation(Platform::Quaternion(1.f, 0.f, 0.f, 0.f));
    // Root is laid exactly over the pivot before the pivot goes under it, so the pivot's local
    // pose is zero, the same rest value the new springs are given below.
    root->SetPositionAndRotation(pivot->position(), pivot->rotation());
    model->setLocalPosition(m_ModelOriginalPos);
    model->setLocalRotation(Platform::Quaternion(1.f, 0.f, 0.f, 0.f));
    m_OriginalRootPosition = root->localPosition();
    m_OriginalRootRotation = root->localRotation();
    pivot->SetParent(root, true);
    model->SetParent(pivot, true);

    m_PositionSpring = std::make_unique<Spring>(Spring::Type::OverrideLocalPosition, pivot, Vector3(0.f));
    m_RotationSpring = std::make_unique<Spring>(Spring::Type::OverrideLocalRotation, pivot, Vector3(0.f));
    if (m_EquipmentPhysics) {
        const auto& base = m_EquipmentPhysics->GeneralSettings;
        // Applied after the nesting, so pivot and model move along and the springs' rest pose
        // stays zero. With a pivot z of 0.4 and a base offset z of 0.1, Root ends at 0.5 and the
        // pivot stays at local 0.
        root->setLocalPosition(m_OriginalRootPosition + base.BasePosOffset);
        root->setLocalEulerAngles(Platform::Math::ToEuler(m_OriginalRootRotation) + base.BaseRotOffset);
    }
}

// Before a physics step has picked a state there is no tuning to go back to, and the springs are
// left alone.
void EquipmentPhysicsHandler::OnUseEnd()
{
    // Undo the firing tuning WeaponRecoil gave the springs.
    if (m_CurrentState && m_PositionSpring && m_RotationSpring) {
        m_PositionSpring->Adjust(m_CurrentState->PositionSpring);
        m_RotationSpring->Adjust(m_CurrentState->RotationSpring);
    }
}

// Events -----------------------------------------------------------------------------------------

bool EquipmentPhysicsHandler::Active(int which) const
{
    const Ordvane::Player* p = m_ListenedPlayer.get();
    if (!p)
        return false;
    switch (which) {
    case 0: return p->Run.Active();
    case 1: return p->Walk.Active();
    case 2: return p->Crouch.Active();
    case 3: return p->Aim.Active();
    default: return p->Reload.Active();
    }
}

// Vertical speed counts too. Against kMinMoveSqr, 0.4 m/s gives 0.16 and is still, while 0.5 m/s
// gives 0.25 and is moving.
float EquipmentPhysicsHandler::SqrSpeed() const
{
    const Ordvane::Player* p = m_ListenedPlayer.get();
    return p ? Platform::Math::SqrMagnitude(p->Velocity.Get()) : 0.f;
}

void EquipmentPhysicsHandler::OnStepTaken()
{
    if (SqrSpeed() > kMinMoveSqr && m_EquipmentPhysics && m_PositionSpring) {
        const EquipmentPhysics& physics = *m_EquipmentPhysics;
        // The first match wins, so running beats crouching and crouching beats walking. While
        // aiming, the chosen kick is dropped to keep the sights steady.
        const EquipmentPhysics::StepForceModule* step = Active(kRun)      ? &physics.RunStepForce
                                                        : Active(kCrouch) ? &physics.CrouchStepForce
                                                        : Active(kWalk)   ? &physics.WalkStepForce
                                                                          : nullptr;
        if (step && step->Enabled && !Active(kAim)) {
            m_PositionSpring->AddForce(step->PositionForce.Force * 0.0001f, step->PositionForce.Distribution);
            m_RotationSpring->AddForce(step->RotationForce.Force * 0.01f, step->RotationForce.Distribution);
        }
    }
    // Flips even when no kick was given, because AddBob uses the foot to choose which half of the
    // stride it is in.
    m_LastFootDown = m_LastFootDown == 0 ? 1 : 0;
}

// The kick does not look at Sway.Enabled, so an item with sway switched off still reacts to a
// jump.
void EquipmentPhysicsHandler::OnJump()
{
    if (m_EquipmentPhysics && m_RotationSpring) {
        const SpringForce& jump = m_EquipmentPhysics->Sway.JumpForce;
        m_RotationSpring->AddForce(jump.Force * 0.01f, jump.Distribution);
    }
}

// Aiming halves the effective impact: speed 10 counts as 5, so a position force of 20 gives 20 × 5
// × 0.0001 = 0.01. The position force is first turned into the pivot's local directions.
void EquipmentPhysicsHandler::OnFallImpact(float impactSpeed)
{
    if (!m_EquipmentPhysics || !m_PositionSpring || !m_Pivot)
        return;
    const auto& fall = m_EquipmentPhysics->FallImpact;
    if (!fall.Enabled)
        return;
    const float s = Active(kAim) ? impactSpeed * 0.5f : impactSpeed;
    const Vector3 local = m_Pivot->InverseTransformDirection(fall.PositionForce.Force);
    m_PositionSpring->AddForce(local * s * 0.0001f, fall.PositionForce.Distribution);
    m_RotationSpring->AddForce(fall.RotationForce.Force * s, fall.RotationForce.Distribution);
}

// Physics step -----------------------------------------------------------------------------------

void EquipmentPhysicsHandler::ChangeState(const EquipmentMotionState* state)
{
    if (state == m_CurrentState || !state)
        return;
    const EquipmentPhysics& physics = *m_EquipmentPhysics;
    const float now = Platform::Time::time();
    // A state left while its entry offset still lasts gives no exit kick. This test has to run
    // before the new state overwrites m_ChangeToDefaultOffestTime below.
    if (const EquipmentMotionState* old = m_CurrentState;
        old && (!old->HasEntryOffset || now > m_ChangeToDefaultOffestTime)) {
        // Crouching into aim keeps the crouch's pose: no exit kick between them.
        if (!(old == &physics.CrouchState && state == &physics.AimState)) {
            m_RotationSpring->AddForce(old->ExitForce);
            m_PositionSpring->AddForce(old->PosExitForce);
        }
    }
    m_CurrentState = state;
    m_PositionSpring->Adjust(state->PositionSpring);
    m_RotationSpring->Adjust(state->RotationSpring);
    if (state->HasEntryOffset)
        m_ChangeToDefaultOffestTime = now + state->EntryOffsetDuration;
    // Restarts the fade, so the new state's normal offset grows from nothing once its entry time
    // is over.
    m_LerpedOffset = 0.f;
    m_RotationSpring->AddForce(state->EnterForce);
    m_PositionSpring->AddForce(state->PosEnterForce);
}

// Adds a steady push for the state, none at all during a reload. A state with an entry offset uses
// that one until its time is up, then fades in the normal one.
void EquipmentPhysicsHandler::AddOffset(const EquipmentMotionState& state, float dt)
{
    if (!state.Offset.Enabled || Active(kReload))
        return;
    if (!state.HasEntryOffset) {
        m_StatePosition += state.Offset.PositionOffset * 0.0001f;
        m_StateRotation += state.Offset.RotationOffset * 0.02f;
    } else if (Platform::Time::time() < m_ChangeToDefaultOffestTime) {
        m_StatePosition += state.EntryOffset.PositionOffset * 0.0001f;
        m_StateRotation += state.EntryOffset.RotationOffset * 0.02f;
    } else {
        // At speed 2 and 0.02 s steps, 4 percent of the rest is gained each time: 0.04, then
        // 0.0784. The clamp keeps a large speed from overshooting 1.
        m_LerpedOffset += (1.f - m_LerpedOffset) * std::clamp(dt * state.LerpToDefaultOffestSpeed, 0.f, 1.f);
        m_StatePosition += state.Offset.PositionOffset * 0.0001f * m_LerpedOffset;
        m_StateRotation += state.Offset.RotationOffset * 0.02f * m_LerpedOffset;
    }
}

void EquipmentPhysicsHandler::AddBob(const EquipmentMotionState& state)
{
    if (!state.Bob.Enabled)
        return;
    const Ordvane::Player* p = m_ListenedPlayer.get();
    if (!p)
        return;
    // A player standing perfectly still while aiming gets no bob, since even a frozen phase would
    // push the sights off centre.
    if (p->Velocity.Get() == Vector3(0.f) && &state == &m_EquipmentPhysics->AimState)
        return;
    // One move cycle covers half a turn and the other foot adds the second half. A cycle of 0.5
    // gives π/2 on one foot and 3π/2 on the other, so two steps make one full wave.
    m_CurrentBobParam = p->MoveCycle.Get() * kPi + (m_LastFootDown == 1 ? kPi : 0.f);
    const float ph = m_CurrentBobParam;
    const Vector3 a = state.Bob.PositionAmplitude, r = state.Bob.RotationAmplitude;
    const float o = m_GeneralSettings.PositionBobOffset, q = m_GeneralSettings.RotationBobOffset;
    m_StatePosition.x -= a.x * 0.00001f * std::cos(ph + o);
    // The doubled phase makes the item rise and fall once per step, while the sideways swing takes
    // two steps.
    m_StatePosition.y += a.y * 0.00001f * std::cos(ph * 2.f + o);
    m_StatePosition.z += a.z * 0.00001f * std::cos(ph + o);
    m_StateRotation.x += r.x * 0.001f * std::cos(ph * 2.f + q);
    m_StateRotation.y += r.y * 0.001f * std::cos(ph + q);
    m_StateRotation.z += r.z * 0.001f * std::cos(ph + q);
}

// Sends look, fall and strafe forces straight to the springs, so they are not part of the state
// sums.
void EquipmentPhysicsHandler::AddSway(float dt)
{
    const auto& sway = m_EquipmentPhysics->Sway;
    const Ordvane::Player* p = m_ListenedPlayer.get();
    if (!sway.Enabled || !p)
        return;
    // Aiming shrinks all terms scaled by k: with a 0.02 s step and the default multiplier of 0.2,
    // k is 0.004 instead of 0.02.
    const float k = dt * (Active(kAim) ? sway.AimMultiplier : 1.f);
    const Vector2 look = m_LookInput;

    m_SwayVelocity = p->Velocity.Get();
    // Drops small vertical speeds, such as those from walking over uneven ground, so they do not
    // register as a fall.
    if (std::abs(m_SwayVelocity.y) < 1.5f)
        m_SwayVelocity.y = 0.f;
    const Vector3 v = transform()->InverseTransformDirection(m_SwayVelocity / 60.f);

    m_PositionSpring->AddForce(Vector3(look.x * sway.LookPositionSway.x, -look.y * sway.LookPositionSway.y,
                                       -look.y * sway.LookPositionSway.z) * (k * 0.125f));
    m_RotationSpring->AddForce(Vector3(look.y * sway.LookRotationSway.x, -look.x * sway.LookRotationSway.y,
                                       -look.x * sway.LookRotationSway.z) * (k * 1.25f));

    Vector2 fall = Vector2(sway.FallSway.x, sway.FallSway.y) * (k * 0.2f * m_SwayVelocity.y);
    // On the ground the fall term is damped by a further 15 × k, which is 0.3 at k = 0.02. A term
    // of -0.2 becomes -0.06.
    if (p->IsGrounded.Get())
        fall *= 15.f * k;
    m_RotationSpring->AddForce(Vector3(fall.x, fall.y, std::max(sway.FallSway.z, 0.f)));

    // The absolute value makes the item dip the same way for a strafe to either side, while the x
    // term keeps its sign and follows the direction. The rotation below does the same with its x
    // axis.
    m_PositionSpring->AddForce(Vector3(v.x * sway.StrafePositionSway.x, -std::abs(v.x * sway.StrafePositionSway.y),
                                       -sway.StrafePositionSway.z * v.z) * (k * 0.08f));
    m_RotationSpring->AddForce(Vector3(-std::abs(v.x * sway.StrafeRotationSway.x), -v.x * sway.StrafeRotationSway.y,
                                       v.x * sway.StrafeRotationSway.z) * (k * 8.f));
}

void EquipmentPhysicsHandler::AddNoise(const EquipmentMotionState& state)
{
    const NoiseModule& n = state.Noise;
    if (n.PosNoiseAmplitude == Vector3(0.f) || n.RotNoiseAmplitude == Vector3(0.f))
        return;
    // A zero jitter range is a single point: no draw, so idle motion leaves the shared random
    // sequence (item rolls, heals, ghosts) as it was.
    const float j = n.MaxJitter > 0.f ? Platform::Random::Range(0.f, n.MaxJitter) : 0.f;
    const float t = Platform::Time::time() * n.NoiseSpeed;
    auto perlin = [t](float u) { return Platform::Noise::Perlin(u, t) - 0.5f; };
    // Samples one unit apart give each axis its own curve at the same moment. Subtracting 0.5
    // turns a sample of 0.8 into 0.3 and one of 0.2 into -0.3, so the drift goes both ways.
    const Vector3 noise(perlin(j), perlin(j + 1.f), perlin(j + 2.f));
    m_StatePosition += noise * n.PosNoiseAmplitude / 1000.f;
    m_StateRotation += noise * n.RotNoiseAmplitude / 10.f;
}

// Forces are gathered first and the springs stepped last, so both act on everything added in this
// step. An item without settings skips the whole step.
void EquipmentPhysicsHandler::FixedUpdate()
{
    if (!m_Ready || !m_EquipmentPhysics || !m_PositionSpring)
        return;
    const EquipmentPhysics& physics = *m_EquipmentPhysics;
    const Ordvane::Player* p = m_ListenedPlayer.get();
    const float dt = Platform::Time::deltaTime();

    Vector2 look = p ? p->LookInput.Get() * physics.Input.LookInputMultiplier : Vector2(0.f);
    // Shortens an overlong look input without changing its direction: with a limit of 20, (30, 40)
    // has length 50 and becomes (12, 16).
    if (const float len = glm::length(look); len > physics.Input.MaxLookInput && len > 0.f)
        look *= physics.Input.MaxLookInput / len;
    m_LookInput = look;

    // The sums belong to a single step; without this reset the push would pile up from step to
    // step.
    m_StatePosition = m_StateRotation = Vector3(0.f);

    const bool moving = SqrSpeed() > kMinMoveSqr;
    // Order decides between activities that overlap: running beats aiming, and aiming beats
    // crouching and walking. Run and walk also need real movement, so a player pushing against a
    // wall falls through to a later choice.
    const EquipmentMotionState* state = (Active(kRun) && moving)    ? &physics.RunState
                                        : Active(kAim)              ? &physics.AimState
                                        : Active(kCrouch)           ? &physics.CrouchState
                                        : (Active(kWalk) && moving) ? &physics.WalkState
                                                                    : &physics.IdleState;
    // Must precede AddOffset, which relies on the entry time and fade this call sets for a new
    // state.
    ChangeState(state);

    AddOffset(*state, dt);
    AddBob(*state);
    AddSway(dt);
    AddNoise(*state);

    m_PositionSpring->AddForce(m_StatePosition * m_GeneralSettings.SpringForceMultiplier);
    m_RotationSpring->AddForce(m_StateRotation * m_GeneralSettings.SpringForceMultiplier);

    m_RotationSpring->FixedUpdate();
    m_PositionSpring->FixedUpdate();
}

// Runs per rendered frame, between physics steps, and does not need item settings, so the springs
// keep being updated when the item has none.
void EquipmentPhysicsHandler::Update()
{
    if (!m_Ready || !m_PositionSpring)
        return;
    const float dt = Platform::Time::deltaTime();
    m_RotationSpring->Update(dt);
    m_PositionSpring->Update(dt);
}

} // namespace Ordvane
