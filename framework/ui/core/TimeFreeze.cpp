/*
 * Keeps a list of holder objects and sets the time scale by whether that list is empty. Destroyed
 * holders drop out when a method prunes, but the clock itself changes only in Hold and Release.
 */
#include "framework/ui/core/TimeFreeze.h"

#include "platform/core/Time.h"

#include <algorithm>

namespace Ordvane {

void TimeFreeze::Prune()
{
    std::erase_if(s_Holders, [](const Platform::Ref<Platform::Object>& r) { return r.IsNull(); });
}

void TimeFreeze::Apply() { Platform::Time::setTimeScale(s_Holders.empty() ? 1.f : 0.f); }

bool TimeFreeze::IsHeldBy(const Platform::Object* holder)
{
    Prune();
    return std::any_of(s_Holders.begin(), s_Holders.end(), [holder](const auto& r) { return r.get() == holder; });
}

void TimeFreeze::Hold(const Platform::Object* holder)
{
    if (holder && !IsHeldBy(holder))
        s_Holders.emplace_back(const_cast<Platform::Object*>(holder));
    Prune();
    Apply();
}

void TimeFreeze::Release(const Platform::Object* holder)
{
    const auto removed = std::erase_if(s_Holders, [holder](const auto& r) { return r.get() == holder; });
    Prune();
    // Releasing an object that holds nothing leaves the clock alone while others still hold it.
    if (removed > 0 || s_Holders.empty())
        Apply();
}

bool TimeFreeze::IsFrozen()
{
    Prune();
    return !s_Holders.empty();
}

void TimeFreeze::Clear() { s_Holders.clear(); }

} // namespace Ordvane
