#pragma once
// The canvas system. Each frame, before Update, it lays out every root canvas and delivers the
// pointer events queued since the last frame (so a press is seen by game code the same
// frame); after Update it advances colour fades and control tints; drawing is on request
// through Draw(), into a Dear ImGui draw list, by whoever owns the ImGui frame. Without an ImGui
// context layout and input work and drawing is skipped. Screen positions are pixels with the
// origin at the bottom-left.
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace Platform {

class GameObject;
class Graphic;
class Selectable;

class UI {
public:
    // Registers the canvas engine system (idempotent).
    static void Install();
    static void Uninstall();
    static bool IsInstalled();

    // Screen size in pixels (the window's drawable size); 1920 x 1080 until set.
    static void SetScreenSize(const Vector2& pixels);
    static Vector2 ScreenSize();

    // Queues a pointer event (input layer, tests); delivered in the next dispatch.
    static void InjectPointer(int fingerId, PointerPhase phase, const Vector2& position);
    // Lays out and delivers the queued pointer events now (the engine system does this before
    // Update).
    static void DispatchPointerEvents();
    // Forgets pointer states and queued events (scene changes, tests).
    static void ResetPointers();

    // Places every element of every active root canvas.
    static void UpdateLayout();
    // Top-most element under a screen point that takes pointer hits, or null. Uses the last layout.
    static GameObject* Raycast(const Vector2& screen);
    // Every element under the point that takes hits, top-most first.
    static std::vector<GameObject*> RaycastAll(const Vector2& screen);

    // Lays out and draws every root canvas into `list` (sort order, then hierarchy order).
    static void Draw(ImDrawList* list);

    // Texture for an image's sprite path; set by the renderer. Unresolved sprites draw as
    // solid colour.
    static void SetTextureResolver(std::function<void*(const std::string&)> resolver);
    static void* ResolveTexture(const std::string& sprite);
    // Width of `text` at `fontSize` in the default font (an estimate without ImGui).
    static float MeasureText(std::string_view text, float fontSize);
    // The default ImGui font, or null without a context or before its atlas is built.
    static ImFont* Font();
    // The baked font that draws `pixels`-high text best: the smallest bake at least that size
    // (within 5 %), else the largest. Font() when there is only one.
    static ImFont* FontFor(float pixels);
    // The interface font (a content path) and the pixel sizes the renderer bakes it at.
    static constexpr const char* kFontPath = "fonts/DejaVuSansCondensed-Bold.ttf";
    static constexpr float kFontSizes[] = {18.f, 24.f, 32.f, 42.f, 56.f, 76.f, 100.f};

    // Component side.
    static void Track(Graphic* fading);
    static void Track(Selectable* s);
    static void Untrack(Selectable* s);
    // Engine side (after Update): fades and tints.
    static void AdvanceVisuals();
};

} // namespace Platform
