#include "platform/app/AppLifecycle.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Platform {

namespace {
std::vector<std::pair<const void*, AppLifecycle::Listener>>& Listeners()
{
    static std::vector<std::pair<const void*, AppLifecycle::Listener>> l;
    return l;
}

const char* Name(AppState s)
{
    switch (s) {
    case AppState::Active: return "active";
    case AppState::Inactive: return "inactive";
    case AppState::Hidden: return "hidden";
    }
    return "?";
}
} // namespace

void AppLifecycle::Report(AppEvent event)
{
    switch (event) {
    case AppEvent::FocusLost: s_Focus = false; break;
    case AppEvent::FocusGained: s_Focus = true; break;
    case AppEvent::Minimized: s_Minimized = true; break;
    case AppEvent::Restored: s_Minimized = false; break;
    case AppEvent::EnteredBackground: s_Background = true; break;
    case AppEvent::EnteredForeground: s_Background = false; break;
    }
    SetState(s_Minimized || s_Background ? AppState::Hidden : s_Focus ? AppState::Active : AppState::Inactive);
}

void AppLifecycle::SetState(AppState next)
{
    const AppState from = s_State;
    if (next == from)
        return;
    s_State = next;
    Log::Messagef("App: {} -> {}", Name(from), Name(next));
    Audio::SetSuspended(next != AppState::Active);
    if (from == AppState::Active)
        SettingsStore::Save(); // the player may not come back: keep what was changed
    auto listeners = Listeners(); // a listener may remove itself
    for (auto& [owner, fn] : listeners)
        fn(from, next);
}

void AppLifecycle::OnAboutToStopFromAnyThread()
{
    // The main thread is held inside SDL's event pump while the OS stops the app, so nothing
    // else touches the store or the device now.
    AudioDevice::SetOutputPaused(true);
    SettingsStore::Save();
}

void AppLifecycle::AddListener(const void* owner, Listener listener) { Listeners().emplace_back(owner, std::move(listener)); }

void AppLifecycle::RemoveListeners(const void* owner)
{
    auto& l = Listeners();
    l.erase(std::remove_if(l.begin(), l.end(), [owner](auto& e) { return e.first == owner; }), l.end());
}

void AppLifecycle::Reset()
{
    Listeners().clear();
    s_Focus = true;
    s_Minimized = false;
    s_Background = false;
    s_State = AppState::Active;
    Audio::SetSuspended(false);
}

} // namespace Platform
