/*
 * Turns the mouse state of each frame into pointer events for objects under the cursor.
 * beforeUpdate finds the hit object, updates hover, then handles press, drag, release and scroll
 * in that order. The press, its drag target and the hover chain are kept as handles between
 * frames, because handlers may destroy those objects meanwhile. makeEvent copies this state into
 * each event, so fields must be updated before it is called.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"

namespace engine {

namespace {
Object* parentOf(Object* o) {
    Transform* p = o->transform().parent();
    return p ? &p->object() : nullptr;
}

bool takesPointer(const Object& o) {
    // A disabled handler doesn't count, so the pointer passes on to the nearest parent that has an
    // active one.
    for (const auto& c : o.components())
        if (c->handlesPointerEvents() && c->isActiveAndEnabled()) return true;
    return false;
}

bool takesDrag(const Object& o) {
    for (const auto& c : o.components())
        if (c->handlesDragEvents() && c->isActiveAndEnabled()) return true;
    return false;
}
}  // namespace

Object* EventSystem::handlerOf(Object* o) {
    for (; o; o = parentOf(o))
        if (!o->destroyed() && takesPointer(*o)) return o;
    return nullptr;
}

Object* EventSystem::dragHandlerOf(Object* o) {
    // Searched apart from handlerOf, since one hit may have two takers: a button gets the press
    // while a list above it gets the drag.
    for (; o; o = parentOf(o))
        if (!o->destroyed() && takesDrag(*o)) return o;
    return nullptr;
}

void EventSystem::send(Object* target, Hook hook, PointerEvent& e) {
    if (!target || target->destroyed()) return;
    // Picks which components receive the call. A new drag hook has to be added to this test, or it
    // would go to pointer handlers instead.
    const bool drag = hook == &Component::onBeginDrag || hook == &Component::onDrag || hook == &Component::onEndDrag;
    // Handlers may add or remove components; go by handles over a snapshot.
    std::vector<Ref<Component>> comps;
    for (const auto& c : target->components())
        if (drag ? c->handlesDragEvents() : c->handlesPointerEvents()) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) (c->*hook)(e);
}

PointerEvent EventSystem::makeEvent(Vec2 pos) const {
    PointerEvent e;
    e.position = pos;
    e.delta = pos - lastPosition_;
    e.pressPosition = pressPosition_;
    e.button = PointerButton::Left;
    e.clickCount = clickCount_;
    e.dragging = dragging_;
    e.pointerPress = pressed_;
    e.pointerEnter = hovered_.empty() ? Ref<Object>() : hovered_.front();
    return e;
}

void EventSystem::setSelected(Object* o) {
    Object* old = selected_.get();
    if (old == o) return;
    // Stored before the callbacks, so a handler that asks for or changes the selection works from
    // the new one.
    selected_ = o;
    if (old)
        for (Selectable* s : old->getComponents<Selectable>()) s->deselected();
    if (o)
        for (Selectable* s : o->getComponents<Selectable>()) s->selected();
}

void EventSystem::updateHover(Object* hit, Vec2 pos) {
    std::vector<Ref<Object>> chain;
    // The chain runs from the hit object to its root and is empty when nothing is hit. Moving from
    // child A to child B of the same parent sends exit to A and enter to B, while the parent,
    // present in both chains, gets neither.
    for (Object* o = hit; o; o = parentOf(o)) chain.emplace_back(o);
    auto contains = [](const std::vector<Ref<Object>>& v, const Ref<Object>& r) {
        return std::find(v.begin(), v.end(), r) != v.end();
    };
    std::vector<Ref<Object>> old;
    old.swap(hovered_);
    hovered_ = chain;
    PointerEvent e = makeEvent(pos);
    for (const Ref<Object>& r : old)
        if (!contains(chain, r)) send(r.get(), &Component::onPointerExit, e);
    for (const Ref<Object>& r : chain)
        if (!contains(old, r)) send(r.get(), &Component::onPointerEnter, e);
}

void EventSystem::beforeUpdate(App& app) {
    Input& in = app.input();
    Vec2 pos = in.mousePosition();
    Object* hit = nullptr;
    overUI_ = false;
    if (in.mousePresent()) {
        if (auto* ui = app.findService<UiService>()) {
            if (Graphic* g = ui->raycast(pos)) hit = &g->object();
        }
        // Set before the world raycaster is tried, so a hit in the world doesn't count as being
        // over the interface.
        overUI_ = hit != nullptr;
        if (!hit && worldRaycaster_) hit = worldRaycaster_(pos);
    }
    updateHover(hit, pos);

    if (in.getMouseButtonDown(0)) {
        pressing_ = true;
        dragging_ = false;
        pressPosition_ = pos;
        Object* target = handlerOf(hit);
        // Pressing elsewhere than the selected object drops the selection; a selectable that
        // takes the press selects itself.
        if (Object* sel = selected_.get(); sel && sel != target) setSelected(nullptr);
        double now = app.time().unscaledTime;
        // lastClickTime_ is taken at release, so the limit runs from the last click's release to
        // this press. Quick clicks on one object count 1, 2, 3; another object or a late press
        // starts again at 1.
        clickCount_ =
            (target && lastClicked_.get() == target && now - lastClickTime_ <= doubleClickTime) ? clickCount_ + 1 : 1;
        // May be null when nothing takes the press. The press is still tracked, because a parent
        // may take the drag.
        pressed_ = target;
        dragTarget_ = dragHandlerOf(hit);
        pressHandedOver_ = false;
        PointerEvent e = makeEvent(pos);
        send(target, &Component::onPointerDown, e);
    }
    if (pressing_ && in.getMouseButton(0)) {
        Object* drag = dragTarget_.get();
        // Small movements below the threshold leave the press a plain click. When the pressed
        // object is also the drag target the press isn't handed over, so releasing over it still
        // clicks.
        if (drag && !dragging_ && Vec2::distance(pos, pressPosition_) >= dragThreshold) {
            dragging_ = true;
            // A drag taken by an object above the pressed one ends the press there: its up
            // comes now and no click follows, so dragging across a button never presses it.
            if (Object* pressed = pressed_.get(); pressed && pressed != drag) {
                PointerEvent up = makeEvent(pos);
                send(pressed, &Component::onPointerUp, up);
                pressHandedOver_ = true;
            }
            PointerEvent e = makeEvent(pos);
            send(drag, &Component::onBeginDrag, e);
        }
        // The frame that begins a drag also sends its first onDrag if the pointer moved; a still
        // pointer sends none.
        if (drag && dragging_ && !(pos == lastPosition_)) {
            PointerEvent e = makeEvent(pos);
            send(drag, &Component::onDrag, e);
        }
    }
    if (pressing_ && in.getMouseButtonUp(0)) {
        Object* target = pressed_.get();
        if (!pressHandedOver_) {
            PointerEvent e = makeEvent(pos);
            send(target, &Component::onPointerUp, e);
            // Up goes to the pressed object wherever the pointer is, but a click needs the release
            // to resolve to that same object.
            if (target && handlerOf(hit) == target) {
                lastClicked_ = target;
                lastClickTime_ = app.time().unscaledTime;
                PointerEvent c = makeEvent(pos);
                send(target, &Component::onPointerClick, c);
            }
        }
        if (dragging_) {
            PointerEvent d = makeEvent(pos);
            send(dragTarget_.get(), &Component::onEndDrag, d);
        }
        // Cleared only after the events above, so that up, click and end-drag still report the
        // press and the drag.
        pressing_ = dragging_ = pressHandedOver_ = false;
        pressed_.reset();
        dragTarget_.reset();
    }
    Vec2 scroll = in.mouseScrollDelta();
    if (!(scroll == Vec2{}) && hit) {
        PointerEvent e = makeEvent(pos);
        // Scroll events carry the wheel movement in delta instead of the pointer's. They go to the
        // object under the pointer, even while another is pressed.
        e.delta = scroll;
        send(handlerOf(hit), &Component::onScroll, e);
    }
    // Updated last because makeEvent and the drag test compare with the previous frame's position.
    lastPosition_ = pos;
}

}  // namespace engine
