/*
 * Turns window events and injected ones into one consistent input picture per frame. HandleEvent
 * translates SDL events into InputEvents and Inject queues them; nothing changes the held keys or
 * touches until Latch drains the queue at the start of the frame, and the getters then read that
 * latched state. A second change of the same key, button or finger is held for a later frame, so a
 * quick tap is still seen as a press and then a release. All of it lives in the current world's
 * State. The active bindings are the content map with the player's overrides laid over it, rebuilt
 * whenever either changes.
 */
#include "platform/input/Input.h"

#include "platform/app/AppLifecycle.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/input/KeyCodeInternal.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/render/Window.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/World.h"
#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace Platform {

namespace {

// Connects Latch to the engine's frame. Install registers it with order -100 so that systems
// updated later read this frame's input.
class InputSystem final : public EngineSystem {
public:
    void OnFrameBegin() override { Input::Latch(); }
};

// One world's input: a new world has no key down, no finger and the map not yet read.
struct State {
    static constexpr RunArea kArea = RunArea::Input;
    // The engine was given the address of the member `system`, so it has to be removed before this
    // state's memory goes.
    ~State()
    {
        if (installed) // normally uninstalled by the world's teardown first
            Engine::RemoveSystem(&system);
    }
    InputSystem system; // registered with the engine between Install and Uninstall
    bool installed = false;
    // The map in effect, which is contentMap with userOverrides applied. RebuildMap writes it;
    // change the other two and rebuild rather than editing this one.
    InputMap map;
    InputMap contentMap;
    // Only the player's changes, under "buttons" and "axes" by name. SaveUserBindings stores
    // exactly this object.
    nlohmann::json userOverrides = nlohmann::json::object();

    // Events for the next Latch, oldest first. Those held back by the previous Latch stand at the
    // front.
    std::deque<InputEvent> pending;
    std::deque<InputEvent> waiting; // Latch's events held for a later frame, swapped with pending
    // Indexed by KeyCode value. Comparing the two arrays gives the down and up edges, so keyPrev
    // may only be refreshed in Latch or cleared along with keyNow.
    std::array<bool, KeyCodeCount> keyNow{}, keyPrev{};
    std::array<float, GamepadAxisCount> gamepad{};
    std::vector<Touch> touches;
    // buttonNow and buttonPrev are results worked out by Latch. forcedButtons holds what injected
    // button events pressed, and an entry stays true until an event releases it.
    std::unordered_map<std::string, bool> buttonNow, buttonPrev, forcedButtons;
    // Names already reported. Reset leaves the set alone, so a name is not reported again after
    // it.
    std::unordered_set<std::string> warnedNames;
    std::string text;
    Vector2 mouseDelta{0.f}, mousePosition{0.f}, wheel{0.f}, lookDegrees{0.f};
    // Whether the latest input came from a real finger. Keys, mouse and gamepad clear it; touches
    // made by the mouse leave it as it is.
    bool usingTouch = false;

    bool lockWanted = false;
    bool userReleased = false; // Escape freed the pointer; a click locks it again
    bool heldFree = false;     // a question on screen keeps the pointer free
    bool sdlRelative = false;  // what SDL was last told

    // Live SDL fingers (and the mouse) to small finger ids, lowest free first.
    std::vector<std::pair<int64_t, int>> fingerIds;
    int screenW = 1280, screenH = 720;
    // Set by SetScreenSize; from then on Latch no longer takes the size from the window.
    bool screenSet = false;

