#pragma once
// Pointer events of any interface object as subscribable events, so scene wiring can bind an
// effect's operations to a hover or a press without a component of its own.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

class EventTrigger : public Component {
public:
    Event<PointerEvent&> pointerEnter;
    Event<PointerEvent&> pointerExit;
    Event<PointerEvent&> pointerDown;
    Event<PointerEvent&> pointerUp;

    bool handlesPointerEvents() const override { return true; }
    void onPointerEnter(PointerEvent& e) override { pointerEnter.raise(e); }
    void onPointerExit(PointerEvent& e) override { pointerExit.raise(e); }
    void onPointerDown(PointerEvent& e) override { pointerDown.raise(e); }
    void onPointerUp(PointerEvent& e) override { pointerUp.raise(e); }
};

}  // namespace engine
