// The shipped main menu without a pointer: the arrow keys or the pad's d-pad walk every page, its
// questions and the picture screen; Return or A presses, Escape, Backspace or B go back; a key row
// waiting for its key takes the next key itself.
#include "MenuFixture.h"

#include "platform/input/InputFixture.h"
#include "platform/scene/Find.h"
#include "platform/ui/Button.h"
#include "shell/ads/ConsentDialog.h"
#include "shell/menu/KeyBindingRow.h"

#include <algorithm>

using namespace Platform;
using namespace HollowHouse;
using MenuTesting::MenuFixture;

namespace {

class MenuKeys : public MenuFixture {
protected:
    static void Press(const SDL_Event& down, SDL_Event up)
    {
        Input::HandleEvent(down);
        Step(1);
        Input::HandleEvent(up);
        Step(2);
    }
    static void Key(SDL_Keycode key) { Press(InputTesting::Key(key, true), InputTesting::Key(key, false)); }
    static void Pad(Uint8 button) { Press(InputTesting::PadButton(button, true), InputTesting::PadButton(button, false)); }
    // The one focused control's object name ("" when none), and how many are focused.
    static std::string Focused(int* count = nullptr)
    {
        std::string name;
        int n = 0;
        for (Selectable* s : FindObjectsOfType<Selectable>())
            if (s->focused()) {
                ++n;
                name = s->gameObject()->name();
            }
        if (count)
            *count = n;
        return name;
    }
    static Selectable* FocusedControl()
    {
        for (Selectable* s : FindObjectsOfType<Selectable>())
            if (s->focused())
                return s;
        return nullptr;
    }
    static bool FocusedUnder(const char* name)
    {
        Selectable* s = FocusedControl();
        return s && Part(name) && s->transform()->IsChildOf(Part(name)->transform());
    }
    // Presses `key` until the focus is on `name` (at most `limit` presses); true when it got there.
    static bool WalkTo(SDL_Keycode key, const std::string& name, int limit = 30)
    {
        for (int i = 0; i < limit && Focused() != name; ++i)
            Key(key);
        return Focused() == name;
    }
    static bool Visible(const char* page) { return ContentOf(page)->activeInHierarchy() && CanvasGroup::AlphaInHierarchy(ContentOf(page)) > 0.9f; }
};

TEST_F(MenuKeys, TheQuestionThenEveryPageIsReachedByKeysAndPadAndEachGoesBack)
{
    SettingsStore::SetFloat("brightness", 1.f); // past the first start's picture screen
    SplashScreenManager::splashScreenHasShown = true;
    OpenMenu();
    Shell::ConsentDialog::Open(false, {});
    RunFor(2.f);
    // The question alone takes the keys: its first button is focused, the home page's are not.
    int focusedCount = 0;
    EXPECT_EQ(Focused(&focusedCount), "ConsentDeclineButton");
    EXPECT_EQ(focusedCount, 1);
    Key(SDLK_DOWN);
    EXPECT_EQ(Focused(), "ConsentDeclineButton") << "nothing of the menu behind it is reachable";
    Key(SDLK_RIGHT);
    EXPECT_EQ(Focused(), "ConsentAcceptButton");
    Pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(Shell::ConsentDialog::Current(), nullptr) << "A answered it";

    // The home page's first button is focused as the question goes; the column beside it is walked too.
    Step(2);
    EXPECT_EQ(Focused(), "PlayButton");
    Key(SDLK_RIGHT);
    EXPECT_NE(Focused(), "PlayButton") << "right reaches the services column";
    Key(SDLK_LEFT);
    EXPECT_TRUE(WalkTo(SDLK_UP, "PlayButton", 4));

    struct Page {
        const char* button; // on the home page
        const char* panel;
        SDL_Keycode back;   // 0: the pad's B
    };
    const Page pages[] = {{"StoryButton", "Play Story", SDLK_ESCAPE}, {"HelpButton", "Help", 0},
                          {"QuitButton", "Exit Game", SDLK_BACKSPACE}, {"SettingsButton", "Settings", SDLK_ESCAPE}};
    for (const Page& p : pages) {
        SCOPED_TRACE(p.panel);
        ASSERT_TRUE(WalkTo(SDLK_DOWN, p.button) || WalkTo(SDLK_UP, p.button));
        Key(SDLK_RETURN);
        RunFor(1.5f); // the fade between pages
        ASSERT_TRUE(Visible(p.panel));
        const std::string first = Focused(&focusedCount);
        EXPECT_EQ(focusedCount, 1);
        EXPECT_FALSE(first.empty()) << "the page's first control is focused as it opens";
        EXPECT_NE(first, p.button) << "no control of a hidden page keeps the focus";
        if (std::string(p.panel) == "Settings") {
            EXPECT_EQ(first, "KeysTabButton");
            // Down the KEYS column to a key row; Return makes it wait; an arrow is then its key,
            // and the focus stays on it.
            Key(SDLK_DOWN);
            auto* row = Part("KeyJump")->GetComponent<KeyBindingRow>();
            ASSERT_TRUE(WalkTo(SDLK_DOWN, "KeyJump", 8));
            Key(SDLK_RETURN);
            ASSERT_TRUE(row->listening());
            Key(SDLK_DOWN);
            EXPECT_FALSE(row->listening());
            EXPECT_EQ(Focused(), "KeyJump") << "the arrow was the row's key, not a move";
            const auto& jump = Input::Map().buttons.at("Jump").keys;
            EXPECT_NE(std::find(jump.begin(), jump.end(), KeyCode::DownArrow), jump.end()) << "jump is on the down arrow now";
            // Escape while a row waits cancels the row, not the page.
            Key(SDLK_RETURN);
            ASSERT_TRUE(row->listening());
            Key(SDLK_ESCAPE);
            EXPECT_FALSE(row->listening());
            RunFor(1.f);
            EXPECT_TRUE(Visible("Settings")) << "that Escape was the row's";
            // The DISPLAY & SOUND tab by keys, then its rows.
            ASSERT_TRUE(WalkTo(SDLK_UP, "KeysTabButton", 12));
            Key(SDLK_RIGHT);
            EXPECT_EQ(Focused(), "DisplayTabButton");
            Key(SDLK_RETURN);
            Key(SDLK_DOWN);
            EXPECT_TRUE(FocusedUnder("DisplayPage")) << "down from the tab reaches a row of the display page: " << Focused();
        }
        if (p.back)
            Key(p.back);
        else
            Pad(SDL_CONTROLLER_BUTTON_B);
        RunFor(1.5f);
        EXPECT_EQ(Menu()->currentPanelIndex, 0) << "went back home";
        EXPECT_EQ(Focused(), "PlayButton");
    }
}

// The first start's picture screen: its slider is focused and moved by the arrows, DONE by A.
TEST_F(MenuKeys, ThePictureScreenIsSetAndClosedWithoutAPointer)
{
    SplashScreenManager::splashScreenHasShown = true;
    OpenMenu();
    RunFor(2.f);
    GameObject* calibration = Part("CalibrationPanel");
    ASSERT_TRUE(calibration && calibration->activeInHierarchy()) << "the first start shows it";
    auto* slider = calibration->transform()->Find("Track")->gameObject()->GetComponent<Slider>();
    EXPECT_EQ(FocusedControl(), slider) << "its first control";
    const float before = slider->value();
    Key(SDLK_RIGHT);
    EXPECT_GT(slider->value(), before);
    EXPECT_TRUE(WalkTo(SDLK_DOWN, "CaptionsButton", 2));
    Key(SDLK_RIGHT);
    EXPECT_EQ(Focused(), "CalibrationDoneButton");
    Pad(SDL_CONTROLLER_BUTTON_A);
    RunFor(1.f);
    EXPECT_FALSE(calibration->activeInHierarchy());
    EXPECT_EQ(Focused(), "PlayButton");
}

} // namespace
