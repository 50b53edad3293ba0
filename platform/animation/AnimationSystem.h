#pragma once
// Advances every enabled Animator and Animation once per frame, after Update, routines and
// timed invocations (EngineSystem::OnAfterUpdate), in component creation order.
#include "platform/core/Math.h"

#include <cstdint>

namespace Platform {

class Animator;
class Animation;

class AnimationSystem {
public:
    // Registers the engine system (idempotent; also done when the first animator is enabled).
    static void Install();
    static void Uninstall();

    // Component side: called from OnEnable / OnDisable.
    static void Add(Animator* a);
    static void Remove(Animator* a);
    static void Add(Animation* a);
    static void Remove(Animation* a);

    // Engine side: one step of every registered component.
    static void UpdateAll();

    // Whether some view may see a sphere (world centre and radius, metres). The layer that owns
    // the cameras installs the test once per process; without one everything counts as seen.
    using ViewTest = bool (*)(const Vector3& centre, float radius);
    static void SetViewTest(ViewTest test);
    static bool MaySee(const Vector3& centre, float radius);
};

} // namespace Platform
