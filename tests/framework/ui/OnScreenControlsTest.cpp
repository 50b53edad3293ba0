/*
 * Loads a small scene from JSON and checks that on-screen controls stay hidden until a finger
 * touches the screen, then show at the stored opacity, and hide again once a key is pressed.
 */
#include "framework/ui/hud/OnScreenControls.h"
#include "platform/input/InputFixture.h"
#include "platform/ui/CanvasGroup.h"

using namespace Platform;

namespace {

class OnScreenControlsTest : public InputTesting::InputFixture {};

TEST_F(OnScreenControlsTest, ShowWithTouchFadeWithKeysAndFollowTheSettings)
{
    // Stored before the scene loads, so the component finds them when it starts.
    SettingsStore::SetFloat("touchControlsOpacity", 0.6f);
    SettingsStore::SetFloat("touchControlsScale", 5.f); // out of range: clamped to 2
    // The high fade speed lets the alpha reach its target within the two frames stepped after each
    // event.
    const char* doc = R"({"objects": [{"name": "Stick", "id": "s"},
        {"name": "Controls", "components": [{"type": "OnScreenControls", "m_FadeSpeed": 100, "m_Controls": [{"ref": "s"}]}]}]})";
    SceneManager::LoadSceneFromJson(nlohmann::json::parse(doc), "T", "controls.json");
    Step(1);
    auto* group = GameObject::Find("Stick")->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr) << "a group is added to fade the control";
    EXPECT_FLOAT_EQ(group->alpha(), 0.f) << "hidden until a touch";
    EXPECT_FLOAT_EQ(GameObject::Find("Stick")->transform()->localScale().x, 2.f);

    Send(InputTesting::Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Step(2);
    EXPECT_FLOAT_EQ(group->alpha(), 0.6f);
    Send(InputTesting::Key(SDLK_w, true));
    Step(2);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
}

} // namespace
