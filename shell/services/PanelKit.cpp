/*
 * Builds interface panels in code from helpers that stack on each other. Canvas makes the root,
 * Element an anchored child, Box an Element with a coloured image, and Label an Element with text,
 * while the two button builders combine a Box with a Label. A panel therefore grows from the root
 * down, each call taking the transform of an object already built as its parent.
 */
#include "shell/services/PanelKit.h"

#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace Shell::PanelKit {

using namespace Platform;

GameObject* Canvas(const char* name, int sortingOrder)
{
    GameObject* root = GameObject::Create(name);
    root->AddComponent<RectTransform>();
    root->AddComponent<Platform::Canvas>()->setSortingOrder(sortingOrder);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->setReferenceResolution({1920.f, 1080.f});
    // Half way between following the width and following the height, so neither alone sets the
    // scale on other aspect ratios.
    scaler->setMatchWidthOrHeight(0.5f);
    return root;
}

void KeepAcrossScenes(GameObject* root) { SceneManager::DontDestroyOnLoad(root); }

GameObject* Element(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax)
{
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    auto* rect = go->AddComponent<RectTransform>();
    rect->setAnchors(anchorMin, anchorMax);
    // With no extra size the rectangle is exactly the span between its anchors: 0.25 to 0.75 of a
    // parent 1920 wide gives 960.
    rect->setSizeDelta({0.f, 0.f});
    return go;
}

GameObject* Box(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Color color, bool catchTouches)
{
    GameObject* go = Element(name, parent, anchorMin, anchorMax);
    auto* image = go->AddComponent<UIImage>();
    image->setColor(color);
    image->setRaycastTarget(catchTouches);
    return go;
}

Text* Label(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, const std::string& text, int size)
{
    auto* label = Element(name, parent, anchorMin, anchorMax)->AddComponent<Text>();
    label->setText(text);
    label->setFontSize(size);
    label->setAlignment(TextAnchor::MiddleCenter);
    // Text lets touches through, so a tap on a button's caption reaches the plate behind it.
    label->setRaycastTarget(false);
    return label;
}

Platform::Button* Button(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, const std::string& label,
    std::function<void()> onClick)
{
    // catchTouches keeps its default of true here, which gives the button a surface to be tapped
    // on.
    GameObject* go = Box(name, parent, anchorMin, anchorMax, {0.85f, 0.85f, 0.85f, 1.f});
    auto* button = go->AddComponent<Platform::Button>();
    Label("Label", go->transform(), {0.f, 0.f}, {1.f, 1.f}, label, 40)->setColor({0.05f, 0.05f, 0.05f, 1.f});
    button->onClick().AddListener(std::move(onClick));
    return button;
}

} // namespace Shell::PanelKit

namespace Shell::PanelKit {

Platform::Button* MenuButton(const char* name, Platform::Transform* parent, Platform::Vector2 anchorMin, Platform::Vector2 anchorMax,
    const std::string& label, std::function<void()> onClick)
{
    using namespace Platform;
    GameObject* go = Box(name, parent, anchorMin, anchorMax, {0.06f, 0.045f, 0.045f, 0.82f});
    auto* button = go->AddComponent<Platform::Button>();
    // The accent covers the left 1.8 percent, 9 units of a plate 500 wide, and catches no touches,
    // so the whole plate stays tappable. The label starts at 7 percent, or 35 units, which leaves
    // a gap between them.
    Box("Accent", go->transform(), {0.f, 0.f}, {0.018f, 1.f}, {0.55f, 0.06f, 0.06f, 1.f}, false);
    Text* text = Label("Label", go->transform(), {0.07f, 0.f}, {1.f, 1.f}, label, 30);
    // Replaces the centred alignment that Label sets.
    text->setAlignment(TextAnchor::MiddleLeft);
    text->setColor({0.86f, 0.82f, 0.74f, 1.f});
    button->onClick().AddListener(std::move(onClick));
    return button;
}

} // namespace Shell::PanelKit
