/*
 * Turns pointer events into label colours through paint(), remembering only whether the pointer is
 * over the button.
 */
#include "game/story/button_style.h"

#include "engine/ui/label.h"

void ButtonStyle::start() {
    if (!buttonText) buttonText = object().getComponentInChildren<engine::Label>(true);
    paint(normalColor);
}

void ButtonStyle::onPointerEnter(engine::PointerEvent&) {
    pointerOver_ = true;
    paint(hoverColor);
}

void ButtonStyle::onPointerExit(engine::PointerEvent&) {
    pointerOver_ = false;
    paint(normalColor);
}

void ButtonStyle::onPointerDown(engine::PointerEvent&) { paint(pressedColor); }

// A release after the pointer has left must end in the normal colour, not the hover one.
void ButtonStyle::onPointerUp(engine::PointerEvent&) { paint(pointerOver_ ? hoverColor : normalColor); }

void ButtonStyle::paint(engine::Color c) {
    if (engine::Label* l = buttonText.get()) l->setColor(c);
}
