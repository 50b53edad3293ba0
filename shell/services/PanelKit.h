#pragma once
// Small builders for the services' own canvases (consent, advertisement stand-ins, store,
// rating, sharing): each panel is a root canvas of its own, never a game or HUD canvas.
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <string>

namespace Platform {
class Text;
class Button;
} // namespace Platform

namespace Shell::PanelKit {

// A root object with a canvas at `sortingOrder` scaled from 1920x1080.
Platform::GameObject* Canvas(const char* name, int sortingOrder);
// Keeps a finished panel across scene loads. Call it once the whole hierarchy is built: objects
// are created in the active scene, and a child created under an already kept root would still
// belong to (and be unloaded with) that scene.
void KeepAcrossScenes(Platform::GameObject* root);
// A child stretched between two anchors of its parent (fractions, origin bottom-left).
Platform::GameObject* Element(const char* name, Platform::Transform* parent, Platform::Vector2 anchorMin, Platform::Vector2 anchorMax);
// A filled rectangle; `catchTouches` makes it swallow the touches that land on it.
Platform::GameObject* Box(const char* name, Platform::Transform* parent, Platform::Vector2 anchorMin, Platform::Vector2 anchorMax,
    Platform::Color color, bool catchTouches = true);
Platform::Text* Label(const char* name, Platform::Transform* parent, Platform::Vector2 anchorMin, Platform::Vector2 anchorMax,
    const std::string& text, int size);
// A button with a centred label; `onClick` runs on the main thread when it is tapped.
Platform::Button* Button(const char* name, Platform::Transform* parent, Platform::Vector2 anchorMin, Platform::Vector2 anchorMax,
    const std::string& label, std::function<void()> onClick);

} // namespace Shell::PanelKit

namespace Shell::PanelKit {
// A button in the menu's own look: a dark plate with a red accent on the left and a light
// label aligned left (`label` may be changed later through the returned button's child "Label").
Platform::Button* MenuButton(const char* name, Platform::Transform* parent, Platform::Vector2 anchorMin, Platform::Vector2 anchorMax,
    const std::string& label, std::function<void()> onClick);
} // namespace Shell::PanelKit