    Input::PointerSink pointerSink;
    Input::UiTapHandler uiTap;
};

State& S() { return RunState::Of<State>(); }

constexpr int64_t kMouseFingerKey = INT64_MIN; // the mouse acting as a finger
const Touch kNoTouch{};

// Clamping keeps an out-of-range code from an event inside the arrays.
int KeyIndex(KeyCode k) { return std::clamp(static_cast<int>(k), 0, KeyCodeCount - 1); }

// Returns the id the key already has, or assigns the lowest free one. With fingers 0 and 1 down,
// lifting 0 makes the next finger 0 again while the other stays 1. An id can therefore be reused
// within one frame, which ApplyTouch handles by making the new touch wait.
int AcquireFinger(int64_t key)
{
    auto& ids = S().fingerIds;
    for (auto& [k, id] : ids)
        if (k == key)
            return id;
    int id = 0;
    while (std::any_of(ids.begin(), ids.end(), [id](auto& p) { return p.second == id; }))
        ++id;
    ids.push_back({key, id});
    return id;
}

// Frees the id for reuse and returns it, or -1 for an unknown key. Callers check HasFinger first,
// so that -1 does not end up in a touch event.
int ReleaseFinger(int64_t key)
{
    auto& ids = S().fingerIds;
    for (auto it = ids.begin(); it != ids.end(); ++it)
        if (it->first == key) {
            const int id = it->second;
            ids.erase(it);
            return id;
        }
    return -1;
}

bool HasFinger(int64_t key)
{
    return std::any_of(S().fingerIds.begin(), S().fingerIds.end(), [key](auto& p) { return p.first == key; });
}

// Window coordinates (SDL mouse) to fractions of the window from the top-left.
Vector2 WindowFraction(Uint32 windowId, int x, int y)
{
    // The latched screen size serves when the event names no window or the window is gone. The
    // lower bound of 1 below avoids dividing by zero.
    int w = Input::screenWidth(), h = Input::screenHeight();
    if (SDL_Window* win = windowId ? SDL_GetWindowFromID(windowId) : nullptr)
        SDL_GetWindowSize(win, &w, &h);
    return {Math::Clamp01(static_cast<float>(x) / std::max(1, w)), Math::Clamp01(static_cast<float>(y) / std::max(1, h))};
}

Vector2 FractionToPixels(Vector2 f)
{
    // Flips y, since fractions count from the top and pixels from the bottom: (0.25, 0.25) on
    // 1280x720 is (320, 540).
    return {f.x * static_cast<float>(Input::screenWidth()), (1.f - f.y) * static_cast<float>(Input::screenHeight())};
}

void InjectKey(KeyCode key, bool down)
{
    // Codes that map to no key are dropped here, so callers pass their lookup result straight in.
    if (key == KeyCode::None)
        return;
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    e.down = down;
    Input::Inject(e);
}

// The position travels as a fraction of the window and becomes pixels only in ApplyTouch, so a
// recorded touch fits another window size.
void InjectTouch(int finger, TouchPhase phase, Vector2 fraction, bool fromMouse)
{
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.finger = finger;
    e.phase = phase;
    e.position = fraction;
    e.fromMouse = fromMouse;
    Input::Inject(e);
}

void WarnOnce(std::string_view what, std::string_view name)
{
    auto& s = S();
    // The kind is part of the key, so a button and an axis of the same name are each reported.
    std::string key = std::string(what) + ":" + std::string(name);
    if (s.warnedNames.insert(key).second)
        Log::Warningf("[Input] {} '{}' is not set up in the input map", what, name);
}

// Replayed (injected) events that name a button or joystick nothing knows would silently do
// nothing; each such name is an error, once.
void UnknownInjectedName(std::string_view what, std::string_view name, std::string_view why)
{
    auto& s = S();
    std::string key = "injected " + std::string(what) + ":" + std::string(name);
    if (s.warnedNames.insert(key).second)
        Log::Errorf("[Input] Replay event names the unknown {} '{}' ({})", what, name, why);
}

float DeadZoned(float v, float deadZone, bool rescale)
{
    const float a = std::fabs(v);
    // The second test returns 0 for a centred stick even when the dead zone is 0.
    if (a < deadZone || a <= 0.f)
        return 0.f;
    if (!rescale)
        return v;
    // Stretches the rest of the range so that output starts at 0 on the edge of the dead zone:
    // with a zone of 0.2, an input of 0.6 gives 0.4 / 0.8 = 0.5. The lower bound on the divisor
    // covers a dead zone of 1.
    return Math::Sign(v) * std::min(1.f, (a - deadZone) / std::max(1e-6f, 1.f - deadZone));
}

bool AnyHeld(const std::vector<KeyCode>& keys)
{
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return S().keyNow[KeyIndex(k)]; });
}

// An injected press wins, then keys, then gamepad axes. An injected release only ends the injected
// press; a key that is really held still counts. Axes compare by size, so either direction of a
// stick can press the button.
bool ButtonHeldNow(const std::string& name, const ButtonBinding& b)
{
    auto& s = S();
    if (auto f = s.forcedButtons.find(name); f != s.forcedButtons.end() && f->second)
        return true;
    if (AnyHeld(b.keys))
        return true;
    return std::any_of(b.axes.begin(), b.axes.end(),
                       [&](GamepadAxis a) { return std::fabs(s.gamepad[static_cast<int>(a)]) >= b.axisThreshold; });
}

