#pragma once
// Who holds the game frozen. Help, the pause menu and full-screen advertisements each freeze
// the game clock; the time scale is 0 while any holder is left and 1 once the last lets go, so
// closing one never thaws the game behind another. Holders are objects; a destroyed holder
// counts as released (a scene reload never leaves the game stuck at 0). Main thread only.
#include "platform/scene/Object.h"

#include <vector>

namespace Ordvane {

class TimeFreeze {
public:
    // Idempotent per holder. Sets the time scale to 0.
    static void Hold(const Platform::Object* holder);
    // Idempotent per holder. Sets the time scale to 1 when no live holder remains.
    static void Release(const Platform::Object* holder);
    static bool IsHeldBy(const Platform::Object* holder);
    static bool IsFrozen();
    // Forgets every holder without touching the time scale (tests, engine shutdown).
    static void Clear();

private:
    static void Prune();
    static void Apply();
    static inline std::vector<Platform::Ref<Platform::Object>> s_Holders;
};

} // namespace Ordvane
