#pragma once
// What a pointer event tells its receiver. Screen points are pixels, origin bottom-left, y up.
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Object;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEvent {
    Vec2 position;       // current screen point
    Vec2 delta;          // movement since the last event
    Vec2 pressPosition;  // where the button went down
    PointerButton button = PointerButton::Left;
    int clickCount = 0;
    bool dragging = false;
    Ref<Object> pointerPress;  // object that received the down
    Ref<Object> pointerEnter;  // object under the pointer
    bool used = false;
};

}  // namespace engine