float AxisValue(const AxisBinding& a, bool raw)
{
    auto& s = S();
    // Opposite keys held together cancel to 0.
    float keys = (AnyHeld(a.positive) ? 1.f : 0.f) - (AnyHeld(a.negative) ? 1.f : 0.f);
    float pad = 0.f;
    if (a.gamepad != GamepadAxis::None) {
        // Raw input still has the dead zone applied; it only skips the rescaling, and further down
        // the mouse sensitivity.
        pad = DeadZoned(s.gamepad[static_cast<int>(a.gamepad)], a.deadZone, !raw);
        if (a.invert)
            pad = -pad;
    }
    float mouse = 0.f;
    switch (a.mouse) {
    case MouseAxis::X: mouse = s.mouseDelta.x; break;
    case MouseAxis::Y: mouse = s.mouseDelta.y; break;
    case MouseAxis::Wheel: mouse = s.wheel.y; break;
    case MouseAxis::None: break;
    }
    if (!raw)
        mouse *= a.sensitivity;
    // Keys and stick are a deflection and share the range -1..1. Mouse movement is a distance per
    // frame, so it is added after the clamp and may exceed it.
    const float digital = std::clamp(keys + pad, -1.f, 1.f);
    return a.mouse == MouseAxis::None ? digital : digital + mouse;
}

// Applies one queued event to this frame's state. False when it has to wait for the next frame
// (a second change of the same key or finger within one frame).
struct Channels {
    std::set<std::string> changed; // key, button or finger changed this frame
    std::set<std::string> blocked; // an event of it waits: later ones wait too
};

bool ApplyKey(const InputEvent& e, Channels& ch)
{
    auto& s = S();
    const std::string c = "k" + std::to_string(static_cast<int>(e.key));
    // Once one event of this key waits, later ones must wait too, or they would overtake it and
    // leave the key in the wrong state.
    if (ch.blocked.count(c))
        return false;
    bool& now = s.keyNow[KeyIndex(e.key)];
    if (now == e.down)
        return true; // repeat or stray release
    // With Space down and up in one frame, the down is applied and the up is held, so GetKeyDown
    // and GetKeyUp are true in successive frames.
    if (ch.changed.count(c)) {
        ch.blocked.insert(c);
        return false;
    }
    ch.changed.insert(c);
    now = e.down;
    // Escape frees a locked pointer at once. The game's wish in lockWanted is kept, so a click can
    // lock it again.
    if (e.down && e.key == KeyCode::Escape && s.lockWanted)
        s.userReleased = true;
    return true;
}

bool ApplyButton(const InputEvent& e, Channels& ch)
{
    auto& s = S();
    // The name is reported but still applied: Latch copies forced names outside the map into
    // buttonNow, where GetButton finds them.
    if (!s.map.buttons.count(e.name))
        UnknownInjectedName("button", e.name, "not in the input map");
    const std::string c = "b" + e.name;
    if (ch.blocked.count(c))
        return false;
    // A new entry starts as false, so a release without a press changes nothing.
    bool& now = s.forcedButtons[e.name];
    if (now == e.down)
        return true;
    if (ch.changed.count(c)) {
        ch.blocked.insert(c);
        return false;
    }
    ch.changed.insert(c);
    now = e.down;
    return true;
}

bool ApplyTouch(const InputEvent& e, Channels& ch)
{
    auto& s = S();
    const std::string c = "f" + std::to_string(e.finger);
    if (ch.blocked.count(c))
        return false;
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
    const Vector2 p = FractionToPixels(e.position);
    // A touch that ended stays in the list until the next Latch, so an event with its id now
    // belongs to a later contact.
    const bool ended = it != s.touches.end() && (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);
    auto wait = [&] { ch.blocked.insert(c); return false; };
    switch (e.phase) {
    case TouchPhase::Began:
        if (ended)
            return wait();
        if (it == s.touches.end())
            s.touches.push_back({e.finger, TouchPhase::Began, p, Vector2(0.f)});
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        // A move or end of an unknown finger is consumed without effect; making it wait would hold
        // it for a touch it does not belong to.
        if (it == s.touches.end())
            return true;
        if (ended)
            return wait();
        // In its first frame a touch stays Began: moves only update its position and add no delta.
        // Readers would otherwise miss the start.
        if (it->phase != TouchPhase::Began) {
            it->deltaPosition += p - it->position;
            it->phase = TouchPhase::Moved;
        }
        it->position = p;
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (it == s.touches.end())
            return true;
        // A finger that lands and lifts in one frame shows Began now and Ended in the next. One
        // that only moved may end in the same frame, with its delta included.
        if (ended || it->phase == TouchPhase::Began)
            return wait();
        it->deltaPosition += p - it->position;
        it->position = p;
        it->phase = e.phase;
        break;
    }
    if (!e.fromMouse)
        s.usingTouch = true;
    return true;
}

