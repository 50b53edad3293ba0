#include "platform/ui/UIBridge.h"

#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"

#include <imgui.h>

namespace Platform {

namespace {

// Draws the canvases over the world, after every camera (the renderer's order is 1000).
class CanvasPresenter final : public EngineSystem {
public:
    void OnRender() override
    {
        if (Window* w = Window::Current(); w && w->hasContext())
            UI::SetScreenSize(Vector2(static_cast<float>(w->width()), static_cast<float>(w->height())));
        if (Render::BeginImGuiFrame()) {
            UI::Draw(ImGui::GetBackgroundDrawList());
            Render::EndImGuiFrame();
        }
    }
};

CanvasPresenter g_Presenter;
bool g_Installed = false;

// A replay's tap on a control: press and release at its centre, delivered before Update.
bool TapControl(const std::string& objectName)
{
    GameObject* go = GameObject::Find(objectName);
    RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rt)
        return false;
    UI::UpdateLayout();
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    constexpr int kReplayFinger = 9; // a finger no real touch uses at the same time
    UI::InjectPointer(kReplayFinger, PointerPhase::Began, centre);
    UI::InjectPointer(kReplayFinger, PointerPhase::Ended, centre);
    return true;
}

} // namespace

void UIBridge::Install(int width, int height)
{
    UI::Install();
    UI::SetScreenSize(Vector2(static_cast<float>(width), static_cast<float>(height)));
    Input::SetScreenSize(width, height);
    Input::SetPointerSink([](int finger, TouchPhase phase, Vector2 position) {
        // Both enumerations list the phases in the same order.
        UI::InjectPointer(finger, static_cast<PointerPhase>(phase), position);
    });
    Input::SetUiTapHandler(TapControl);
    if (!g_Installed) {
        Engine::AddSystem(&g_Presenter, Render::kSystemOrder + 10);
        g_Installed = true;
    }
}

void UIBridge::Uninstall()
{
    if (g_Installed) {
        Engine::RemoveSystem(&g_Presenter);
        g_Installed = false;
    }
    Input::SetPointerSink(nullptr);
    Input::SetUiTapHandler(nullptr);
    UI::Uninstall();
}

} // namespace Platform
