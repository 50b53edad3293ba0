// The pause menu's way into the settings on the shipped interface: opened and left by fingers
// and keys, the same rows and stored keys as the main menu's page, each change reaching the
// running player at once.
#include "HudFixture.h"

#include "framework/equipment/core/EquipmentManager.h"
#include "framework/player/RotationController.h"
#include "framework/ui/core/Panel.h"
#include "framework/ui/inventory/ItemWheel.h"
#include "framework/ui/menu/PauseMenu.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/ads/ConsentDialog.h"
#include "shell/menu/KeyBindingRow.h"

namespace HudTests {
namespace {

using namespace Platform;
using InputTesting::Finger;

class PauseSettings : public HudFixture {
protected:
    void Tap(const std::string& path)
    {
        const Vector2 at = ScreenFraction(path);
        Send(Finger(SDL_FINGERDOWN, 4, at.x, at.y));
        Step(2);
        Send(Finger(SDL_FINGERUP, 4, at.x, at.y));
        Step(2);
    }
    // A tap at `fraction` (0..1) along a slider's track.
    void TapSlider(const std::string& row, float fraction)
    {
        UI::UpdateLayout();
        auto* rt = Under<RectTransform>(kPage + row + "/Track");
        ASSERT_NE(rt, nullptr) << row;
        Vector3 c[4];
        rt->GetWorldCorners(c);
        const float x = (c[0].x + (c[2].x - c[0].x) * fraction) / 1920.f;
        const float y = 1.f - (c[0].y + c[2].y) * 0.5f / 1080.f;
        Send(Finger(SDL_FINGERDOWN, 4, x, y));
        Step(2);
        Send(Finger(SDL_FINGERUP, 4, x, y));
        Step(2);
    }
    void Escape()
    {
        Send(InputTesting::Key(SDLK_ESCAPE, true));
        Step(1);
        Send(InputTesting::Key(SDLK_ESCAPE, false));
        Step(2);
    }
    void Press(const SDL_Event& down, SDL_Event up)
    {
        Send(down);
        Step(1);
        Send(up);
        Step(2);
    }
    void Pad(Uint8 button) { Press(InputTesting::PadButton(button, true), InputTesting::PadButton(button, false)); }
    void Key(SDL_Keycode key) { Press(InputTesting::Key(key, true), InputTesting::Key(key, false)); }
    Ordvane::Panel* PausePanel() { return Under<Ordvane::Panel>("UI/PauseCanvas/PausePanel"); }
    Ordvane::Panel* SettingsPanel() { return Under<Ordvane::Panel>(kPage); }
    static inline const std::string kPage = "UI/PauseSettingsCanvas/PauseSettings/";
};

TEST_F(PauseSettings, TouchOpensThePageWhoseChangesReachThePlayerAtOnceAndBackReturns)
{
    Load();
    Tap("UI/HUDCanvas/HudMain/PauseButton");
    ASSERT_TRUE(PausePanel()->IsVisible());
    EXPECT_FALSE(SettingsPanel()->IsVisible());
    Tap("UI/PauseCanvas/PausePanel/PauseSettingsButton");
    ASSERT_TRUE(SettingsPanel()->IsVisible());
    EXPECT_FALSE(PausePanel()->IsVisible()) << "the page takes the pause panel's place";

    // Field of view at the track's right end: stored, and the player's camera has it now.
    TapSlider("FieldOfView", 0.99f);
    const float fov = SettingsStore::GetFloat("fieldOfView", 0.f);
    EXPECT_GT(fov, 85.f);
    auto* equipment = FindObjectOfType<Ordvane::EquipmentManager>();
    ASSERT_TRUE(equipment && equipment->WorldCamera());
    EXPECT_FLOAT_EQ(equipment->WorldCamera()->fieldOfView(), fov);

    // Look sensitivity and invert look: the look controllers turn with the new values.
    TapSlider("LookSensitivity", 0.5f);
    const float sens = SettingsStore::GetFloat("senX", 0.f);
    EXPECT_GT(sens, 4.f);
    Tap(kPage + "InvertLook/Box");
    EXPECT_EQ(SettingsStore::GetInt("invertLook", 0), 1);
    for (auto* look : FindObjectsOfType<Ordvane::RotationController>()) {
        EXPECT_FLOAT_EQ(look->sensitivityX, sens);
        EXPECT_FLOAT_EQ(look->sensitivityY, -sens) << "inverted at once";
    }

    // The touch buttons take their new size at once.
    TapSlider("TouchScale", 0.99f);
    const float scale = SettingsStore::GetFloat("touchControlsScale", 0.f);
    EXPECT_GT(scale, 1.4f);
    EXPECT_FLOAT_EQ(GameObject::Find("UI/HUDCanvas/HudMain/FireButton")->transform()->localScale().x, scale);

    // The display column: the same toggles as the menu's page.
    Tap(kPage + "DisplayTabButton");
    Tap(kPage + "DisplayPage/ViewMotion/Box");
    EXPECT_EQ(SettingsStore::GetInt("headBobAndShake", 1), 0);

    Tap(kPage + "BackButton");
    EXPECT_FALSE(SettingsPanel()->IsVisible());
    EXPECT_TRUE(PausePanel()->IsVisible()) << "BACK returns to the pause panel";
    EXPECT_FALSE(SettingsStore::HasPendingChanges()) << "closing the page writes the changes";
    EXPECT_TRUE(player->Pause.Active());
    EXPECT_EQ(Log::ErrorCount(), 0) << "every row reaches a handler";
}

TEST_F(PauseSettings, EscapeGoesBackFromThePageButFirstCancelsAKeyBeingBound)
{
    Load();
    Escape();
    ASSERT_TRUE(PausePanel()->IsVisible());
    Tap("UI/PauseCanvas/PausePanel/PauseSettingsButton");
    ASSERT_TRUE(SettingsPanel()->IsVisible());

    auto* row = GameObject::Find(kPage + "KeysPage/KeyJump")->GetComponent<HollowHouse::KeyBindingRow>();
    Tap(kPage + "KeysPage/KeyJump");
    ASSERT_TRUE(row->listening());
    Escape();
    EXPECT_FALSE(row->listening());
    EXPECT_TRUE(SettingsPanel()->IsVisible()) << "that Escape was the row's";

    Escape();
    EXPECT_FALSE(SettingsPanel()->IsVisible());
    EXPECT_TRUE(PausePanel()->IsVisible());
    EXPECT_TRUE(player->Pause.Active()) << "back to the pause panel, still paused";
    Escape();
    EXPECT_FALSE(PausePanel()->IsVisible());
    EXPECT_FALSE(player->Pause.Active());
}

// Without a pointer: the pad's Start pauses, its d-pad walks the buttons (drawn highlighted) and
// A presses one; the keyboard's arrows move a focused slider.
TEST_F(PauseSettings, APadAndTheKeysReachThePageAndItsRows)
{
    Load();
    Pad(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(PausePanel()->IsVisible());
    auto* resume = Under<Button>("UI/PauseCanvas/PausePanel/ResumeButton");
    auto* settings = Under<Button>("UI/PauseCanvas/PausePanel/PauseSettingsButton");
    EXPECT_TRUE(resume->focused()) << "the top button is focused as the panel opens";
    EXPECT_EQ(resume->CurrentState(), Selectable::State::Highlighted);
    ASSERT_NE(resume->transform()->Find("FocusFrame"), nullptr) << "and framed, over its own tint";
    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(settings->focused() && !resume->focused());
    Pad(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(SettingsPanel()->IsVisible());
    EXPECT_FALSE(settings->focused()) << "a hidden panel keeps no focus";

    // The KEYS tab, the first key row, then left into the look sensitivity, which the arrows move.
    EXPECT_TRUE(Under<Button>(kPage + "KeysTabButton")->focused()) << "the page's top control first";
    Key(SDLK_DOWN);
    Key(SDLK_LEFT);
    auto* look = Under<Slider>(kPage + "LookSensitivity/Track");
    ASSERT_TRUE(look->focused());
    const float before = look->value();
    Key(SDLK_RIGHT);
    EXPECT_NEAR(look->value(), before + 9.5f / 20.f, 1e-4f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("senX", 0.f), look->value()) << "stored like a drag";

    Pad(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(PausePanel()->IsVisible()) << "Start goes back to the pause panel";
    Pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(player->Pause.Active()) << "A on RESUME resumes";
}

// An unanswered consent card in a game never hides a control that takes input: it steps aside
// while the pause menu, its settings or the item wheel are open, and comes back unanswered.
TEST_F(PauseSettings, TheConsentCardStepsAsideForThePauseMenuAndTheWheel)
{
    Load();
    Shell::ConsentDialog::SetOverMenu(false);
    Shell::ConsentDialog::Open(false, {});
    Step(2);
    GameObject* card = GameObject::Find("ConsentDialog")->transform()->Find("Card")->gameObject();
    ASSERT_TRUE(card->activeInHierarchy());
    Key(SDLK_RETURN);
    EXPECT_NE(Shell::ConsentDialog::Current(), nullptr) << "in a game the keys stay with play";

    Escape();
    ASSERT_TRUE(PausePanel()->IsVisible());
    EXPECT_FALSE(card->activeInHierarchy()) << "the pause menu is open";
    EXPECT_TRUE(Under<Button>("UI/PauseCanvas/PausePanel/ResumeButton")->focused()) << "the menu has the keys, not the card";
    Tap("UI/PauseCanvas/PausePanel/PauseSettingsButton");
    ASSERT_TRUE(SettingsPanel()->IsVisible());
    EXPECT_FALSE(card->activeInHierarchy()) << "its settings are open";
    Escape();
    Escape();
    ASSERT_FALSE(player->Pause.Active());
    EXPECT_TRUE(card->activeInHierarchy()) << "back, still unanswered";

    Tap("UI/HUDCanvas/HudMain/WheelButton");
    auto* wheel = FindObjectOfType<Ordvane::ItemWheel>();
    ASSERT_TRUE(wheel && wheel->IsOpen());
    EXPECT_FALSE(card->activeInHierarchy()) << "the wheel is open";
    RunFor(0.5f);
    Key(SDLK_TAB);
    ASSERT_FALSE(wheel->IsOpen()) << "its key closes it";
    EXPECT_TRUE(card->activeInHierarchy());
    Shell::ConsentDialog::Current()->Decline();
}

// The game's help page names every control by keys, pad and touch, the item wheel and healing
// among them, and a pad closes it.
TEST_F(PauseSettings, TheHelpPageNamesTheWheelAndHealingAndBClosesIt)
{
    Load();
    Key(SDLK_F1);
    GameObject* page = GameObject::Find("UI/HelpCanvas/HelpPage");
    ASSERT_TRUE(page && page->activeInHierarchy());
    const std::string text = Under<Text>("UI/HelpCanvas/HelpPage/Body")->text();
    for (const char* words : {"TAB items", "H heal", "D-PAD UP heal", "heal, drop", "items, map"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in:\n" << text;
    EXPECT_TRUE(Under<Button>("UI/HelpCanvas/HelpPage/HelpCloseButton")->focused());
    Pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(page->activeInHierarchy());
}

} // namespace
} // namespace HudTests
