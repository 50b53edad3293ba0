#pragma once
// The app's place on the device, from the window's events: in front with the focus (Active),
// shown without the focus (Inactive: another window has it), or out of sight (Hidden: minimised,
// sent to the background on a phone). Listeners hear every change on the main thread, from the
// window's event pump before the frame; the engine layer itself suspends audio whenever the app
// is not Active and writes pending settings on every change away from Active. Headless and
// replayed runs never leave Active.
#include <functional>

namespace Platform {

enum class AppState { Active, Inactive, Hidden };

// What the window or the OS reported.
enum class AppEvent { FocusLost, FocusGained, Minimized, Restored, EnteredBackground, EnteredForeground };

class AppLifecycle {
public:
    // The current world's (a new world starts Active with no listeners).
    static AppState State();
    static bool IsActive() { return State() == AppState::Active; }
    static bool IsHidden() { return State() == AppState::Hidden; }

    // Main thread: folds the event into the state and tells the listeners when it changed.
    static void Report(AppEvent event);
    // From SDL's event watch on the OS's own thread, when the app is about to be stopped (the
    // main loop may be blocked until it returns): stops the sound output and writes the
    // settings at once; the state changes when the main thread sees the event.
    static void OnAboutToStopFromAnyThread();

    using Listener = std::function<void(AppState from, AppState to)>;
    // `owner` removes it again (a component in OnDisable).
    static void AddListener(const void* owner, Listener listener);
    static void RemoveListeners(const void* owner);

    // Back to Active with no listeners (tests, a new session).
    static void Reset();

private:
    static void SetState(AppState next);
};

} // namespace Platform
