/*
 * Turns queued pointer samples into enter, exit, down, up, click, drag and drop calls on
 * components. Queue only stores; Dispatch hands the events one by one to Process, which raycasts,
 * updates the pointer's State, picks receivers with FindHandler and calls them through Execute.
 * The State kept per id in m_States carries the pressed, dragged and hovered objects from one
 * event to the next. Handlers run in the middle of this and may destroy objects, so these
 * receivers are held as Ref and Execute checks them before calling.
 */
#include "platform/ui/PointerRouter.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

#include <algorithm>

namespace Platform {

namespace {
// Nearest object at or above `go` with an enabled component implementing I.
template <class I> GameObject* FindHandler(GameObject* go)
{
    for (GameObject* o = go; o; o = o->ParentObject())
        for (const auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroyRequested())
                return o;
    return nullptr;
}

// Calls `fn` on every enabled handler I on `go`. Handlers may destroy or deactivate things.
template <class I, class F> bool Execute(GameObject* go, F&& fn)
{
    // UpdateHover passes plain pointers gathered before its first handler ran, so an object may be
    // gone by its turn.
    if (!IsAlive(go))
        return false;
    // A handler may add or remove components, which would upset a loop over the live list. The
    // matches are therefore collected first, and one that an earlier handler disabled or destroyed
    // is skipped.
    std::vector<Ref<Component>> comps;
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get()))
            comps.emplace_back(c.get());
    bool any = false;
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->isActiveAndEnabled() && !c->IsDestroyRequested()) {
            fn(*dynamic_cast<I*>(c));
            any = true;
        }
    return any;
}

// Lists `go` and its ancestors, innermost first. A null `go` gives an empty list, which is how
// UpdateHover enters from nothing or leaves to nothing.
std::vector<GameObject*> Chain(GameObject* go)
{
    std::vector<GameObject*> out;
    for (GameObject* o = go; o; o = o->ParentObject())
        out.push_back(o);
    return out;
}

PointerButton ButtonOf(int id)
{
    return id == -2 ? PointerButton::Right : id == -3 ? PointerButton::Middle : PointerButton::Left;
}
} // namespace

void PointerRouter::Queue(int pointerId, PointerPhase phase, const Vector2& position) { m_Queue.push_back({pointerId, phase, position}); }

void PointerRouter::Reset()
{
    m_Queue.clear();
    m_States.clear();
}

void PointerRouter::Dispatch()
{
    // Moving the queue out lets a handler call Queue meanwhile: the new event waits for the next
    // Dispatch instead of growing the list being walked.
    auto queue = std::move(m_Queue);
    m_Queue.clear();
    for (const Event& e : queue)
        Process(e);
}

void PointerRouter::UpdateHover(State& s, GameObject* hit)
{
    GameObject* old = s.data.pointerEnter.get();
    if (old == hit)
        return;
    // Only objects in one chain but not the other get an event. If A holds B and C, going from B
    // to C sends exit to B and enter to C, while A hears nothing.
    const auto oldChain = Chain(old), newChain = Chain(hit);
    auto contains = [](const std::vector<GameObject*>& v, GameObject* g) { return std::find(v.begin(), v.end(), g) != v.end(); };
    s.data.pointerEnter = hit;
    for (GameObject* o : oldChain)
        if (!contains(newChain, o))
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) // outermost first
        if (!contains(oldChain, *it))
            Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

void PointerRouter::Process(const Event& e)
{
    State& s = m_States[e.id];
    PointerEventData& d = s.data;
    d.pointerId = e.id;
    d.button = ButtonOf(e.id);
    // Must come before the position is overwritten.
    d.delta = e.position - d.position;
    d.position = e.position;
    GameObject* hit = UI::Raycast(e.position);
    d.pointerCurrentRaycast = hit;

    switch (e.phase) {
    case PointerPhase::Began: {
        if (s.pressed) // a lost release: finish the old press first
            Process({e.id, PointerPhase::Canceled, e.position});
        // Cancelling a touch erases its map entry, which leaves `s` and `d` dangling, so the state
        // is looked up again and only `st` and `pd` are used from here.
        State& st = m_States[e.id];
        PointerEventData& pd = st.data;
        pd.pointerCurrentRaycast = hit;
        UpdateHover(st, hit);
        st.pressed = true;
        pd.pressPosition = e.position;
        pd.delta = Vector2(0.f);
        pd.pointerPressRaycast = hit;
        pd.eligibleForClick = true;
        pd.dragging = false;
        // Without a down handler the nearest click handler becomes the pressed object uncalled, so
        // that an element with only a click handler can still be clicked.
        GameObject* press = FindHandler<IPointerDownHandler>(hit);
        if (press)
            Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(pd); });
        else
            press = FindHandler<IPointerClickHandler>(hit);
        pd.pointerPress = press;
        pd.pointerDrag = FindHandler<IDragHandler>(hit);
        return;
    }
    case PointerPhase::Moved:
    case PointerPhase::Stationary: {
        UpdateHover(s, hit);
        if (!s.pressed)
            return;
        GameObject* drag = d.pointerDrag.get();
        // Measured from the press point, so small moves add up: from (100, 100) to (106, 108) is
        // exactly 10 pixels and begins the drag.
        if (drag && !d.dragging && glm::length(e.position - d.pressPosition) >= kDragThreshold) {
            d.dragging = true;
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            if (d.pointerPress.get() != drag) {
                // The drag belongs to another object: the press ends here without a click.
                if (GameObject* press = d.pointerPress.get())
                    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.eligibleForClick = false;
                d.pointerPress = nullptr;
            }
        }
        if (d.dragging && e.phase == PointerPhase::Moved)
            if (GameObject* dg = d.pointerDrag.get())
                Execute<IDragHandler>(dg, [&](IDragHandler& h) { h.OnDrag(d); });
        return;
    }
    case PointerPhase::Ended:
    case PointerPhase::Canceled: {
        if (s.pressed) {
            s.pressed = false;
            GameObject* press = d.pointerPress.get();
            if (press)
                Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            // The search climbs from the hit, so a release over a child of the pressed object
            // still counts as a click. A cancel never clicks.
            if (e.phase == PointerPhase::Ended && press && d.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press)
                Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
            if (d.dragging) {
                // The drop target hears of the drop before the dragged object gets its end; a
                // cancelled drag skips the drop but still ends.
                if (e.phase == PointerPhase::Ended)
                    if (GameObject* drop = FindHandler<IDropHandler>(hit))
                        Execute<IDropHandler>(drop, [&](IDropHandler& h) { h.OnDrop(d); });
                if (GameObject* dg = d.pointerDrag.get())
                    Execute<IEndDragHandler>(dg, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
            }
            d.pointerPress = nullptr;
            d.pointerDrag = nullptr;
            d.dragging = false;
            d.eligibleForClick = false;
        }
        if (e.id >= 0) { // a lifted finger is over nothing
            UpdateHover(s, nullptr);
            // Comes after UpdateHover, which needs the state to know what to exit; `s` and `d` are
            // invalid afterwards.
            m_States.erase(e.id);
        } else {
            UpdateHover(s, hit);
        }
        return;
    }
    }
}

} // namespace Platform