// A replayed lifecycle event, as the window would report it.
void ReportAppEvent(const std::string& name)
{
    static const std::pair<const char*, AppEvent> events[] = {
        {"focus-lost", AppEvent::FocusLost}, {"focus-gained", AppEvent::FocusGained},
        {"minimized", AppEvent::Minimized}, {"restored", AppEvent::Restored},
        {"background", AppEvent::EnteredBackground}, {"foreground", AppEvent::EnteredForeground}};
    // A name outside the table does nothing.
    for (const auto& [n, ev] : events)
        if (name == n)
            AppLifecycle::Report(ev);
}

// Routes one event to the state it changes. Only keys, buttons and touches can return false.
// Movement, wheel, look and text add up within the frame, and the remaining kinds take effect
// immediately, so none of those has to wait.
bool Apply(const InputEvent& e, Channels& ch)
{
    auto& s = S();
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::Key:
        if (!ApplyKey(e, ch)) return false;
        s.usingTouch = false;
        return true;
    case K::Button: return ApplyButton(e, ch);
    case K::Touch: return ApplyTouch(e, ch);
    case K::Joystick:
        if (!VirtualJoystick::Exists(e.name))
            UnknownInjectedName("on-screen joystick", e.name, "no loaded scene has one of that name");
        VirtualJoystick::SetOverride(e.name, e.value);
        return true;
    case K::Ui:
        if (!s.uiTap || !s.uiTap(e.name))
            Log::Warningf("[Input] No on-screen control named '{}' to tap", e.name);
        return true;
    case K::Look: s.lookDegrees += e.value; return true;
    case K::Mouse:
        s.mouseDelta += e.value;
        // Events made while the pointer is locked carry no position, so the last free one is kept.
        if (e.hasPosition)
            s.mousePosition = FractionToPixels(e.position);
        s.usingTouch = false;
        return true;
    case K::Wheel: s.wheel += e.value; s.usingTouch = false; return true;
    case K::Text: s.text += e.text; return true;
    case K::Gamepad: s.gamepad[static_cast<int>(e.axis)] = e.value.x; s.usingTouch = false; return true;
    case K::PointerLock: s.userReleased = !e.down; return true;
    case K::Quit: Engine::Quit(); return true;
    case K::App: ReportAppEvent(e.name); return true;
    }
    return true;
}

// Brings SDL's relative mouse mode in line with pointerLocked, calling SDL only on a change.
// sdlRelative is updated only on success, so a failed switch is tried again at the next Latch. A
// replay never captures the player's mouse.
void ApplyPointerMode()
{
    auto& s = S();
    const bool want = Input::pointerLocked() && !InputReplay::Active();
    if (want == s.sdlRelative || !SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) == 0)
        s.sdlRelative = want;
}

void RebuildMap()
{
    auto& s = S();
    // Starts from the content map each time, so an override that was removed leaves nothing
    // behind.
    InputMap m = s.contentMap;
    std::string err;
    if (!m.ApplyUserOverrides(s.userOverrides, err)) {
        Log::Warningf("[Input] Stored key bindings ignored: {}", err);
        s.userOverrides = nlohmann::json::object();
        // Copied afresh, since the failed attempt may have changed part of m. One bad override
        // therefore drops all of them for this session; the stored text is not touched here.
        m = s.contentMap;
    }
    s.map = std::move(m);
}

} // namespace

void Input::Install()
{
    auto& s = S();
    if (s.installed)
        return;
    s.installed = true;
    Engine::AddSystem(&s.system, -100); // before every other system: the frame's input first
    // Hands Uninstall to the world, so its teardown removes the input system.
    World::Current().Adopt(World::Part::Input, &Input::Uninstall);
    LoadMap();
}

