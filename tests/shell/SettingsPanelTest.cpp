/*
 * Checks that a change on the settings page reaches the running game, the settings store and the
 * page's own words. The usual course is to open the menu, switch to a page with PanelAnim (2 is
 * settings, 3 help, 0 home), move a control or inject a key or finger, and compare the engine's
 * globals, the store and the label text. Opening the store again on the same directory acts as a
 * restart. Volumes, render scale and shadow settings are global and outlive the scene, so they are
 * put back after use.
 */
#include "MenuFixture.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "shell/menu/GameSettings.h"
#include "shell/menu/KeyBindingRow.h"

#include <algorithm>

using namespace Platform;
using namespace HollowHouse;
using MenuTesting::MenuFixture;

namespace {

class SettingsPage : public MenuFixture {
protected:
    // Runs even when an ASSERT has left the test early, which the restoring lines at a test's end
    // do not. The finger test alone installs the UI, hence the check; its pointers are reset while
    // it is still installed.
    void TearDown() override
    {
        AudioListener::ResetGlobals();
        if (UI::IsInstalled()) {
            UI::ResetPointers();
            UI::Uninstall();
        }
        MenuFixture::TearDown();
    }
    // Down and up are injected together with no frame between, so a caller has to step before it
    // looks at the result.
    static void Key(KeyCode key)
    {
        InputEvent down;
        down.kind = InputEvent::Kind::Key;
        down.key = key;
        down.down = true;
        Input::Inject(down);
        InputEvent up = down;
        up.down = false;
        Input::Inject(up);
    }
    // The button has to be in the input map. It can hold several keys, keyboard and gamepad in one
    // list, so this asks whether the key is among them, not whether it is the only one.
    static bool Bound(const std::string& button, KeyCode key)
    {
        const auto& keys = Input::Map().buttons.find(button)->second.keys;
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
};

TEST_F(SettingsPage, ChangesAreStoredAppliedAtOnceAndShownAfterARestart)
{
    OpenMenu();
    SliderOf("MasterVolume")->setValue(0.4f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f) << "applied at once";
    SliderOf("FieldOfView")->setValue(82.f);
    SliderOf("TouchScale")->setValue(1.25f);
    SliderOf("TouchOpacity")->setValue(0.5f);
    ToggleOf("InvertLook")->setIsOn(true);
    ToggleOf("ShowFrameTime")->setIsOn(true);

    // A restart: the store is read back from disk and the page shows what it holds.
    AudioListener::ResetGlobals();
    SettingsStore::Open(m_Dir);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("masterVolume"), 0.4f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("fieldOfView"), 82.f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("touchControlsScale"), 1.25f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("touchControlsOpacity"), 0.5f);
    EXPECT_EQ(SettingsStore::GetInt("invertLook"), 1);
    EXPECT_EQ(SettingsStore::GetInt("showFrameTime"), 1);
    OpenMenu();
    // The volume was reset before the store was reopened, so 0.4 can only have come back through
    // the menu's start.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f) << "applied when the menu starts";
    EXPECT_FLOAT_EQ(SliderOf("FieldOfView")->value(), 82.f);
    EXPECT_TRUE(ToggleOf("InvertLook")->isOn());
    EXPECT_TRUE(ToggleOf("ShowFrameTime")->isOn());
    EXPECT_FLOAT_EQ(SliderOf("MasterVolume")->value(), 0.4f);
}

TEST_F(SettingsPage, DamagedStoredValuesReadBackInRange)
{
    // The values go straight into the store, past the sliders and their limits, so Get alone has
    // to bring them into range: a field of view of 10 reads as 50, an opacity of 0 as 0.2.
    const struct {
        const FloatSetting* setting;
        float stored;
        float read;
    } cases[] = {
        {&GameSettings::MasterVolume, 7.f, 1.f},
        {&GameSettings::MasterVolume, -1.f, 0.f},
        {&GameSettings::FieldOfView, 10.f, 50.f},
        {&GameSettings::TouchControlsOpacity, 0.f, 0.2f},
    };
    for (const auto& c : cases) {
        SettingsStore::SetFloat(c.setting->key, c.stored);
        EXPECT_FLOAT_EQ(GameSettings::Get(*c.setting), c.read) << c.setting->key << " " << c.stored;
    }
    // The text replaces the 10 left by the table. The answer is the default 75, not the 50 that a
    // number below the range gives.
    SettingsStore::SetString("fieldOfView", "wide");
    EXPECT_FLOAT_EQ(GameSettings::Get(GameSettings::FieldOfView), 75.f) << "another type reads as the default";
    // The shadow maps a frame may draw: stored by hand, applied within 0..4 (0: the device's,
    // 4 here, where nothing draws), none while shadows are off.
    const bool shadowsWere = Render::Shadows();
    Render::SetShadows(true);
    SettingsStore::SetInt("shadows", 1);
    // Pairs of stored and applied counts. 9 is cut to 4; -3 is raised to 0, which asks for the
    // device's own number, and so ends as 4 just like a stored 0.
    const std::pair<int, int> maps[] = {{1, 1}, {9, 4}, {-3, 4}, {0, 4}};
    for (const auto& [stored, applied] : maps) {
        SettingsStore::SetInt(GameSettings::ShadowMapsKey, stored);
        GameSettings::ApplyGlobal();
        EXPECT_EQ(Render::ShadowMaps(), applied) << stored;
    }
    // The last pair left 0 stored for the maps, which gave 4 with shadows on, so the 0 expected
    // now comes from the shadows switch alone.
    SettingsStore::SetInt("shadows", 0);
    GameSettings::ApplyGlobal();
    EXPECT_EQ(Render::ShadowMaps(), 0);
    Render::SetShadows(shadowsWere);
    Render::SetShadowMaps(0);
}

TEST_F(SettingsPage, RowsRebindAKeyStoreItAndResetToTheContentMap)
{
    OpenMenu();
    Menu()->PanelAnim(2);
    RunFor(0.5f);
    auto* row = Part("KeyJump")->GetComponent<KeyBindingRow>();
    auto* label = Part("KeyJump")->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    ASSERT_TRUE(Bound("Jump", KeyCode::Space));
    EXPECT_NE(label->text().find("SPACE"), std::string::npos);

    // Escape cancels and changes nothing.
    row->StartRebind();
    EXPECT_NE(label->text().find("PRESS A KEY"), std::string::npos);
    Key(KeyCode::Escape);
    // The injected key is taken by the waiting row as frames run; checked right after Key, the row
    // could still be listening.
    Step(3);
    EXPECT_FALSE(row->listening());
    EXPECT_TRUE(Bound("Jump", KeyCode::Space));

    // A key binds, takes effect at once and is stored as the player's own map.
    row->StartRebind();
    Key(KeyCode::T);
    Step(3);
    EXPECT_FALSE(row->listening());
    EXPECT_TRUE(Bound("Jump", KeyCode::T));
    // Binding replaces the keyboard key instead of adding one: Space goes, while the gamepad's A
    // in the same list stays.
    EXPECT_FALSE(Bound("Jump", KeyCode::Space));
    EXPECT_TRUE(Bound("Jump", KeyCode::GamepadA)) << "the gamepad side stays";
    // The quotes are part of the search, so a T inside some longer name in the stored map does not
    // count.
    EXPECT_NE(SettingsStore::GetString(Input::SettingsKey).find("\"T\""), std::string::npos);
    // The label is marked-up text with the key between two tags; the > and < make sure T is all
    // that stands there.
    EXPECT_NE(label->text().find(">T<"), std::string::npos);

    // Starting one row stops another.
    auto* other = Part("KeyCrouch")->GetComponent<KeyBindingRow>();
    row->StartRebind();
    other->StartRebind();
    EXPECT_FALSE(row->listening());
    EXPECT_TRUE(other->listening());
    // Ends the wait, so that no row is listening when the reset button is pressed.
    other->CancelRebind();

    Part("ResetKeysButton")->GetComponent<Button>()->Press();
    EXPECT_TRUE(Bound("Jump", KeyCode::Space));
    // The reset removes the player's map from the store and does not save a copy of the content's
    // map, so a missing key means the content's bindings.
    EXPECT_FALSE(SettingsStore::HasKey(Input::SettingsKey));
    // No frame runs after the press, so the press itself has to refresh the row's label.
    EXPECT_NE(label->text().find("SPACE"), std::string::npos);
}

// The rows name keys as the keyboard prints them, never by the input map's ids ("MOUSE0",
// "LEFTSHIFT"), and so does a key the player binds.
TEST_F(SettingsPage, RowsNameKeysInAPlayersWords)
{
    OpenMenu();
    Menu()->PanelAnim(2);
    RunFor(0.5f);
    // Reads the label anew on each call, so the same lambda shows the words before and after a
    // rebind.
    auto label = [&](const char* row) {
        return Part(row)->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text();
    };
    // The > and < around each text pin the row's whole value, so an extra key or an id in front
    // would fail. Two keys on one button are joined by a slash, in the order given here.
    const struct {
        const char* row;
        const char* shows;
    } cases[] = {
        {"KeyUseEquipment", ">LEFT MOUSE<"},
        {"KeyAim", ">RIGHT MOUSE<"},
        {"KeyRun", ">LEFT SHIFT / RIGHT SHIFT<"},
        {"KeyCrouch", ">C / LEFT CONTROL<"},
    };
    for (const auto& c : cases)
        EXPECT_NE(label(c.row).find(c.shows), std::string::npos) << c.row << ": " << label(c.row);

    auto* row = Part("KeyJump")->GetComponent<KeyBindingRow>();
    row->StartRebind();
    Key(KeyCode::Alpha4);
    Step(3);
    EXPECT_NE(label("KeyJump").find(">4<"), std::string::npos) << label("KeyJump");
}

// On a phone a check box is a few millimetres wide: a finger on the row's words switches it, and
// only it (two toggles share a line on the display page).
TEST_F(SettingsPage, AFingerOnAToggleRowsWordsSwitchesThatToggle)
{
    SettingsStore::SetFloat("brightness", 1.f); // past the first start's picture screen
    SplashScreenManager::splashScreenHasShown = true; // and the fade from black
    UI::Install(); // fingers reach the canvas as in the game
    OpenMenu();
    RunFor(2.f);
    Menu()->PanelAnim(2);
    RunFor(0.5f);
    UI::SetScreenSize({1600.f, 720.f});
    auto tapLabel = [&](const char* row) {
        // The corners are only right for the current screen size once the layout has been brought
        // up to date; without this the tap could land beside the words.
        UI::UpdateLayout();
        Vector3 c[4];
        Part(row)->transform()->Find("Label")->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
        // Halfway between two opposite corners is the middle of the label: corners at (100, 40)
        // and (300, 80) give (200, 60).
        const Vector2 at{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        UI::InjectPointer(4, PointerPhase::Began, at);
        // A frame runs between touch and release so that each is seen on its own; the shared
        // pointer id makes them one finger's tap.
        Step();
        UI::InjectPointer(4, PointerPhase::Ended, at);
        Step();
    };
    EXPECT_FALSE(ToggleOf("InvertLook")->isOn());
    tapLabel("InvertLook");
    EXPECT_TRUE(ToggleOf("InvertLook")->isOn());
    EXPECT_EQ(SettingsStore::GetInt("invertLook"), 1);

    Part("DisplayTabButton")->GetComponent<Button>()->Press();
    RunFor(0.2f);
    auto* vsync = Part("Vsync")->transform()->Find("Box")->gameObject()->GetComponent<Toggle>();
    // This row's toggle is not on a child called Box, so ToggleOf cannot find it.
    auto* fps = Part("FpsCounter")->transform()->Find("FpsCounterToggle")->gameObject()->GetComponent<Toggle>();
    // Compared with its own earlier state, so the test holds whether vsync starts on or off.
    const bool vsyncWas = vsync->isOn();
    tapLabel("FpsCounter");
    EXPECT_TRUE(fps->isOn());
    EXPECT_EQ(vsync->isOn(), vsyncWas) << "the toggle beside it stays";
    tapLabel("Vsync");
    EXPECT_NE(vsync->isOn(), vsyncWas);
    EXPECT_TRUE(fps->isOn());
}

// The display and sound column: each control applies at once, and closing the page writes the
// store once (a drag writes nothing).
TEST_F(SettingsPage, DisplayAndSoundApplyAtOnceAndAreWrittenWhenThePageCloses)
{
    OpenMenu();
    Menu()->PanelAnim(2);
    RunFor(0.5f);
    EXPECT_TRUE(Part("KeysPage")->activeSelf());
    EXPECT_FALSE(Part("DisplayPage")->activeSelf());
    // The open page's tab is lit, the other is not.
    const auto tabLit = [this](const char* tab) {
        const auto* label = Part(tab)->transform()->Find("Label")->gameObject()->GetComponent<Text>();
        return label->color().g < 0.7f; // the highlight red, not the cream of a plain label
    };
    EXPECT_TRUE(tabLit("KeysTabButton"));
    EXPECT_FALSE(tabLit("DisplayTabButton"));
    Part("DisplayTabButton")->GetComponent<Button>()->Press();
    EXPECT_FALSE(Part("KeysPage")->activeSelf());
    EXPECT_TRUE(Part("DisplayPage")->activeSelf());
    EXPECT_FALSE(tabLit("KeysTabButton"));
    EXPECT_TRUE(tabLit("DisplayTabButton"));

    // Empties the list of pending changes first, so that what is pending later was changed by the
    // controls below.
    ASSERT_TRUE(SettingsStore::Save());
    // Fifteen values in steps of 0.05, ending at 1 - 0.05 * 14 = 0.3.
    for (int step = 0; step <= 14; ++step) // a drag from 1 down to 0.3
        SliderOf("MusicVolume")->setValue(1.f - 0.05f * static_cast<float>(step));
    EXPECT_NEAR(Audio::MusicVolume(), 0.3f, 0.03f);
    auto* music = Part("Music")->GetComponent<AudioSource>();
    // Measured against the live music volume and not against 0.3, so the slack of 0.03 allowed
    // above does not enter this much tighter check.
    EXPECT_NEAR(music->EstimatedGain({0, 0, 0}), 0.7f * Audio::MusicVolume(), 1e-4f) << "the menu's music follows it";
    SliderOf("EffectsVolume")->setValue(0.5f);
    EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.5f);
    SliderOf("RenderScale")->setValue(0.75f);
    EXPECT_FLOAT_EQ(Render::RenderScale(), 0.75f);
    ToggleOf("ViewMotion")->setIsOn(false);
    // Remembered before the toggles change them, for the restore at the end.
    const bool shadowsWere = Render::Shadows(), bloomWas = Render::Bloom();
    Part("ShadowsToggle")->GetComponent<Toggle>()->setIsOn(false);
    Part("BloomToggle")->GetComponent<Toggle>()->setIsOn(false);
    EXPECT_FALSE(Render::Shadows());
    EXPECT_FALSE(Render::Bloom());
    Part("ResolutionButton")->GetComponent<Button>()->Press();
    EXPECT_EQ(GameSettings::GetResolution(), (std::pair<int, int>(1600, 900)));
    EXPECT_TRUE(SettingsStore::HasPendingChanges()) << "nothing written while the page is open";

    Menu()->PanelAnim(0);
    EXPECT_FALSE(SettingsStore::HasPendingChanges()) << "closing the page writes";
    // Reads the file again, so the checks below see what was written and not what was still in
    // memory.
    SettingsStore::Open(m_Dir);
    EXPECT_NEAR(SettingsStore::GetFloat("musicVolume"), 0.3f, 0.03f);
    // The fallback 1 is the opposite of the expected 0, so a key that was never written fails as
    // well. The same holds for shadows and bloom below.
    EXPECT_EQ(SettingsStore::GetInt("headBobAndShake", 1), 0);
    EXPECT_EQ(SettingsStore::GetString("resolution"), "1600x900");
    EXPECT_EQ(SettingsStore::GetInt("shadows", 1), 0);
    EXPECT_EQ(SettingsStore::GetInt("bloom", 1), 0);
    Audio::SetMusicVolume(1.f);
    Audio::SetEffectsVolume(1.f);
    Render::SetRenderScale(1.f);
    Render::SetShadows(shadowsWere);
    Render::SetBloom(bloomWas);
}

// The help page is written from the bindings in use: a rebound key shows there at once.
TEST_F(SettingsPage, HelpShowsTheCurrentBindingsForKeysPadAndTouch)
{
    OpenMenu();
    Menu()->PanelAnim(3);
    RunFor(0.5f);
    // The same text object is kept across the rebind: the page has to rewrite it in place, without
    // being closed and opened.
    auto* body = ContentOf("Help")->transform()->Find("Body")->gameObject()->GetComponent<Text>();
    for (const char* part : {"SPACE jump", "A jump", "RIGHT TRIGGER fire", "W A S D move", "TOUCH", "Search drawers"})
        EXPECT_NE(body->text().find(part), std::string::npos) << part << " in " << body->text();
    ASSERT_TRUE(Input::SetBinding("Jump", "T"));
    Step();
    EXPECT_NE(body->text().find("T jump"), std::string::npos);
    // The new key takes the old one's place in the line, so the old words have to be gone.
    EXPECT_EQ(body->text().find("SPACE jump"), std::string::npos);
}

} // namespace

