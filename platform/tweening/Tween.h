#pragma once
// Value tweening of transforms: move, scale, rotate and punch over a time, after a delay, with an
// ease and a loop mode. Tweens advance after Update (EngineSystem::OnAfterUpdate) on the scaled
// clock, or on real time with setIgnoreTimeScale (pause menus). A tween whose transform is
// destroyed ends silently. Times in seconds, positions in the space asked for, angles in degrees.
//
//     Tween::Scale(icon, {3, 3, 1}, 1.f).setEase(Ease::OutExpo);
//     Tween::Move(icon, icon->position(), 0.5f).setFrom(pose).setDelay(1.f);
//
// Builders return a reference valid until the tween ends; keep `id()` to address it later.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/tweening/Ease.h"

#include <cstdint>
#include <functional>

namespace Platform {

class GameObject;
class Transform;

using TweenId = uint64_t; // 0 is never a tween

enum class TweenLoop {
    None,     // one pass
    Loop,     // restart from the start value after each pass
    PingPong, // there and back; a cycle is both ways
};

enum class TweenKind { MoveWorld, MoveLocal, Scale, Rotate, RotateAround, PunchPosition, PunchScale, PunchRotation, Value };

class TweenDescr {
public:
    TweenId id() const { return m_Id; }
    TweenKind kind() const { return m_Kind; }

    TweenDescr& setEase(Ease ease) { m_Ease = ease; return *this; }
    // Seconds before the tween starts moving (on the same clock as the tween).
    TweenDescr& setDelay(float seconds) { m_Delay = seconds > 0.f ? seconds : 0.f; return *this; }
    // Start value, applied from the tween's first update (so during its delay too). Without it
    // the tween starts from the value the target has when the delay ends.
    TweenDescr& setFrom(const Vector3& from) { m_From = from; m_HasFrom = true; return *this; }
    TweenDescr& setFrom(float from) { return setFrom(Vector3(from, 0.f, 0.f)); }
    // Moves: local instead of world position.
    TweenDescr& setLocal(bool local = true);
    TweenDescr& setIgnoreTimeScale(bool ignore = true) { m_IgnoreTimeScale = ignore; return *this; }
    // `cycles` < 0 repeats forever; 0 or 1 is a single cycle.
    TweenDescr& setLoop(TweenLoop loop, int cycles = -1) { m_Loop = loop; m_Cycles = cycles; return *this; }
    TweenDescr& setLoopPingPong(int cycles = -1) { return setLoop(TweenLoop::PingPong, cycles); }
    TweenDescr& setLoopClamp(int cycles = -1) { return setLoop(TweenLoop::Loop, cycles); }
    TweenDescr& setLoopOnce() { return setLoop(TweenLoop::None, 1); }
    // Called once when the last pass ends (not on Cancel unless asked), after the tween is gone.
    TweenDescr& setOnComplete(std::function<void()> fn) { m_OnComplete = std::move(fn); return *this; }

private:
    friend class Tween;
    TweenId m_Id = 0;
    TweenKind m_Kind = TweenKind::MoveWorld;
    Ref<Transform> m_Target;  // null for value tweens
    Ref<GameObject> m_Owner;  // object the tween belongs to (Cancel by object)
    bool m_HasOwner = false;  // a tween whose owner was set ends when the owner is destroyed
    Vector3 m_To{0.f};
    Vector3 m_From{0.f};
    Vector3 m_Start{0.f};
    Quaternion m_StartRotation{1.f, 0.f, 0.f, 0.f};
    float m_Angle = 0.f; // RotateAround degrees
    float m_Time = 0.f;
    float m_Delay = 0.f;
    float m_Elapsed = 0.f;
    Ease m_Ease = Ease::Linear;
    TweenLoop m_Loop = TweenLoop::None;
    int m_Cycles = 1;
    int m_PassesDone = 0;
    bool m_HasFrom = false;
    bool m_FromApplied = false;
    bool m_Started = false;
    bool m_Backwards = false;
    bool m_IgnoreTimeScale = false;
    bool m_Dead = false;
    std::function<void()> m_OnComplete;
    std::function<void(float)> m_OnValue;
};

class Tween {
public:
    // World position (setLocal for the local one) to `to` over `time` seconds.
    static TweenDescr& Move(Transform* target, const Vector3& to, float time);
    static TweenDescr& Move(GameObject* target, const Vector3& to, float time);
    static TweenDescr& MoveLocal(Transform* target, const Vector3& to, float time);
    // Local scale.
    static TweenDescr& Scale(Transform* target, const Vector3& to, float time);
    static TweenDescr& Scale(GameObject* target, const Vector3& to, float time);
    // Local Euler angles, each interpolated from its start value (no wrapping).
    static TweenDescr& Rotate(Transform* target, const Vector3& toEuler, float time);
    // Turns the local rotation by `degrees` about the local `axis`.
    static TweenDescr& RotateAround(Transform* target, const Vector3& axis, float degrees, float time);
    // Decaying oscillation of `amount` about the start value, back at the start at the end.
    static TweenDescr& PunchPosition(Transform* target, const Vector3& amount, float time); // local
    static TweenDescr& PunchScale(Transform* target, const Vector3& amount, float time);
    static TweenDescr& PunchRotation(Transform* target, const Vector3& amountEuler, float time);
    // A float from `from` to `to`, handed to `onValue` every update; ends with `owner` when set.
    static TweenDescr& Value(GameObject* owner, float from, float to, float time, std::function<void(float)> onValue);

    // Ends every tween of this object (by its transform or owner); onComplete runs only when asked.
    static void Cancel(GameObject* target, bool callOnComplete = false);
    static void Cancel(Transform* target, bool callOnComplete = false);
    static void Cancel(TweenId id, bool callOnComplete = false);
    static void CancelAll();
    static bool IsTweening(const GameObject* target);
    static bool IsTweening(TweenId id);
    static int Count();

    // Registers the engine system (idempotent; also done by the first tween).
    static void Install();
    static void Uninstall();

    // Engine side: advances every tween; called after Update.
    static void UpdateAll();

private:
    static TweenDescr& Add(TweenKind kind, Transform* target, GameObject* owner, float time);
};

} // namespace Platform
