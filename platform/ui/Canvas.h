#pragma once
// Root of a tree of UI elements, drawn over the world (screen-space overlay). Root canvases are
// drawn in ascending sort order (ties: creation order); within one, hierarchy order is draw
// order and the last element drawn is the first hit. A disabled Canvas component hides its
// whole subtree and takes no input, nested or not.
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/PointerEvents.h"

#include <vector>

namespace Platform {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

} // namespace Platform
namespace Platform {
HH_ENUM_NAMES(Platform::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");
}
namespace Platform {

class Canvas final : public Behaviour {
    HH_COMPONENT(Canvas)
public:
    Canvas();
    ~Canvas() override;
    // Every canvas in memory (templates and inactive ones included), in creation order: the
    // layout walks these instead of searching every object of the scene each frame.
    static const std::vector<Canvas*>& Existing();

    int sortingOrder() const { return m_SortingOrder; }
    void setSortingOrder(int order) { m_SortingOrder = order; }
    RenderMode renderMode() const { return m_RenderMode; }
    // Canvas units to screen pixels, from the CanvasScaler on this object (1 without one).
    float scaleFactor() const { return m_ScaleFactor; }
    // Canvas size in canvas units (screen size / scale factor), from the last layout.
    Vector2 size() const { return m_Size; }
    bool isRootCanvas() const;

    // Pointer input in screen pixels, origin bottom-left (forwards to UI::InjectPointer).
    static void InjectPointer(int fingerId, PointerPhase phase, const Vector2& position);

    // Layout side.
    void SetLayout(float scaleFactor, const Vector2& size) { m_ScaleFactor = scaleFactor; m_Size = size; }

private:
    int m_SortingOrder = 0;
    // Only overlay is drawn; the other modes are read and drawn as overlay (logged once).
    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    float m_ScaleFactor = 1.f;
    Vector2 m_Size{0.f};
};

} // namespace Platform