// RESOLUTION names the size the game draws at, whatever was stored or offered, and its press
// steps on from that size.
TEST_F(SettingsPage, ResolutionShowsTheSizeInUseAndStepsOnFromIt)
{
    // The window's size is neither the stored one nor one of the offered ones, so the label shows
    // which of them the page goes by.
    WindowOptions options;
    options.mode = RunMode::Headless;
    options.width = 1000;
    options.height = 600;
    auto window = Window::Create(options);
    ASSERT_EQ(Window::Current(), window.get());
    SettingsStore::SetString(GameSettings::ResolutionKey, "1920x1080");
    OpenMenu();
    Menu()->PanelAnim(2);
    RunFor(0.5f);
    Part("DisplayTabButton")->GetComponent<Button>()->Press();
    RunFor(0.2f);
    const auto shown = [this] { return Part("ResolutionButton")->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text(); };
    EXPECT_NE(shown().find("1000 x 600"), std::string::npos) << shown();
    Part("ResolutionButton")->GetComponent<Button>()->Press();
    // Stepping from the stored 1920x1080 would have given 2560x1440, so 1280x720 proves the step
    // began at the window's 1000x600.
    EXPECT_EQ(SettingsStore::GetString(GameSettings::ResolutionKey), "1280x720") << "the next size up from the one in use";

    // A listed size goes to the next one and the last wraps to the first. Sizes off the list work
    // too: 2400x1080 goes up to 2560x1440, and 3840x2160, above them all, wraps to 1280x720.
    const struct {
        std::pair<int, int> now, next;
    } steps[] = {{{1280, 720}, {1600, 900}}, {{1920, 1080}, {2560, 1440}}, {{2560, 1440}, {1280, 720}},
                 {{2400, 1080}, {2560, 1440}}, {{3840, 2160}, {1280, 720}}};
    for (const auto& s : steps)
        EXPECT_EQ(GameSettings::NextResolution(s.now), s.next) << s.now.first << "x" << s.now.second;
    window.reset();
}

