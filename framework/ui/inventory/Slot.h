#pragma once
// A pressable, selectable cell of a container view. Its graphic cross-fades between the colours
// of its state (normal, highlighted, pressed; a selected cell shows highlighted) over real time,
// so cells also answer while the game is paused.
#include "framework/audio/SoundPlayer.h"
#include "framework/events/Message.h"
#include "framework/ui/core/UserInterfaceBehaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {
class Graphic;
}

namespace Ordvane {

class Slot : public UserInterfaceBehaviour,
             public Platform::IPointerEnterHandler,
             public Platform::IPointerExitHandler,
             public Platform::IPointerDownHandler,
             public Platform::IPointerUpHandler,
             public Platform::IBeginDragHandler,
             public Platform::IDragHandler,
             public Platform::IEndDragHandler {
    HH_COMPONENT(Slot)
public:
    enum class State { Normal = 0, Highlighted = 1, Pressed = 2 };
    struct Transition {
        HH_RECORD_TYPE(Transition);
        Platform::Color NormalColor{0.5f, 0.5f, 0.5f, 1.f};
        Platform::Color HighlightedColor{0.5f, 0.5f, 0.5f, 1.f};
        Platform::Color PressedColor{0.5f, 0.5f, 0.5f, 1.f};
        float FadeDuration = 0.1f; // seconds, 0.01..1
    };

    Message<Slot*> Refresh;
    Message<Slot*, Platform::PointerEventData*> PointerDown, PointerUp;
    Message<Platform::PointerEventData*, Slot*> BeginDrag, Drag, EndDrag;
    Message<State> StateChanged;

    virtual void Select();
    virtual void Deselect();
    void RefreshState(State state);
    State CurrentState() const { return m_State; }
    bool Selected() const { return m_Selected; }

    void OnPointerEnter(Platform::PointerEventData& e) override;
    void OnPointerExit(Platform::PointerEventData& e) override;
    void OnPointerDown(Platform::PointerEventData& e) override;
    void OnPointerUp(Platform::PointerEventData& e) override;
    void OnBeginDrag(Platform::PointerEventData& e) override { BeginDrag.Send(&e, this); }
    void OnDrag(Platform::PointerEventData& e) override { Drag.Send(&e, this); }
    void OnEndDrag(Platform::PointerEventData& e) override { EndDrag.Send(&e, this); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Platform::Ref<Platform::Graphic> _Graphic; // the graphic whose colour shows the state
    Transition m_Transition;
    SoundPlayer m_PointerDownAudio;
    State m_State = State::Normal;
    bool m_Pressed = false, m_Selected = false, m_PointerHovering = false;
};

} // namespace Ordvane
