#pragma once
// Pointer events for the interface and the world. Each frame, before the components' updates,
// the pointer is cast against the canvases (higher sortingOrder first; inside a canvas, later
// siblings first; canvas groups that let clicks through are skipped) and, when no interface
// element is hit, against the world through the world raycaster (objects with 2D colliders).
//
// Enter and exit go to every object between the old and the new object under the pointer and
// their closest common parent. Down, up, click, drag and scroll go to the first object from the
// hit one upwards that has a component taking pointer events (Component::handlesPointerEvents),
// and there to each such component. A press selects the pressed selectable (or clears the
// selection). A drag begins once the pointer has moved dragThreshold pixels from the press, and
// goes to the first object from the pressed one upwards with a component taking drag events
// (Component::handlesDragEvents); without one there is no drag. When that object is not the
// pressed one, the pressed one gets its up as the drag begins and no click.
// Only the primary button makes presses, clicks and drags.
#include <functional>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/pointer_event.h"

namespace engine {

class EventSystem : public Service {
public:
    float dragThreshold = 5.f;     // pixels
    float doubleClickTime = 0.3f;  // real seconds between clicks that count up clickCount

    int order() const override { return -50; }  // after the interface layout
    void beforeUpdate(App& app) override;

    Object* currentSelected() const { return selected_.get(); }
    void setSelected(Object* o);
    bool isPointerOverUI() const { return overUI_; }
    // The object under the pointer at the last update (interface or world), or null.
    Object* pointerEnterObject() const { return hovered_.empty() ? nullptr : hovered_.front().get(); }
    bool isDragging() const { return dragging_; }

    // How the world is hit when the interface is not: screen point to the object under it
    // (the physics module sets it to its topmost collider under the camera's world point).
    void setWorldRaycaster(std::function<Object*(Vec2 screen)> raycaster) { worldRaycaster_ = std::move(raycaster); }

private:
    using Hook = void (Component::*)(PointerEvent&);
    static Object* handlerOf(Object* o);
    static Object* dragHandlerOf(Object* o);
    static void send(Object* target, Hook hook, PointerEvent& e);
    PointerEvent makeEvent(Vec2 pos) const;
    void updateHover(Object* hit, Vec2 pos);

    Ref<Object> selected_;
    std::vector<Ref<Object>> hovered_;  // the object under the pointer, then its parents
    Ref<Object> pressed_;               // the handler that took the down
    Ref<Object> dragTarget_;            // the handler a drag of this press goes to
    bool pressHandedOver_ = false;      // a drag above the pressed object ended its press
    bool pressing_ = false;
    bool dragging_ = false;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
    int clickCount_ = 0;
    double lastClickTime_ = -1.0;
    Ref<Object> lastClicked_;
    bool overUI_ = false;
    std::function<Object*(Vec2)> worldRaycaster_;
};

}  // namespace engine
