#include "framework/ui/menu/MenuFocus.h"

#include "framework/ui/core/Panel.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Lifecycle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ordvane {

using Platform::Input;
using Platform::KeyCode;
using Platform::Selectable;
using Platform::Vector2;

HH_REGISTER_COMPONENT(MenuFocus, Platform::Behaviour)
void MenuFocus::RegisterType(Platform::TypeBuilder<MenuFocus>& t)
{
    t.Field("m_Panel", &MenuFocus::m_Panel);
    t.Field("m_Modal", &MenuFocus::m_Modal);
    t.Field("m_BackButtons", &MenuFocus::m_BackButtons);
}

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
struct Shared {
    std::vector<Platform::Ref<MenuFocus>> all; // enabled foci, in the order they were enabled
    Platform::Ref<Selectable> focused;
    Platform::Ref<Platform::GameObject> frame; // the focused control's frame (its last child)
    bool held = false;
    int64_t releasedFrame = -1;
};
Shared& S()
{
    static Shared s;
    return s;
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

void MenuFocus::HoldKeys(bool held)
{
    if (S().held && !held)
        S().releasedFrame = Platform::Time::frameCount();
    S().held = held;
}

bool MenuFocus::KeysHeldThisFrame() { return S().held || S().releasedFrame == Platform::Time::frameCount(); }

bool MenuFocus::ModalOpen(const MenuFocus* except)
{
    for (const auto& ref : S().all)
        if (MenuFocus* f = ref.get(); f && f != except && f->m_Modal && !f->Offered().empty())
            return true;
    return false;
}

void MenuFocus::OnEnable()
{
    for (const auto& f : S().all)
        if (f.get() == this)
            return;
    S().all.emplace_back(this);
}

void MenuFocus::OnDisable()
{
    auto& all = S().all;
    std::erase_if(all, [this](const Platform::Ref<MenuFocus>& f) { return !f || f.get() == this; });
    if (Selectable* f = S().focused.get(); f && f->gameObject()->transform()->IsChildOf(gameObject()->transform()))
        SetFocus(nullptr);
}

void MenuFocus::AddBackButton(Platform::Button* button) { m_BackButtons.emplace_back(button); }

Selectable* MenuFocus::Focused() const
{
    Selectable* f = S().focused.get();
    if (!f)
        return nullptr;
    for (Selectable* s : Offered())
        if (s == f)
            return f;
    return nullptr;
}

std::vector<Selectable*> MenuFocus::Offered() const
{
    std::vector<Selectable*> out;
    if (!isActiveAndEnabled() || (m_Panel && !m_Panel->IsVisible()))
        return out;
    const Platform::GameObject* root = m_Panel ? m_Panel->gameObject() : gameObject();
    for (Selectable* s : root->GetComponentsInChildren<Selectable>()) {
        const Platform::GameObject* go = s->gameObject();
        if (!s->isActiveAndEnabled() || !s->IsInteractable() || !go->activeInHierarchy())
            continue;
        // A page faded out (or still fading in from nothing) offers nothing a player can see.
        if (Platform::CanvasGroup::AlphaInHierarchy(go) < 0.05f || !Platform::CanvasGroup::InteractableInHierarchy(go))
            continue;
        out.push_back(s);
    }
    return out;
}

int MenuFocus::SortingOrder() const
{
    const auto* canvas = GetComponentInParent<Platform::Canvas>();
    return canvas ? canvas->sortingOrder() : 0;
}

namespace {
// Cream of the menu's labels, bright against the dark plates and the pause menu's grey.
constexpr Platform::Color kFrameColor{0.96f, 0.9f, 0.78f, 1.f};
constexpr float kFrameWidth = 5.f; // canvas units
constexpr float kFrameOut = 4.f;   // how far the frame stands outside the control, canvas units

// A frame of four bars round `s`, drawn over it (a last child), taking no touches: the focus
// reads at a glance whatever the control's own colours, and a hover still tints as before.
Platform::GameObject* MakeFrame(Selectable* s)
{
    using Platform::RectTransform;
    // Made in the control's own scene, so it lives and goes exactly with it (a question kept
    // across scene loads keeps its frame).
    Platform::Scene* scene = s->gameObject()->scene();
    Platform::GameObject* frame = Platform::GameObject::Create("FocusFrame", scene);
    frame->transform()->SetParent(s->transform(), false);
    auto* rect = frame->AddComponent<RectTransform>();
    rect->setAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->setSizeDelta({2.f * kFrameOut, 2.f * kFrameOut});
    struct Bar {
        Vector2 min, max, size;
    };
    const Bar bars[4] = {
        {{0.f, 1.f}, {1.f, 1.f}, {0.f, kFrameWidth}}, {{0.f, 0.f}, {1.f, 0.f}, {0.f, kFrameWidth}},
        {{0.f, 0.f}, {0.f, 1.f}, {kFrameWidth, 0.f}}, {{1.f, 0.f}, {1.f, 1.f}, {kFrameWidth, 0.f}}};
    for (const Bar& b : bars) {
        Platform::GameObject* bar = Platform::GameObject::Create("Bar", scene);
        bar->transform()->SetParent(frame->transform(), false);
        auto* r = bar->AddComponent<RectTransform>();
        r->setAnchors(b.min, b.max);
        r->setPivot({b.min.x == b.max.x ? b.min.x : 0.5f, b.min.y == b.max.y ? b.min.y : 0.5f});
        r->setSizeDelta(b.size);
        auto* image = bar->AddComponent<Platform::UIImage>();
        image->setColor(kFrameColor);
        image->setRaycastTarget(false);
    }
    return frame;
}
} // namespace

void MenuFocus::SetFocus(Selectable* s)
{
    if (Selectable* old = S().focused.get(); old && old != s)
        old->setFocused(false);
    if (S().focused.get() == s && (S().frame || !s))
        return;
    if (Platform::GameObject* frame = S().frame.get())
        Platform::Destroy(frame);
    S().frame = nullptr;
    S().focused = s;
    if (!s)
        return;
    s->setFocused(true);
    S().frame = MakeFrame(s);
}

Selectable* MenuFocus::Next(const std::vector<Selectable*>& among, Move move)
{
    const Selectable* from = move == Move::None ? nullptr : S().focused.get();
    const Box at = from ? BoxOf(from) : Box{};
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : among) {
        if (s == from)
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
            case Move::None: break;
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
    // One step a frame for all foci: the earliest enabled one runs it.
    auto& all = S().all;
    std::erase_if(all, [](const Platform::Ref<MenuFocus>& f) { return !f; });
    if (!all.empty() && all.front().get() == this)
        Step();
}

void MenuFocus::Step()
{
    // Which foci take the keys: the top modal one that offers a control, else every other one.
    // Each focus's controls are gathered once a frame.
    MenuFocus* modal = nullptr;
    std::vector<Selectable*> modalOffers, among;
    std::vector<MenuFocus*> open;
    std::vector<Selectable*> firstOffers; // of the earliest open focus that offers any
    for (const auto& ref : S().all) {
        MenuFocus* f = ref.get();
        if (!f)
            continue;
        std::vector<Selectable*> offers = f->Offered();
        if (offers.empty())
            continue;
        if (f->m_Modal) {
            if (!modal || f->SortingOrder() > modal->SortingOrder()) {
                modal = f;
                modalOffers = std::move(offers);
            }
        } else {
            if (open.empty())
                firstOffers = offers;
            open.push_back(f);
            among.insert(among.end(), offers.begin(), offers.end());
        }
    }
    if (modal) {
        open.assign(1, modal);
        among = modalOffers;
        firstOffers = std::move(modalOffers);
    }

    Selectable* focused = S().focused.get();
    if (focused && std::find(among.begin(), among.end(), focused) == among.end())
        focused = nullptr; // its page was switched away or a question covers it
    if (!focused) {
        if (among.empty())
            return;
        Platform::UI::UpdateLayout(); // the boxes as they stand now, not as last drawn
        // The first control of the page: of the earliest focus that offers any (the menu's page
        // before a column beside it).
        SetFocus(Next(firstOffers, Move::None));
        return; // the press that opened a page is not its first move
    }
    if (KeysHeldThisFrame())
        return;

    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Backspace) || Input::GetKeyDown(KeyCode::GamepadB)) {
        for (MenuFocus* f : open)
            for (const auto& back : f->m_BackButtons)
                if (Platform::Button* b = back.get(); b && std::find(among.begin(), among.end(), b) != among.end()) {
                    b->Press();
                    return;
                }
    }
    const Move move = ReadMove();
    if (move != Move::None) {
        auto* slider = dynamic_cast<Platform::Slider*>(focused);
        if (slider && (move == Move::Left || move == Move::Right)) {
            const float step = (slider->maxValue() - slider->minValue()) / 20.f;
            slider->setValue(slider->value() + (move == Move::Right ? step : -step));
        } else if (Platform::UI::UpdateLayout(); Selectable* next = Next(among, move)) {
            SetFocus(next);
        }
        return;
    }
    if (!Input::GetKeyDown(KeyCode::Return) && !Input::GetKeyDown(KeyCode::GamepadA))
        return;
    if (auto* button = dynamic_cast<Platform::Button*>(focused))
        button->Press();
    else if (auto* toggle = dynamic_cast<Platform::Toggle*>(focused))
        toggle->setIsOn(!toggle->isOn());
}

} // namespace Ordvane
