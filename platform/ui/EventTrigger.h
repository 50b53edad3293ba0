#pragma once
// Pointer events wired in data: each entry names an event and the handlers (PersistentCall) it
// runs, so a scene can make a button act on press and on release (fire: start on down, stop
// on up) without code. Entries run for every pointer. Listeners in code may be added too.
#include "platform/scene/GameObject.h"
#include "platform/ui/PersistentCall.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIEvent.h"

#include <vector>

namespace Platform {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Drop };

} // namespace Platform
namespace Platform {
HH_ENUM_NAMES(Platform::EventTriggerType, "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick",
              "BeginDrag", "Drag", "EndDrag", "Drop");
}
namespace Platform {

struct EventTriggerEntry {
    HH_RECORD_TYPE(EventTriggerEntry);
    EventTriggerType m_EventID = EventTriggerType::PointerClick;
    std::vector<PersistentCall> m_Callbacks;
};

class EventTrigger final : public Behaviour,
                           public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                           public IPointerUpHandler, public IPointerClickHandler, public IBeginDragHandler,
                           public IDragHandler, public IEndDragHandler, public IDropHandler {
    HH_COMPONENT(EventTrigger)
public:
    std::vector<EventTriggerEntry>& triggers() { return m_Delegates; }
    void AddEntry(EventTriggerType type, PersistentCall call);
    // Code listeners for one event type, called after the data-wired handlers.
    UIEvent<const PointerEventData&>& on(EventTriggerType type) { return m_Code[static_cast<size_t>(type)]; }

    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Run(EventTriggerType::Drop, e); }

private:
    void Run(EventTriggerType type, const PointerEventData& e);
    std::vector<EventTriggerEntry> m_Delegates;
    UIEvent<const PointerEventData&> m_Code[9];
};

} // namespace Platform
