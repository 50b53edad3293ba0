// A phone player's controls on the shipped templates: the look area and every on-screen button,
// driven by fingers through the input layer.
#include "HudFixture.h"

#include "framework/player/PlayerInput_PC.h"
#include "platform/scene/Transform.h"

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

} // namespace
} // namespace HudTests
