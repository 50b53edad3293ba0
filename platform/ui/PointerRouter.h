#pragma once
// Delivers pointer events to canvas elements, one state per pointer id (see PointerEvents.h).
// Per pointer: enter/exit follow the element under it; down goes to the nearest down (or
// click) handler above the hit; up goes back to that same object wherever the pointer is
// released, with pointerCurrentRaycast naming what it was released over; click follows when
// released over the object that took the down. A move of more than kDragThreshold pixels
// begins a drag. Touches (id >= 0) leave their element when lifted; the mouse stays over it.
#include "platform/ui/PointerEvents.h"

#include <map>
#include <vector>

namespace Platform {

class PointerRouter {
public:
    static constexpr float kDragThreshold = 10.f; // screen pixels

    void Queue(int pointerId, PointerPhase phase, const Vector2& position);
    // Delivers the queued events in order; the layout must be current.
    void Dispatch();
    bool HasQueued() const { return !m_Queue.empty(); }
    void Reset();

private:
    struct Event {
        int id;
        PointerPhase phase;
        Vector2 position;
    };
    struct State {
        PointerEventData data;
        bool pressed = false;
    };
    void Process(const Event& e);
    void UpdateHover(State& s, GameObject* hit);

    std::vector<Event> m_Queue;
    std::map<int, State> m_States;
};

} // namespace Platform