void Input::Uninstall()
{
    if (!S().installed)
        return;
    // Runs first so that the mouse is released from relative mode before the system goes.
    Reset();
    Engine::RemoveSystem(&S().system);
    S().installed = false;
    World::Current().Release(World::Part::Input);
}

// Clears what is held, queued or in progress. The maps, overrides, screen size, pointer sink and
// tap handler stay. The clearing causes no up edges, because keyPrev and buttonPrev are emptied as
// well.
void Input::Reset()
{
    auto& s = S();
    s.pending.clear();
    s.keyNow.fill(false);
    s.keyPrev.fill(false);
    s.gamepad.fill(0.f);
    s.touches.clear();
    s.buttonNow.clear();
    s.buttonPrev.clear();
    s.forcedButtons.clear();
    s.text.clear();
    s.mouseDelta = s.mousePosition = s.wheel = s.lookDegrees = Vector2(0.f);
    s.usingTouch = false;
    s.lockWanted = false;
    s.userReleased = false;
    s.heldFree = false;
    s.fingerIds.clear();
    VirtualJoystick::ClearOverrides();
    // With lockWanted now false, this gives the mouse back if it was captured.
    ApplyPointerMode();
}

void Input::Inject(const InputEvent& event) { S().pending.push_back(event); }

void Input::HandleEvent(const SDL_Event& ev)
{
    // Live input is ignored during a replay, so it cannot mix with the replayed events. Inject
    // itself stays open.
    if (InputReplay::Active())
        return;
    auto& s = S();
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is skipped; a held key is one press.
        if (ev.key.repeat == 0)
            InjectKey(KeyCodeFromSdlKey(ev.key.keysym.sym), ev.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT: {
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = ev.text.text;
        Inject(e);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (ev.button.which == SDL_TOUCH_MOUSEID)
            break; // SDL's copy of a touch; the touch itself arrives as a finger event
        const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
        const bool left = ev.button.button == SDL_BUTTON_LEFT;
        // The matching button-up still reaches InjectKey below, but ApplyKey finds the key already
        // up and changes nothing.
        if (down && s.lockWanted && s.userReleased) {
            // The click that takes the pointer back does nothing else.
            InputEvent e;
            e.kind = InputEvent::Kind::PointerLock;
            e.down = true;
            Inject(e);
            break;
        }
        InjectKey(KeyCodeFromSdlMouseButton(ev.button.button), down);
        const Vector2 f = WindowFraction(ev.button.windowID, ev.button.x, ev.button.y);
        // The left button doubles as a finger only while the pointer is free. The release branch
        // does not ask about the lock, so a drag that began before the pointer was locked still
        // ends.
        if (left && down && !pointerLocked() && !HasFinger(kMouseFingerKey))
            InjectTouch(AcquireFinger(kMouseFingerKey), TouchPhase::Began, f, true);
        else if (left && !down && HasFinger(kMouseFingerKey))
            InjectTouch(ReleaseFinger(kMouseFingerKey), TouchPhase::Ended, f, true);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (ev.motion.which == SDL_TOUCH_MOUSEID)
            break;
        InputEvent e;
        e.kind = InputEvent::Kind::Mouse;
        // SDL's y grows downward; mouseDelta grows upward.
        e.value = {static_cast<float>(ev.motion.xrel), -static_cast<float>(ev.motion.yrel)};
        e.position = WindowFraction(ev.motion.windowID, ev.motion.x, ev.motion.y);
        e.hasPosition = !pointerLocked();
        Inject(e);
        if (HasFinger(kMouseFingerKey))
            InjectTouch(AcquireFinger(kMouseFingerKey), TouchPhase::Moved, e.position, true);
        break;
    }
    case SDL_MOUSEWHEEL: {
        InputEvent e;
        e.kind = InputEvent::Kind::Wheel;
        const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        e.value = {0.f, flip * static_cast<float>(ev.wheel.y)};
        Inject(e);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID)
            break; // SDL's copy of the mouse; the mouse is handled above
        // Finger ids can repeat between touch devices, so the device id is mixed into the key.
        const int64_t key = static_cast<int64_t>(ev.tfinger.touchId) * 1000003 + static_cast<int64_t>(ev.tfinger.fingerId);
        const Vector2 f{Math::Clamp01(ev.tfinger.x), Math::Clamp01(ev.tfinger.y)};
        if (ev.type == SDL_FINGERDOWN)
            InjectTouch(AcquireFinger(key), TouchPhase::Began, f, false);
        else if (!HasFinger(key))
            break;
        else if (ev.type == SDL_FINGERMOTION)
            InjectTouch(AcquireFinger(key), TouchPhase::Moved, f, false);
        else
            InjectTouch(ReleaseFinger(key), TouchPhase::Ended, f, false);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && !SDL_GameControllerOpen(ev.cdevice.which))
            Log::Warningf("[Input] Gamepad could not be opened: {}", SDL_GetError());
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(ev.cdevice.which))
            SDL_GameControllerClose(pad);
        // A removed pad sends no more releases, so its held buttons are let go here. This relies
        // on the gamepad codes running from GamepadA to the end of KeyCode.
        for (int k = static_cast<int>(KeyCode::GamepadA); k < KeyCodeCount; ++k)
            if (s.keyNow[k])
                InjectKey(static_cast<KeyCode>(k), false);
        for (int a = 1; a < GamepadAxisCount; ++a) {
            InputEvent e;
            e.kind = InputEvent::Kind::Gamepad;
            e.axis = static_cast<GamepadAxis>(a);
            Inject(e);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        InjectKey(KeyCodeFromSdlControllerButton(ev.cbutton.button), ev.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        InputEvent e;
        e.kind = InputEvent::Kind::Gamepad;
        e.axis = GamepadAxisFromSdl(ev.caxis.axis);
        if (e.axis == GamepadAxis::None)
            break;
        // SDL's range is -32768..32767, so the lowest value would fall just below -1 without the
        // clamp.
        float v = std::clamp(static_cast<float>(ev.caxis.value) / 32767.f, -1.f, 1.f);
        if (e.axis == GamepadAxis::LeftStickY || e.axis == GamepadAxis::RightStickY)
            v = -v; // SDL's stick y grows downward; ours grows upward
        e.value.x = v;
        Inject(e);
        break;
    }
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Nothing stays held while the player is in another window.
            for (int k = 1; k < KeyCodeCount; ++k)
                if (s.keyNow[k])
                    InjectKey(static_cast<KeyCode>(k), false);
            if (HasFinger(kMouseFingerKey))
                InjectTouch(ReleaseFinger(kMouseFingerKey), TouchPhase::Canceled, {0.f, 0.f}, true);
            // Leaves the pointer free after focus returns, until the player clicks.
            if (pointerLocked()) {
                InputEvent e;
                e.kind = InputEvent::Kind::PointerLock;
                e.down = false;
                Inject(e);
            }
        }
        break;
    default: break;
    }
}

