#include "platform/app/AppLifecycle.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/RunState.h"
#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Platform {

namespace {
// One world's place on the device and its listeners.
struct PlaceState {
    static constexpr RunArea kArea = RunArea::AppLifecycle;
    AppState state = AppState::Active;
    bool focus = true;
    bool minimized = false;
    bool background = false;
    std::vector<std::pair<const void*, AppLifecycle::Listener>> listeners;
};
PlaceState& S() { return RunState::Of<PlaceState>(); }
std::vector<std::pair<const void*, AppLifecycle::Listener>>& Listeners() { return S().listeners; }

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

AppState AppLifecycle::State() { return S().state; }

void AppLifecycle::Report(AppEvent event)
{
    auto& s = S();
    switch (event) {
    case AppEvent::FocusLost: s.focus = false; break;
    case AppEvent::FocusGained: s.focus = true; break;
    case AppEvent::Minimized: s.minimized = true; break;
    case AppEvent::Restored: s.minimized = false; break;
    case AppEvent::EnteredBackground: s.background = true; break;
    case AppEvent::EnteredForeground: s.background = false; break;
    }
    SetState(s.minimized || s.background ? AppState::Hidden : s.focus ? AppState::Active : AppState::Inactive);
}

void AppLifecycle::SetState(AppState next)
{
    const AppState from = S().state;
    if (next == from)
        return;
    S().state = next;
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
    S() = PlaceState{};
    Audio::SetSuspended(false);
}

} // namespace Platform