// SHADOW DETAIL steps through the shadow maps a frame may draw, shown in words, stored, and
// applied at once (AUTO: the device's own, 4 here).
TEST_F(SettingsPage, ShadowDetailStepsStoresAndAppliesTheShadowMaps)
{
    const bool shadowsWere = Render::Shadows();
    // With shadows off the applied number is 0 whatever is stored, and the steps below could not
    // be told apart.
    SettingsStore::SetInt(GameSettings::ShadowsKey, 1);
    SettingsStore::SetInt(GameSettings::ShadowMapsKey, 3); // hand-edited: steps on to HIGH
    OpenMenu();
    Menu()->PanelAnim(2);
    RunFor(0.5f);
    Part("DisplayTabButton")->GetComponent<Button>()->Press();
    RunFor(0.2f);
    auto* button = Part("ShadowDetailButton")->GetComponent<Button>();
    const auto shown = [this] { return Part("ShadowDetailButton")->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text(); };
    EXPECT_NE(shown().find("HIGH"), std::string::npos) << shown();
    // From the stored 3, already shown as HIGH, the first press lands on 4 and not on AUTO; after
    // that the round is 0, 1, 2, 4. AUTO stores 0 but applies 4, the device's number.
    const struct {
        int stored, maps;
        const char* word;
    } steps[] = {{4, 4, "HIGH"}, {0, 4, "AUTO"}, {1, 1, "LOW"}, {2, 2, "MEDIUM"}, {4, 4, "HIGH"}};
    for (const auto& s : steps) {
        button->Press();
        // The fallback -1 is no step's value, so a missing key cannot pass for AUTO's 0.
        EXPECT_EQ(SettingsStore::GetInt(GameSettings::ShadowMapsKey, -1), s.stored);
        EXPECT_EQ(Render::ShadowMaps(), s.maps) << s.word;
        // Searching for the caption and colour tag together with the word ties it to the value's
        // place in the label.
        EXPECT_NE(shown().find(std::string("SHADOW DETAIL  <color=#C8A070>") + s.word), std::string::npos) << shown();
    }
    Render::SetShadows(shadowsWere);
    // Back to 0, the device's own number, so later tests do not inherit the last step's 4.
    Render::SetShadowMaps(0);
}