// Builds the frame's input in a fixed order: feed the replay, keep last frame's keys, clear
// per-frame values, apply the queue, work out buttons, then update joysticks and pass touches on.
// Buttons depend on keys and axes, so they must follow the queue. It has to run once per frame,
// since a second run would erase the edges.
void Input::Latch()
{
    auto& s = S();
    if (Window* w = Window::Current(); w && !s.screenSet && w->width() > 0 && w->height() > 0) {
        s.screenW = w->width();
        s.screenH = w->height();
    }
    // Comes before the queue is drained, so that events the replay injects now count for this
    // frame.
    InputReplay::Feed(Time::unscaledTime());

    s.keyPrev = s.keyNow;
    // An ended touch has been visible for one full frame by now.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.f);
    }
    // These are sums over one frame. mousePosition and the gamepad axes are levels and keep their
    // last value.
    s.mouseDelta = s.wheel = s.lookDegrees = Vector2(0.f);
    s.text.clear();

    Channels ch;
    std::deque<InputEvent>& waiting = s.waiting; // an empty deque still allocates: keep one
    waiting.clear();
    while (!s.pending.empty()) {
        InputEvent e = std::move(s.pending.front());
        s.pending.pop_front();
        // An event is recorded in the frame where it takes effect, so one that waited is recorded
        // later, not on arrival.
        if (Apply(e, ch))
            InputRecorder::Record(e);
        else
            waiting.push_back(std::move(e));
    }
    // The held events become the head of the next queue, ahead of anything injected afterwards,
    // which keeps their order.
    s.pending.swap(waiting);

    s.buttonPrev = s.buttonNow;
    for (const auto& [name, binding] : s.map.buttons)
        s.buttonNow[name] = ButtonHeldNow(name, binding);
    // Injected buttons missing from the map still get a state.
    for (const auto& [name, held] : s.forcedButtons)
        if (!s.map.buttons.count(name))
            s.buttonNow[name] = held;

    VirtualJoystick::UpdateAll();
    if (s.pointerSink)
        for (const Touch& t : s.touches)
            if (t.phase != TouchPhase::Stationary)
                s.pointerSink(t.fingerId, t.phase, t.position);
    ApplyPointerMode();
}

