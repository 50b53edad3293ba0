/*
 * Adding a tween puts a heap-held descriptor in the current world's list and makes sure the system
 * that drives the list is registered. The pass after Update then takes each live descriptor
 * through its delay, the capture of its start value and its passes, and writes the result to the
 * transform or hands it to a call-back. Ended tweens are first only flagged dead, and the queries
 * skip them until a sweep frees them. Completions of finished tweens run last, after that sweep,
 * so they see a list without them.
 */
#include "platform/tweening/Tween.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <memory>
#include <vector>

namespace Platform {

namespace {
// Runs after the animators (order 10), so a tween on an animated transform wins.
constexpr int kSystemOrder = 20;

struct TweenSystem final : EngineSystem {
    void OnAfterUpdate() override { Tween::UpdateAll(); }
};

struct State {
    static constexpr RunArea kArea = RunArea::Tweening;
    // The engine is given the address of `system`, so it has to be removed before this memory
    // goes.
    ~State()
    {
        if (installed) // normally uninstalled by the world's teardown first
            Engine::RemoveSystem(&system);
    }
    std::vector<std::unique_ptr<TweenDescr>> tweens;
    // Uninstall does not reset this, so an id kept from before it cannot match a later tween of
    // the same state.
    TweenId nextId = 1;
    TweenSystem system;
    bool installed = false;
    // Set during the pass in UpdateAll; meanwhile Cancel and CancelAll only flag tweens and leave
    // the list alone.
    bool updating = false;
};
// The current world's tweens and system.
State& S() { return RunState::Of<State>(); }

Vector3 Current(const TweenDescr& d, TweenKind kind, Transform* t);

// `e` is not clamped, so overshooting eases can pass the end: from 0 to 10, e = 1.1 gives 11.
Vector3 LerpU(const Vector3& a, const Vector3& b, float e) { return a + (b - a) * e; }
} // namespace

// Switches the space only: m_To is not converted but read in the new space, and kinds other than
// moves stay as they are. Call it before the tween starts, because a captured m_Start stays in the
// old space.
TweenDescr& TweenDescr::setLocal(bool local)
{
    if (m_Kind == TweenKind::MoveWorld || m_Kind == TweenKind::MoveLocal)
        m_Kind = local ? TweenKind::MoveLocal : TweenKind::MoveWorld;
    return *this;
}

void Tween::Install()
{
    if (S().installed)
        return;
    Engine::AddSystem(&S().system, kSystemOrder);
    S().installed = true;
    World::Current().Adopt(World::Part::Tweening, &Tween::Uninstall);
}

// Drops the tweens without running their completions. A later Add installs the system again.
void Tween::Uninstall()
{
    if (!S().installed)
        return;
    Engine::RemoveSystem(&S().system);
    S().installed = false;
    S().tweens.clear();
    World::Current().Release(World::Part::Tweening);
}

// Appends a descriptor and returns a reference to it. The descriptor lives on the heap, so the
// reference survives growth of the list. A negative time becomes 0, which ends the tween on its
// first update after the delay.
TweenDescr& Tween::Add(TweenKind kind, Transform* target, GameObject* owner, float time)
{
    Install();
    auto d = std::make_unique<TweenDescr>();
    d->m_Id = S().nextId++;
    d->m_Kind = kind;
    d->m_Target = target;
    d->m_Owner = target ? target->gameObject() : owner;
    // Remembered separately because a null m_Owner alone cannot tell "never had an owner" from
    // "owner destroyed"; UpdateAll ends only the second kind.
    d->m_HasOwner = d->m_Owner.get() != nullptr;
    d->m_Time = time > 0.f ? time : 0.f;
    if (kind == TweenKind::PunchPosition || kind == TweenKind::PunchScale || kind == TweenKind::PunchRotation)
        d->m_Ease = Ease::Punch;
    TweenDescr& ref = *d;
    S().tweens.push_back(std::move(d));
    return ref;
}

namespace {
TweenDescr& Rejected(const char* what)
{
    // A tween on nothing is a caller error; hand back a descriptor that never runs.
    Log::Errorf("Tween.{}: the target is null or destroyed; the tween is ignored", what);
    // Shared by all rejected calls and reset on each, so settings chained onto an earlier one do
    // not carry over. It is not in the list and its id is 0.
    static TweenDescr dummy;
    dummy = TweenDescr{};
    return dummy;
}
} // namespace

TweenDescr& Tween::Move(Transform* t, const Vector3& to, float time)
{
    if (!IsAlive(t)) return Rejected("Move");
    TweenDescr& d = Add(TweenKind::MoveWorld, t, nullptr, time);
    d.m_To = to;
    return d;
}
TweenDescr& Tween::Move(GameObject* go, const Vector3& to, float time)
{
    if (!IsAlive(go)) return Rejected("Move");
    return Move(go->transform(), to, time);
}
TweenDescr& Tween::MoveLocal(Transform* t, const Vector3& to, float time)
{
    if (!IsAlive(t)) return Rejected("MoveLocal");
    TweenDescr& d = Add(TweenKind::MoveLocal, t, nullptr, time);
    d.m_To = to;
    return d;
}
TweenDescr& Tween::Scale(Transform* t, const Vector3& to, float time)
{
    if (!IsAlive(t)) return Rejected("Scale");
    TweenDescr& d = Add(TweenKind::Scale, t, nullptr, time);
    d.m_To = to;
    return d;
}
TweenDescr& Tween::Scale(GameObject* go, const Vector3& to, float time)
{
    if (!IsAlive(go)) return Rejected("Scale");
    return Scale(go->transform(), to, time);
}
TweenDescr& Tween::Rotate(Transform* t, const Vector3& toEuler, float time)
{
    if (!IsAlive(t)) return Rejected("Rotate");
    TweenDescr& d = Add(TweenKind::Rotate, t, nullptr, time);
    d.m_To = toEuler;
    return d;
}
TweenDescr& Tween::RotateAround(Transform* t, const Vector3& axis, float degrees, float time)
{
    if (!IsAlive(t)) return Rejected("RotateAround");
    TweenDescr& d = Add(TweenKind::RotateAround, t, nullptr, time);
    // This kind has no end vector, so m_To carries the unit axis instead.
    d.m_To = Math::Normalize(axis);
    d.m_Angle = degrees;
    return d;
}
TweenDescr& Tween::PunchPosition(Transform* t, const Vector3& amount, float time)
{
    if (!IsAlive(t)) return Rejected("PunchPosition");
    TweenDescr& d = Add(TweenKind::PunchPosition, t, nullptr, time);
    d.m_To = amount;
    return d;
}
TweenDescr& Tween::PunchScale(Transform* t, const Vector3& amount, float time)
{
    if (!IsAlive(t)) return Rejected("PunchScale");
    TweenDescr& d = Add(TweenKind::PunchScale, t, nullptr, time);
    d.m_To = amount;
    return d;
}
TweenDescr& Tween::PunchRotation(Transform* t, const Vector3& amount, float time)
{
    if (!IsAlive(t)) return Rejected("PunchRotation");
    TweenDescr& d = Add(TweenKind::PunchRotation, t, nullptr, time);
    d.m_To = amount;
    return d;
}
// The float travels in the x component. The start is always given here, as there is no transform
// to read it from.
TweenDescr& Tween::Value(GameObject* owner, float from, float to, float time, std::function<void(float)> onValue)
{
    TweenDescr& d = Add(TweenKind::Value, nullptr, owner, time);
    d.m_From = Vector3(from, 0.f, 0.f);
    d.m_HasFrom = true;
    d.m_To = Vector3(to, 0.f, 0.f);
    d.m_OnValue = std::move(onValue);
    return d;
}

namespace {
// Reads the same property that Apply writes for this kind, so the start and end values share a
// space. RotateAround gets zero here and works from m_StartRotation instead.
Vector3 Current(const TweenDescr&, TweenKind kind, Transform* t)
{
    switch (kind) {
    case TweenKind::MoveWorld: return t->position();
    case TweenKind::MoveLocal:
    case TweenKind::PunchPosition: return t->localPosition();
    case TweenKind::Scale:
    case TweenKind::PunchScale: return t->localScale();
    case TweenKind::Rotate:
    case TweenKind::PunchRotation: return t->localEulerAngles();
    default: return Vector3(0.f);
    }
}
} // namespace

// Writes the value at eased progress `e` (0 = start, 1 = end).
static void Apply(TweenDescr& d, TweenKind kind, Transform* t, const Vector3& start, const Vector3& to,
                  const Quaternion& startRot, float angle, float e, const std::function<void(float)>& onValue)
{
    switch (kind) {
    case TweenKind::MoveWorld: t->setPosition(LerpU(start, to, e)); break;
    case TweenKind::MoveLocal: t->setLocalPosition(LerpU(start, to, e)); break;
    case TweenKind::Scale: t->setLocalScale(LerpU(start, to, e)); break;
    case TweenKind::Rotate: t->setLocalEulerAngles(LerpU(start, to, e)); break;
    // Built from the captured rotation each time rather than added to the last frame's, so no
    // error piles up: 90 degrees at e = 0.5 is the start turned by 45.
    case TweenKind::RotateAround: t->setLocalRotation(startRot * Math::AngleAxis(angle * e, to)); break;
    case TweenKind::PunchPosition: t->setLocalPosition(start + to * e); break;
    case TweenKind::PunchScale: t->setLocalScale(start + to * e); break;
    case TweenKind::PunchRotation: t->setLocalEulerAngles(start + to * e); break;
    case TweenKind::Value:
        if (onValue) onValue(start.x + (to.x - start.x) * e);
        break;
    }
    (void)d;
}

void Tween::UpdateAll()
{
    State& s = S();
    s.updating = true;
    // Held back until the sweep is done, so that completions can add or cancel tweens without
    // disturbing the loop.
    std::vector<std::function<void()>> completions;
    // Index loop: call-backs below may add tweens (they start on this same pass).
    for (size_t i = 0; i < s.tweens.size(); ++i) {
        // Refers to the heap object, not the list slot, so it stays valid when a call-back adds a
        // tween and the list reallocates.
        TweenDescr& d = *s.tweens[i];
        if (d.m_Dead)
            continue;
        Transform* t = d.m_Target.get();
        if ((d.m_Kind != TweenKind::Value && !t) || (d.m_HasOwner && !d.m_Owner)) {
            d.m_Dead = true;
            continue;
        }
        float dt = d.m_IgnoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (d.m_HasFrom && !d.m_FromApplied) {
            d.m_FromApplied = true;
            d.m_Start = d.m_From;
            // Passing m_From as both start and end at progress 0 writes exactly that value, so the
            // target already shows it during the delay. Value tweens are left out, so their
            // call-back first runs after the delay.
            if (d.m_Kind != TweenKind::Value && d.m_Kind != TweenKind::RotateAround)
                Apply(d, d.m_Kind == TweenKind::PunchPosition ? TweenKind::MoveLocal : d.m_Kind, t, d.m_From, d.m_From, {}, 0.f, 0.f, d.m_OnValue);
        }
        if (d.m_Delay > 0.f) {
            d.m_Delay -= dt;
            if (d.m_Delay > 0.f)
                continue;
            // With 0.1 s of delay left and a 0.25 s frame, m_Delay falls to -0.15 and the tween
            // advances by 0.15 s.
            dt = -d.m_Delay; // the part of this frame after the delay ended
            d.m_Delay = 0.f;
        }
        if (!d.m_Started) {
            d.m_Started = true;
            // Read only now, after the delay, so changes made to the target while waiting are
            // respected.
            if (!d.m_HasFrom)
                d.m_Start = t ? Current(d, d.m_Kind, t) : Vector3(0.f);
            if (t)
                d.m_StartRotation = t->localRotation();
        }
        d.m_Elapsed += dt;
        // Passes are single trips, so 3 ping-pong cycles make 6. -1 stands for endless, and
        // without a loop the cycle count is ignored.
        const int totalPasses = d.m_Loop == TweenLoop::None ? 1
            : d.m_Cycles < 0 ? -1
            : (d.m_Cycles == 0 ? 1 : d.m_Cycles) * (d.m_Loop == TweenLoop::PingPong ? 2 : 1);
        bool finished = false;
        // One long frame can span several passes: with a time of 1 and 2.3 elapsed, an endless
        // loop takes off 2 and goes on at 0.3. A ping-pong flips direction at each pass, so here
        // it would face forwards again.
        while (d.m_Elapsed >= d.m_Time) {
            ++d.m_PassesDone;
            if (totalPasses >= 0 && d.m_PassesDone >= totalPasses) {
                finished = true;
                break;
            }
            if (d.m_Time <= 0.f) { // an endless loop of zero length would spin: hold the end value
                finished = true;
                break;
            }
            d.m_Elapsed -= d.m_Time;
            if (d.m_Loop == TweenLoop::PingPong)
                d.m_Backwards = !d.m_Backwards;
        }
        float p = finished ? 1.f : (d.m_Time > 0.f ? d.m_Elapsed / d.m_Time : 1.f);
        if (d.m_Backwards)
            p = 1.f - p;
        float e = Easing::Evaluate(d.m_Ease, p);
        // A ping-pong that ends on its way back lands on the start value, hence 0.
        if (finished && d.m_Ease != Ease::Punch)
            e = d.m_Backwards ? 0.f : 1.f; // land exactly on the end value
        // A punch ends where it began, so 0 restores the start value without rounding error.
        if (finished && d.m_Ease == Ease::Punch)
            e = 0.f;
        Apply(d, d.m_Kind, t, d.m_Start, d.m_To, d.m_StartRotation, d.m_Angle, e, d.m_OnValue);
        if (finished) {
            d.m_Dead = true;
            if (d.m_OnComplete)
                completions.push_back(std::move(d.m_OnComplete));
        }
    }
    // Sweeping once after the loop keeps the indices steady while it runs.
    std::erase_if(s.tweens, [](const std::unique_ptr<TweenDescr>& d) { return d->m_Dead; });
    s.updating = false;
    for (auto& fn : completions)
        fn();
}

void Tween::Cancel(TweenId id, bool callOnComplete)
{
    for (auto& d : S().tweens)
        if (d->m_Id == id && !d->m_Dead) {
            d->m_Dead = true;
            if (callOnComplete && d->m_OnComplete)
                d->m_OnComplete();
        }
    // During a pass the descriptor may be the one being advanced, so freeing it is left to
    // UpdateAll.
    if (!S().updating)
        std::erase_if(S().tweens, [](const std::unique_ptr<TweenDescr>& d) { return d->m_Dead; });
}

void Tween::Cancel(GameObject* go, bool callOnComplete)
{
    // Tweens without an owner hold null too, so a null argument would otherwise match them.
    if (!go)
        return;
    // The ids are gathered first because each Cancel below can erase entries from the list.
    std::vector<TweenId> ids;
    for (auto& d : S().tweens)
        if (!d->m_Dead && d->m_Owner.get() == go)
            ids.push_back(d->m_Id);
    for (TweenId id : ids)
        Cancel(id, callOnComplete);
}

// Reaches every tween of the transform's object, including value tweens it owns, and does nothing
// once the transform is destroyed.
void Tween::Cancel(Transform* t, bool callOnComplete)
{
    if (IsAlive(t))
        Cancel(t->gameObject(), callOnComplete);
}

void Tween::CancelAll()
{
    for (auto& d : S().tweens)
        d->m_Dead = true;
    if (!S().updating)
        S().tweens.clear();
}

bool Tween::IsTweening(const GameObject* go)
{
    for (auto& d : S().tweens)
        if (!d->m_Dead && go && d->m_Owner.get() == go)
            return true;
    return false;
}

bool Tween::IsTweening(TweenId id)
{
    for (auto& d : S().tweens)
        if (!d->m_Dead && d->m_Id == id)
            return true;
    return false;
}

int Tween::Count()
{
    int n = 0;
    // Dead tweens still waiting for the sweep are not counted.
    for (auto& d : S().tweens)
        n += d->m_Dead ? 0 : 1;
    return n;
}

} // namespace Platform
