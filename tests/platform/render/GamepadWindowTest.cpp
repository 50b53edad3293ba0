// Gamepads in a real window: the game-controller subsystem starts with it, the content mapping
// file is honoured, and a pad plugged in while the game runs plays through the input map.
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "support/Headless.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using namespace Platform;

class GamepadWindow : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // An offscreen window never has the keyboard focus, and SDL drops pad input of an
        // application without it unless told otherwise.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        WindowOptions o;
        o.mode = RunMode::Offscreen;
        o.width = 64;
        o.height = 64;
        std::string error;
        m_Window = Window::Create(o, &error);
        if (!m_Window)
            GTEST_SKIP() << "no offscreen window: " << error;
        Input::Install();
        Input::Reset();
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        m_Window.reset();
    }
    // One frame of the game's loop: pump the window into the input layer, latch.
    void Frame()
    {
        m_Window->PollEvents([](const SDL_Event& e) { Input::HandleEvent(e); });
        Input::Latch();
    }

    std::unique_ptr<Window> m_Window;
};

TEST_F(GamepadWindow, SubsystemStartsWithTheWindowAndReadsTheContentMappings)
{
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString("03000000484800000100000000000000"));
    ASSERT_NE(mapping, nullptr) << "content/gamecontrollerdb.txt was not read";
    EXPECT_NE(std::string(mapping).find("Hollow House reference pad"), std::string::npos);
    SDL_free(mapping);
}

TEST_F(GamepadWindow, HotPluggedPadJumpsAndIsReleasedWhenUnplugged)
{
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    Frame(); // the device-added event opens the pad
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(id);
    ASSERT_NE(pad, nullptr) << "the input layer did not open the plugged-in pad";

    SDL_Joystick* joy = SDL_GameControllerGetJoystick(pad);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768); // stick pushed forward
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_GT(Input::GetGamepadAxis(GamepadAxis::LeftStickY), 0.9f);

    // Unplugged with the button held: nothing stays pressed.
    SDL_JoystickDetachVirtual(device);
    Frame();
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftStickY), 0.f);
}

} // namespace
