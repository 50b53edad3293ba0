#pragma once
// Pointer events of the canvas, per pointer: touches by finger id (0, 1, ...), the mouse as
// -1 (left), -2 (right), -3 (middle). A component receives an event by implementing its
// handler interface; the event goes to the nearest object at or above the hit element that has
// an enabled handler for it.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace Platform {

class GameObject;

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };
enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vector2 position{0.f};      // screen pixels, origin bottom-left
    Vector2 delta{0.f};         // since the previous event of this pointer
    Vector2 pressPosition{0.f}; // where the press began
    Ref<GameObject> pointerCurrentRaycast; // top-most element under the pointer now (on up: released over)
    Ref<GameObject> pointerPressRaycast;   // element hit when the press began
    Ref<GameObject> pointerPress;          // object that received the down event
    Ref<GameObject> pointerDrag;           // object receiving drag events
    Ref<GameObject> pointerEnter;          // object the pointer is over (enter/exit target)
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false; // set by a handler to mark the event consumed (informational)
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IDropHandler { virtual ~IDropHandler() = default; virtual void OnDrop(PointerEventData&) = 0; };

} // namespace Platform
