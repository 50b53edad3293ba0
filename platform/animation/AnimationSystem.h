#pragma once
// Advances every enabled Animator and Animation once per frame, after Update, routines and
// timed invocations (EngineSystem::OnAfterUpdate), in component creation order.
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
};

} // namespace Platform
