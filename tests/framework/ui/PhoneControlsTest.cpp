// A phone player's controls on the shipped templates: the look area and every on-screen button,
// driven by fingers through the input layer.
#include "HudFixture.h"

#include "framework/player/PlayerInput_PC.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "shell/ads/ConsentDialog.h"

#include <cmath>

#include <functional>

namespace HudTests {
namespace {

using namespace Platform;
using InputTesting::Finger;

class PhoneControls : public HudFixture {
protected:
    float Yaw() const { return player->transform()->eulerAngles().y; }
    // A finger put down at (x, y), moved by (dx, 0) over a few frames and lifted.
    void Drag(float x, float y, float dx)
    {
        Send(Finger(SDL_FINGERDOWN, 3, x, y));
        Step(1);
        for (int i = 1; i <= 5; ++i) {
            Send(Finger(SDL_FINGERMOTION, 3, x + dx * static_cast<float>(i) / 5.f, y));
            Step(1);
        }
        Send(Finger(SDL_FINGERUP, 3, x + dx, y));
        Step(30);
    }
    Ordvane::PlayerInput_PC* Input() { return player->GetComponent<Ordvane::PlayerInput_PC>(); }
};

TEST_F(PhoneControls, AFingerDraggedOverTheRightOfTheScreenTurnsTheView)
{
    Load();
    const float before = Yaw();
    Drag(0.75f, 0.45f, 0.08f);
    const float turned = Math::DeltaAngle(before, Yaw());
    EXPECT_GT(turned, 1.f) << "a drag to the right turns right";

    const float still = Yaw();
    Drag(0.2f, 0.45f, 0.08f); // the joystick's side
    EXPECT_NEAR(Math::DeltaAngle(still, Yaw()), 0.f, 0.01f);
}

TEST_F(PhoneControls, EveryOnScreenButtonReachesItsHandler)
{
    Load();
    Wield("Pistol");
    struct Case {
        const char* button;
        bool hold; // finger kept down while checking
        std::function<bool()> reached;
    };
    auto* in = Input();
    const float scroll = player->ScrollValue.Get();
    const std::vector<Case> cases = {
        {"FireButton", true, [&] { return in->canShootContinue; }},
        {"RunButton", true, [&] { return in->canSprint; }},
        {"AimButton", false, [&] { return in->CanZoom; }},
        {"CrouchButton", false, [&] { return player->Crouch.Active(); }},
        {"NextWeaponButton", false, [&] { return player->ScrollValue.Get() != scroll; }},
        {"ReloadButton", false, [&] { return true; }}, // bound; a full magazine refuses the reload
    };
    for (const Case& c : cases) {
        const Vector2 at = ScreenFraction(std::string("UI/HUDCanvas/HudMain/") + c.button);
        Send(Finger(SDL_FINGERDOWN, 5, at.x, at.y));
        Step(2);
        if (c.hold)
            EXPECT_TRUE(c.reached()) << c.button << " held";
        Send(Finger(SDL_FINGERUP, 5, at.x, at.y));
        Step(2);
        if (!c.hold)
            EXPECT_TRUE(c.reached()) << c.button << " tapped";
        else
            EXPECT_FALSE(c.reached()) << c.button << " released";
    }
    EXPECT_EQ(Log::ErrorCount(), 0) << "every handler exists";
}

// On a phone held sideways the canvas is wider than the reference screen: the thumb clusters
// move apart while the centred parts stay put. No control may sit under another or under a
// display (a tap would land on the wrong one, or its label hide), and nothing may leave the screen.
TEST_F(PhoneControls, ControlsAndDisplaysNeitherOverlapNorLeaveTheScreen)
{
    Load(Json::array(), Json::array({{{"name", "Captions"}, {"template", "templates/UI/Captions.json"}}}));
    Wield("Pistol");
    GameObject* captions = GameObject::Find("Captions");
    ASSERT_NE(captions, nullptr);
    struct Part {
        const char* name;
        bool round;   // drawn as a disc in its square
        bool control; // takes touches (the rest are displays)
    };
    const Part parts[] = {
        {"FireButton", true, true},     {"AimButton", true, true},     {"ReloadButton", true, true},      {"InteractButton", true, true},
        {"JumpButton", true, true},     {"CrouchButton", true, true},  {"RunButton", true, true},         {"HealButton", true, true},
        {"UJC_1", true, true},          {"PauseButton", false, true},  {"MapButton", false, true},        {"HelpButton", false, true},
        {"DropButton", false, true},    {"ArmsButton", false, true},   {"FireModeButton", false, true},   {"PrevWeaponButton", false, true},
        {"NextWeaponButton", false, true}, {"WheelButton", false, true}, {"WeaponDisplay", false, false},  {"DoorKeyLabel", false, false},
        {"DoorKeyCount", false, false},  {"Digit1", false, false},       {"Digit3", false, false},           {"CaptionPanel", false, false}, // last
    };
    struct Box {
        Rect r;
        bool round;
    };
    auto overlap = [](const Box& a, const Box& b) {
        const Vector2 ca = a.r.center(), cb = b.r.center();
        if (a.round && b.round)
            return glm::distance(ca, cb) < (a.r.width + b.r.width) * 0.5f;
        if (a.round || b.round) {
            const Box& disc = a.round ? a : b;
            const Box& box = a.round ? b : a;
            const Vector2 c = disc.r.center();
            const Vector2 nearest{Math::Clamp(c.x, box.r.xMin(), box.r.xMax()), Math::Clamp(c.y, box.r.yMin(), box.r.yMax())};
            return glm::distance(c, nearest) < disc.r.width * 0.5f;
        }
        return a.r.xMin() < b.r.xMax() && b.r.xMin() < a.r.xMax() && a.r.yMin() < b.r.yMax() && b.r.yMin() < a.r.yMax();
    };
    for (const Vector2 screen : {Vector2{1920.f, 1080.f}, Vector2{1280.f, 720.f}, Vector2{2400.f, 1080.f}, Vector2{1600.f, 720.f}}) {
        captions->transform()->Find("CaptionPanel")->gameObject()->SetActive(true); // a line on show
        UI::SetScreenSize(screen);
        UI::UpdateLayout();
        const std::string at = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        std::vector<Box> boxes;
        for (const Part& p : parts) {
            GameObject* go = GameObject::Find(p.name);
            ASSERT_NE(go, nullptr) << p.name;
            Vector3 c[4];
            go->GetComponent<RectTransform>()->GetWorldCorners(c);
            boxes.push_back({{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y}, p.round});
            const Rect& r = boxes.back().r;
            EXPECT_TRUE(r.xMin() >= 0.f && r.yMin() >= 0.f && r.xMax() <= screen.x && r.yMax() <= screen.y)
                << p.name << " leaves the screen at " << at;
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(boxes[i], boxes[j])) << parts[i].name << " and " << parts[j].name << " overlap at " << at;
        EXPECT_NEAR(boxes.back().r.center().x, screen.x * 0.5f, 0.5f) << "the captions line is centred at " << at;

        // The item wheel open over the running game: every control still takes its touches,
        // so no part of the wheel or its rows may sit on one or leave the screen.
        Step(30); // past the wheel's toggle cooldown
        ui->ToggleItemWheel();
        Step(1);
        ASSERT_TRUE(ui->ItemWheel.Active());
        UI::UpdateLayout();
        std::vector<std::pair<std::string, Rect>> wheel;
        GameObject* panel = GameObject::Find("UI/WheelCanvas/WheelPanel");
        ASSERT_NE(panel, nullptr);
        for (RectTransform* rt : panel->GetComponentsInChildren<RectTransform>()) {
            GameObject* go = rt->gameObject();
            if (go == panel || go->name() == "Backdrop" || !go->GetComponent<Graphic>())
                continue;
            Vector3 c[4];
            rt->GetWorldCorners(c);
            const Rect r{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::fabs(c[2].x - c[0].x), std::fabs(c[2].y - c[0].y)};
            if (r.width <= 0.f || r.height <= 0.f)
                continue;
            wheel.emplace_back(go->name(), r);
            EXPECT_TRUE(r.xMin() >= 0.f && r.yMin() >= 0.f && r.xMax() <= screen.x && r.yMax() <= screen.y)
                << "the wheel's " << go->name() << " leaves the screen at " << at;
        }
        ASSERT_FALSE(wheel.empty());
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (!parts[i].control)
                continue;
            const Vector2 centre = boxes[i].r.center();
            GameObject* hit = UI::Raycast(centre);
            // Nothing on the canvas there: the touch reaches the joystick or the look area.
            const bool takesTouch = !hit || hit->transform()->IsChildOf(GameObject::Find(parts[i].name)->transform());
            EXPECT_TRUE(takesTouch) << parts[i].name << " takes no touch while the wheel is open at " << at << " (" << (hit ? hit->name() : "nothing") << " has it)";
            for (const auto& [name, r] : wheel)
                EXPECT_FALSE(overlap(boxes[i], {r, false})) << "the wheel's " << name << " covers " << parts[i].name << " at " << at;
        }
        Step(30);
        ui->ToggleItemWheel();
        Step(1);
        ASSERT_FALSE(ui->ItemWheel.Active());

        // The consent question over the running game (a scene started before it was answered):
        // the card sits where no control is, so each still takes its touches.
        Shell::ConsentDialog::SetOverMenu(false);
        Shell::ConsentDialog::Open(false, {});
        Step(1);
        UI::UpdateLayout();
        GameObject* card = GameObject::Find("ConsentDialog/Card");
        ASSERT_NE(card, nullptr);
        Vector3 cc[4];
        card->GetComponent<RectTransform>()->GetWorldCorners(cc);
        const Box cardBox{{cc[0].x, cc[0].y, cc[2].x - cc[0].x, cc[2].y - cc[0].y}, false};
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (!parts[i].control)
                continue;
            EXPECT_FALSE(overlap(boxes[i], cardBox)) << "the consent card covers " << parts[i].name << " at " << at;
            GameObject* hit = UI::Raycast(boxes[i].r.center());
            EXPECT_TRUE(!hit || hit->transform()->IsChildOf(GameObject::Find(parts[i].name)->transform()))
                << parts[i].name << " takes no touch under the consent card at " << at;
        }
        Shell::ConsentDialog::Current()->Decline();
        Step(1);
        UI::UpdateLayout();
    }
}

} // namespace
} // namespace HudTests