// A bad index gives a constant empty touch, so the reference is usable either way. References into
// the list hold only until the next Latch.
const Touch& Input::GetTouch(int index)
{
    const auto& t = S().touches;
    if (!HH_ASSERT(index >= 0 && index < static_cast<int>(t.size()),
            fmt::format("ask GetTouch for 0..touchCount()-1: there are {} touches this frame, not {}", t.size(), index + 1)))
        return kNoTouch;
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() { return S().touches; }
bool Input::UsingTouch() { return S().usingTouch; }

bool Input::GetButton(std::string_view name)
{
    auto& s = S();
    auto it = s.buttonNow.find(std::string(name));
    if (it == s.buttonNow.end()) {
        // A mapped button may have no state yet, before the first Latch; that is simply not held
        // and earns no warning.
        if (!s.map.buttons.count(name))
            WarnOnce("Button", name);
        return false;
    }
    return it->second;
}

bool Input::GetButtonDown(std::string_view name)
{
    auto& s = S();
    const std::string n(name);
    auto prev = s.buttonPrev.find(n);
    // A button with no earlier state counts as released, so its first held frame is a press.
    return GetButton(name) && (prev == s.buttonPrev.end() || !prev->second);
}

bool Input::GetButtonUp(std::string_view name)
{
    auto& s = S();
    const std::string n(name);
    auto prev = s.buttonPrev.find(n);
    auto now = s.buttonNow.find(n);
    // Reads the stored states directly, so an unknown name gives false without the warning
    // GetButton logs.
    return prev != s.buttonPrev.end() && prev->second && (now == s.buttonNow.end() || !now->second);
}

float Input::GetAxis(std::string_view name)
{
    auto& s = S();
    auto it = s.map.axes.find(name);
    if (it == s.map.axes.end()) {
        WarnOnce("Axis", name);
        return 0.f;
    }
    return AxisValue(it->second, false);
}

float Input::GetAxisRaw(std::string_view name)
{
    auto& s = S();
    auto it = s.map.axes.find(name);
    if (it == s.map.axes.end()) {
        WarnOnce("Axis", name);
        return 0.f;
    }
    return AxisValue(it->second, true);
}

bool Input::GetKey(KeyCode key) { return key != KeyCode::None && S().keyNow[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::None && S().keyNow[KeyIndex(key)] && !S().keyPrev[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return key != KeyCode::None && !S().keyNow[KeyIndex(key)] && S().keyPrev[KeyIndex(key)]; }
// Slot 0 belongs to no key and is skipped.
bool Input::anyKey() { return std::any_of(S().keyNow.begin() + 1, S().keyNow.end(), [](bool b) { return b; }); }
bool Input::anyKeyDown()
{
    for (int k = 1; k < KeyCodeCount; ++k)
        if (S().keyNow[k] && !S().keyPrev[k])
            return true;
    return false;
}
const std::string& Input::inputString() { return S().text; }
Vector2 Input::mousePosition() { return S().mousePosition; }
Vector2 Input::mouseDelta() { return S().mouseDelta; }
Vector2 Input::mouseScrollDelta() { return S().wheel; }
float Input::GetGamepadAxis(GamepadAxis axis)
{
    const int i = static_cast<int>(axis);
    return i > 0 && i < GamepadAxisCount ? S().gamepad[i] : 0.f;
}

// Look movement for this frame with y growing downward, the opposite of mouseDelta. The mouse
// counts only while locked; the sticks bound to "Mouse X" and "Mouse Y" count regardless.
Vector2 Input::LookDragDelta()
{
    auto& s = S();
    Vector2 d{0.f};
    if (pointerLocked())
        d += Vector2(s.mouseDelta.x, -s.mouseDelta.y);
    auto stick = [&](std::string_view axis) {
        auto it = s.map.axes.find(axis);
        if (it == s.map.axes.end() || it->second.gamepad == GamepadAxis::None)
            return 0.f;
        const AxisBinding& a = it->second;
        float v = DeadZoned(s.gamepad[static_cast<int>(a.gamepad)], a.deadZone, true);
        // The stick is a speed, so it is multiplied by the frame's length: half deflection at a
        // speed of 200 over 0.02 s gives 2. Unscaled time keeps the camera turning while the game
        // clock is stopped.
        return (a.invert ? -v : v) * a.gamepadSpeed * Time::unscaledDeltaTime();
    };
    d += Vector2(stick("Mouse X"), -stick("Mouse Y"));
    return d;
}

Vector2 Input::LookDegrees() { return S().lookDegrees; }

void Input::SetPointerLockWanted(bool wanted)
{
    auto& s = S();
    // Only the change from unwanted to wanted clears the player's release, so calling this every
    // frame with true does not undo Escape.
    if (wanted && !s.lockWanted)
        s.userReleased = false;
    s.lockWanted = wanted;
}

void Input::SetPointerHeldFree(bool held) { S().heldFree = held; }

bool Input::pointerLocked() { return S().lockWanted && !S().userReleased && !S().heldFree; }

void Input::SetScreenSize(int width, int height)
{
    auto& s = S();
    // At least 1 in each direction, since other code divides by the size.
    s.screenW = std::clamp(width, 1, 16384);
    s.screenH = std::clamp(height, 1, 16384);
    s.screenSet = true;
}
int Input::screenWidth() { return S().screenW; }
int Input::screenHeight() { return S().screenH; }

// Reads the content map, then the player's stored overrides. If the content cannot be read or
// parsed, it returns false and the previous map stays in effect. Bad stored overrides only log a
// warning, and the content bindings then apply.
bool Input::LoadMap(std::string_view contentPath)
{
    auto& s = S();
    JsonResult r = Resources::LoadJson(contentPath);
    if (!r.ok) {
        Log::Errorf("[Input] Input map not loaded: {}", r.error);
        return false;
    }
    InputMap m;
    std::string err;
    if (!InputMap::Parse(r.json, m, err)) {
        Log::Errorf("[Input] {}: {}", contentPath, err);
        return false;
    }
    s.contentMap = std::move(m);
    // A reload drops overrides that were set but not saved.
    s.userOverrides = nlohmann::json::object();
    if (SettingsStore::HasKey(SettingsKey)) {
        JsonResult stored = ReadJson(SettingsStore::GetString(SettingsKey), "stored key bindings");
        if (stored.ok && stored.json.is_object())
            s.userOverrides = std::move(stored.json);
        else
            Log::Warningf("[Input] Stored key bindings were ignored: {}",
                stored.ok ? "not an object" : stored.error);
    }
    RebuildMap();
    return true;
}

const InputMap& Input::Map() { return S().map; }

// Replaces the button's whole key list with this one key. It works at once but lasts beyond the
// session only after SaveUserBindings. Unknown buttons or keys return false and change nothing.
bool Input::SetBinding(std::string_view button, std::string_view key)
{
    auto& s = S();
    if (!s.contentMap.buttons.count(button) || KeyCodeFromName(key) == KeyCode::None)
        return false;
    s.userOverrides["buttons"][std::string(button)] = {std::string(KeyCodeName(KeyCodeFromName(key)))};
    RebuildMap();
    return true;
}

bool Input::SetAxisBinding(std::string_view axis, std::string_view negativeKey, std::string_view positiveKey)
{
    auto& s = S();
    const KeyCode n = KeyCodeFromName(negativeKey), p = KeyCodeFromName(positiveKey);
    // Both directions must name a real key, because the override sets the two together.
    if (!s.contentMap.axes.count(axis) || n == KeyCode::None || p == KeyCode::None)
        return false;
    s.userOverrides["axes"][std::string(axis)] = {{"negative", {std::string(KeyCodeName(n))}},
                                                  {"positive", {std::string(KeyCodeName(p))}}};
    RebuildMap();
    return true;
}

bool Input::SaveUserBindings() { return SettingsStore::SetString(SettingsKey, S().userOverrides.dump()); }

// Also deletes the stored copy immediately, with no need for SaveUserBindings.
void Input::ResetBindings()
{
    auto& s = S();
    s.userOverrides = nlohmann::json::object();
    if (SettingsStore::HasKey(SettingsKey))
        SettingsStore::DeleteKey(SettingsKey);
    RebuildMap();
}

void Input::SetPointerSink(PointerSink sink) { S().pointerSink = std::move(sink); }
void Input::SetUiTapHandler(UiTapHandler handler) { S().uiTap = std::move(handler); }

} // namespace Platform
