#include "framework/ui/menu/MenuFocus.h"

#include "framework/ui/core/Panel.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <cmath>
#include <limits>

namespace Ordvane {

using Platform::Input;
using Platform::KeyCode;
using Platform::Selectable;
using Platform::Vector2;

HH_REGISTER_COMPONENT(MenuFocus, Platform::Behaviour)
void MenuFocus::RegisterType(Platform::TypeBuilder<MenuFocus>& t) { t.Field("m_Panel", &MenuFocus::m_Panel); }

namespace {
struct Box {
    Vector2 min{0.f}, max{0.f}; // screen pixels, y up
    Vector2 centre() const { return (min + max) * 0.5f; }
};
Box BoxOf(const Selectable* s)
{
    auto* rt = s->GetComponent<Platform::RectTransform>();
    if (!rt)
        return {};
    Platform::Vector3 c[4];
    rt->GetWorldCorners(c);
    return {{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y)}, {std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)}};
}
// How far apart two spans are (0 when they overlap).
float Gap(float aMin, float aMax, float bMin, float bMax) { return std::max(0.f, std::max(aMin, bMin) - std::min(aMax, bMax)); }
} // namespace

MenuFocus::Move MenuFocus::ReadMove()
{
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::GamepadDpadUp))
        return Move::Up;
    if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::GamepadDpadDown))
        return Move::Down;
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::GamepadDpadLeft))
        return Move::Left;
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::GamepadDpadRight))
        return Move::Right;
    return Move::None;
}

bool MenuFocus::ReadSubmit() { return Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::GamepadA); }

void MenuFocus::SetFocus(Selectable* s)
{
    if (Selectable* old = m_Focused.get(); old && old != s)
        old->setFocused(false);
    m_Focused = s;
    if (s)
        s->setFocused(true);
}

void MenuFocus::OnDisable() { SetFocus(nullptr); }

Selectable* MenuFocus::Next(Move move) const
{
    Panel* panel = m_Panel.get();
    if (!panel)
        return nullptr;
    const Selectable* from = m_Focused.get();
    const Box at = from ? BoxOf(from) : Box{};
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : panel->GetComponentsInChildren<Selectable>()) {
        if (s == from || !s->IsInteractable() || !s->gameObject()->activeInHierarchy())
            continue;
        const Box b = BoxOf(s);
        float score = 0.f;
        if (!from) {
            score = -b.max.y * 4.f + b.min.x; // top first, then left
        } else {
            // A candidate's centre must lie past the focused box's edge that way. Both distances
            // are gaps between the boxes (so a wide row straight below a narrow tab counts as
            // straight below), the one across the move weighted so the same row or column wins.
            const Vector2 c = b.centre();
            const float gapX = Gap(at.min.x, at.max.x, b.min.x, b.max.x), gapY = Gap(at.min.y, at.max.y, b.min.y, b.max.y);
            float across = 0.f;
            bool thatWay = false;
            switch (move) {
            case Move::Up: thatWay = c.y > at.max.y, across = gapX; break;
            case Move::Down: thatWay = c.y < at.min.y, across = gapX; break;
            case Move::Right: thatWay = c.x > at.max.x, across = gapY; break;
            case Move::Left: thatWay = c.x < at.min.x, across = gapY; break;
            case Move::None: return nullptr;
            }
            if (!thatWay)
                continue;
            const float along = (move == Move::Up || move == Move::Down) ? gapY : gapX;
            score = along + 4.f * across;
        }
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void MenuFocus::Update()
{
    if (!m_Panel || !m_Panel->IsVisible()) {
        if (m_Focused)
            SetFocus(nullptr);
        m_Shown = false;
        return;
    }
    if (!m_Shown) {
        m_Shown = true;
        return; // the press that opened the panel is not its first move
    }
    if (Selectable* f = m_Focused.get(); f && (!f->gameObject()->activeInHierarchy() || !f->IsInteractable()))
        SetFocus(nullptr); // its page was switched away
    const Move move = ReadMove();
    if (move != Move::None) {
        Selectable* focused = m_Focused.get();
        auto* slider = dynamic_cast<Platform::Slider*>(focused);
        if (slider && (move == Move::Left || move == Move::Right)) {
            const float step = (slider->maxValue() - slider->minValue()) / 20.f;
            slider->setValue(slider->value() + (move == Move::Right ? step : -step));
        } else if (Selectable* next = Next(move)) {
            SetFocus(next);
        }
        return;
    }
    if (!ReadSubmit())
        return;
    Selectable* focused = m_Focused.get();
    if (!focused) {
        SetFocus(Next(Move::None));
        return;
    }
    if (auto* button = dynamic_cast<Platform::Button*>(focused))
        button->Press();
    else if (auto* toggle = dynamic_cast<Platform::Toggle*>(focused))
        toggle->setIsOn(!toggle->isOn());
}

} // namespace Ordvane
