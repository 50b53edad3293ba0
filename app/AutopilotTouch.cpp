#include "app/AutopilotTouch.h"

#include "framework/player/InputControllerMobile.h"
#include "framework/player/RotationController.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"

#include <algorithm>
#include <map>
#include <optional>

namespace HollowHouse::AutopilotTouch {

namespace {

using Platform::Input;
using Platform::InputEvent;
using Platform::TouchPhase;
using Platform::Vector2;

constexpr int kLookFinger = 2, kButtonFinger = 5;

// The on-screen control of each named button (HUD template object names).
const std::map<std::string, std::string>& Controls()
{
    static const std::map<std::string, std::string> m = {
        {"UseEquipment", "FireButton"}, {"Interact", "InteractButton"}, {"ReloadEquipment", "ReloadButton"},
        {"Heal", "HealButton"}, {"Jump", "JumpButton"}, {"Run", "RunButton"}, {"Crouch", "CrouchButton"},
        {"Aim", "AimButton"}, {"Drop", "DropButton"}, {"ChangeFireMode", "FireModeButton"}, {"ChangeArms", "ArmsButton"},
    };
    return m;
}

struct State {
    bool down = false;       // the look finger is on the screen
    bool lifted = false;     // lifted this frame: put down again next frame
    Vector2 pos{0.f}, ref{0.f}; // finger and the area's reference point, pixels from the top-left
    std::optional<Vector2> move;
    struct Press {
        bool down = false, up = false;
    };
    std::map<std::string, Press> presses; // this frame's, by control object
    std::string held;                     // control under the button finger
};

State& S()
{
    static State s;
    return s;
}

float W() { return static_cast<float>(std::max(Input::screenWidth(), 1)); }
float H() { return static_cast<float>(std::max(Input::screenHeight(), 1)); }

void SendTouch(int finger, TouchPhase phase, Vector2 px)
{
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.finger = finger;
    e.phase = phase;
    e.position = {px.x / W(), px.y / H()};
    Input::Inject(e);
}

// Where the look finger may go down: right of the middle, clear of the controls; it starts on
// the side away from where the turn heads.
Vector2 Home(Vector2 heading)
{
    const float x0 = 0.48f * W(), x1 = 0.64f * W();
    const float y0 = 0.15f * H(), y1 = 0.92f * H();
    return {heading.x < 0.f ? x1 : x0, heading.y < 0.f ? y1 : (heading.y > 0.f ? y0 : 0.5f * (y0 + y1))};
}

bool InLookArea(Vector2 p) { return p.x >= 0.46f * W() && p.x <= W() - 2.f && p.y >= 2.f && p.y <= H() - 2.f; }

// Pixels of drag per degree of turn, from the player's look components.
Vector2 PixelsPerDegree()
{
    float mult = 0.05f, sx = 3.f, sy = 3.f;
    if (auto* in = Platform::FindObjectOfType<Ordvane::InputControllerMobile>())
        mult = in->TouchSensMult;
    for (auto* rc : Platform::FindObjectsOfType<Ordvane::RotationController>()) {
        if (rc->sensitivityXMult != 0.f)
            sx = rc->sensitivityX * rc->sensitivityXMult;
        if (rc->sensitivityYMult != 0.f)
            sy = rc->sensitivityY * rc->sensitivityYMult;
    }
    return {1.f / std::max(sx * mult, 1e-4f), 1.f / std::max(sy * mult, 1e-4f)};
}

std::optional<Vector2> CentreOf(const std::string& object)
{
    Platform::GameObject* go = Platform::GameObject::Find(object);
    auto* rt = go ? go->GetComponent<Platform::RectTransform>() : nullptr;
    if (!rt)
        return std::nullopt;
    Platform::UI::UpdateLayout();
    Platform::Vector3 c[4];
    rt->GetWorldCorners(c);
    return Vector2((c[0].x + c[2].x) * 0.5f, H() - (c[0].y + c[2].y) * 0.5f);
}

} // namespace

void Reset() { S() = State{}; }

void BeginFrame()
{
    State& s = S();
    if (s.down)
        s.ref += (s.pos - s.ref) * 0.5f; // the area's reference follows the finger half-way
}

void Look(float yaw, float pitch)
{
    State& s = S();
    const Vector2 ppd = PixelsPerDegree();
    const Vector2 d(yaw * ppd.x, -pitch * ppd.y);
    if (!s.down) {
        if (s.lifted)
            return; // down again next frame
        s.pos = s.ref = Home(d);
        SendTouch(kLookFinger, TouchPhase::Began, s.pos);
        s.down = true;
        return; // a finger that lands reports no drag in its first frame
    }
    const Vector2 want = s.ref + d;
    if (!InLookArea(want)) {
        SendTouch(kLookFinger, TouchPhase::Ended, s.pos);
        s.down = false;
        s.lifted = true;
        return;
    }
    s.move = want;
}

void Button(const std::string& name, bool down)
{
    auto it = Controls().find(name);
    if (it == Controls().end()) {
        Platform::Log::Errorf("autopilot: no on-screen control for the button '{}'", name);
        return;
    }
    auto& p = S().presses[it->second];
    (down ? p.down : p.up) = true;
}

void Select(int slot)
{
    (void)slot; // one tap moves to the next weapon: routes select the one weapon they carry
    InputEvent e;
    e.kind = InputEvent::Kind::Ui;
    e.name = "NextWeaponButton";
    Input::Inject(e);
}

void EndFrame()
{
    State& s = S();
    s.lifted = false;
    if (s.move && s.down) {
        if (*s.move != s.pos)
            SendTouch(kLookFinger, TouchPhase::Moved, *s.move);
        s.pos = *s.move;
    }
    s.move.reset();
    for (const auto& [control, p] : s.presses) {
        if (p.down && p.up) {
            InputEvent e;
            e.kind = InputEvent::Kind::Ui;
            e.name = control;
            Input::Inject(e);
            continue;
        }
        const std::optional<Vector2> at = CentreOf(control);
        if (!at) {
            Platform::Log::Errorf("autopilot: the on-screen control '{}' is not in the scene", control);
            continue;
        }
        if (p.down) {
            SendTouch(kButtonFinger, TouchPhase::Began, *at);
            s.held = control;
        } else if (p.up && s.held == control) {
            SendTouch(kButtonFinger, TouchPhase::Ended, *at);
            s.held.clear();
        }
    }
    s.presses.clear();
}

} // namespace HollowHouse::AutopilotTouch
