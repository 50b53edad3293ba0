/*
 * Gives each input test a known start and lets it feed hand-made SDL events straight to the input
 * code. SetUp clears the static state an earlier test left behind. A test then builds events with
 * helpers such as Key or Finger, passes them to Send, and steps a frame before it reads the
 * result.
 */
#pragma once
// Input tests: a fresh input state, a 1000 x 500 screen, a private settings store, and SDL events
// built by hand (no window, no SDL_Init).
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/settings/SettingsStore.h"
#include "support/Headless.h"

#include <SDL.h>

#include <filesystem>
#include <string>

namespace InputTesting {

class InputFixture : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        m_Dir = std::filesystem::temp_directory_path() / ("hh-input-" + std::to_string(::getpid()) + "-" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        // The store opens before LoadMap because LoadMap lays saved user bindings over the content
        // map; the empty folder means there are none.
        Platform::SettingsStore::Open(m_Dir);
        Platform::InputReplay::Stop();
        Platform::Input::Install();
        Platform::Input::Reset();
        Platform::Input::LoadMap();
        Platform::Input::SetScreenSize(1000, 500);
        // Tests pass lambdas that capture their own locals, so those left by an earlier test must
        // go before an event can reach them.
        Platform::Input::SetPointerSink(nullptr);
        Platform::Input::SetUiTapHandler(nullptr);
    }
    void TearDown() override
    {
        // Both stop while m_Dir still exists, since a test may be recording into it.
        Platform::InputReplay::Stop();
        Platform::InputRecorder::Stop();
        Platform::Input::Reset();
        HeadlessTest::TearDown();
        std::filesystem::remove_all(m_Dir);
    }
    static void Send(const SDL_Event& e) { Platform::Input::HandleEvent(e); }

    std::filesystem::path m_Dir;
};

inline SDL_Event Key(SDL_Keycode key, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}
// x, y: fractions of the screen from the top-left, as SDL reports fingers.
inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
inline SDL_Event MouseButton(Uint8 button, bool down, int x = 500, int y = 250)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
inline SDL_Event MouseMotion(int dx, int dy, int x = 500, int y = 250)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The motion is set apart from the position: x and y stay at the screen centre unless given,
    // whatever dx and dy are. Positive dy is downward, as in SDL.
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
inline SDL_Event PadAxis(Uint8 axis, float value)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    // The cast drops the fraction: 0.3 becomes 9830, and -1 becomes -32767, one short of the
    // lowest Sint16.
    e.caxis.value = static_cast<Sint16>(value * 32767.f);
    return e;
}
inline SDL_Event PadButton(Uint8 button, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

} // namespace InputTesting
