// The consent question over a running game on a desktop: gameplay locks the pointer, but the
// open card keeps it free, so the mouse can answer it; the lock comes back with the answer.
#include "HudFixture.h"

#include "shell/ads/ConsentDialog.h"

namespace HudTests {
namespace {

using namespace Platform;

class ConsentOverGame : public HudFixture {};

TEST_F(ConsentOverGame, TheCardKeepsThePointerFreeUntilTheMouseAnswersIt)
{
    Load();
    Step(2);
    ASSERT_TRUE(Input::pointerLocked()) << "play locks the pointer";
    Shell::ConsentDialog::SetOverMenu(false);
    bool answered = false;
    Shell::ConsentDialog::Open(false, [&](bool) { answered = true; });
    Step(2);
    EXPECT_FALSE(Input::pointerLocked()) << "the card needs the pointer";

    UI::UpdateLayout();
    Vector3 c[4];
    GameObject::Find("ConsentDialog/Card/ConsentAcceptButton")->GetComponent<RectTransform>()->GetWorldCorners(c);
    const int x = static_cast<int>((c[0].x + c[2].x) * 0.5f), y = static_cast<int>(1080.f - (c[0].y + c[2].y) * 0.5f);
    Send(InputTesting::MouseButton(SDL_BUTTON_LEFT, true, x, y));
    Step(1);
    Send(InputTesting::MouseButton(SDL_BUTTON_LEFT, false, x, y));
    Step(2);
    EXPECT_TRUE(answered) << "a click on ACCEPT answers";
    EXPECT_TRUE(Input::pointerLocked()) << "play takes the pointer back";
}

} // namespace
} // namespace HudTests
