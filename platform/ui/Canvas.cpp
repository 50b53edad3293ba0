/*
 * Keeps a per-world list of canvases that each one joins on construction and leaves on
 * destruction, and answers whether a canvas is nested.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/RunState.h"
#include "platform/ui/UI.h"

#include <algorithm>

namespace Platform {

namespace {
// One world's canvases, in creation order.
struct CanvasesState {
    static constexpr RunArea kArea = RunArea::Canvases;
    std::vector<Canvas*> all;
};
// The pointers do not own the canvases, so the destructor must take each one out.
std::vector<Canvas*>& Registry() { return RunState::Of<CanvasesState>().all; }
} // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas()
{
    auto& all = Registry();
    // std::remove keeps the order of the rest, so the list stays in creation order.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::Existing() { return Registry(); }

HH_REGISTER_COMPONENT(Platform::Canvas, Platform::Behaviour)
void Canvas::RegisterType(TypeBuilder<Canvas>& t)
{
    t.Field("m_SortingOrder", &Canvas::m_SortingOrder).Unbounded("a draw order: low to high, any value sorts");
    t.Field("m_RenderMode", &Canvas::m_RenderMode);
}

bool Canvas::isRootCanvas() const
{
    // Starts at the parent, so the canvas does not find itself.
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>())
            return false;
    return true;
}

void Canvas::InjectPointer(int fingerId, PointerPhase phase, const Vector2& position)
{
    UI::InjectPointer(fingerId, phase, position);
}

} // namespace Platform
