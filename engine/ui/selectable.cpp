/*
 * Turns pointer and selection events into flags, derives a single state from them and fades the
 * target graphic to that state's colour. The event handlers and update end in applyTint, which
 * starts a fade only when the wanted colour differs from the last one asked for. Running it from
 * update picks up changes that no event reports, such as a canvas group or an edited colour.
 */
#include "engine/ui/selectable.h"

#include "engine/core/app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::isInteractable() const { return interactable && CanvasGroup::interactableOf(object()); }

// The first match wins: a press dragged off the control shows Selected or Normal, though
// pointerDown_ stays set.
Selectable::State Selectable::currentState() const {
    if (!isInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    if (hasSelection_) return State::Selected;
    return State::Normal;
}

void Selectable::select() { app().service<EventSystem>().setSelected(&object()); }

void Selectable::onCreate() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() { applyTint(true); }

void Selectable::onDisable() {
    pointerInside_ = pointerDown_ = false;
    if (Graphic* g = targetGraphic.get()) g->crossFadeColor(Color::white(), 0.f);
    // Forgets what is shown, so the next enable sets its tint even if the colour equals shown_.
    tintShown_ = false;
}

void Selectable::update(float) { applyTint(false); }

void Selectable::applyTint(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c;
    switch (currentState()) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Selected:
            c = colors.selectedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    // Alpha is scaled as well: 0.5 with a multiplier of 0.5 becomes 0.25.
    c = c * Color(colors.colorMultiplier, colors.colorMultiplier, colors.colorMultiplier, colors.colorMultiplier);
    // Colours may change without a state change (a price tint), so compare what is shown.
    if (tintShown_ && c == shown_) return;
    g->crossFadeColor(c, instant ? 0.f : colors.fadeDuration);
    shown_ = c;
    tintShown_ = true;
}

void Selectable::onPointerEnter(PointerEvent&) {
    pointerInside_ = true;
    applyTint(false);
}

void Selectable::onPointerExit(PointerEvent&) {
    pointerInside_ = false;
    applyTint(false);
}

void Selectable::onPointerDown(PointerEvent&) {
    if (isInteractable()) select();
    // Set even when not interactable, so a control that becomes interactable under a held pointer
    // shows Pressed.
    pointerDown_ = true;
    applyTint(false);
}

void Selectable::onPointerUp(PointerEvent&) {
    pointerDown_ = false;
    applyTint(false);
}

void Selectable::selected() {
    hasSelection_ = true;
    applyTint(false);
}

void Selectable::deselected() {
    hasSelection_ = false;
    applyTint(false);
}

void Button::onPointerClick(PointerEvent&) {
    if (isInteractable()) onClick.raise();
}

}  // namespace engine
