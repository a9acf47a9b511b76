/*
 * Maps a pointer position or a given number to a value in range and moves the fill and handle
 * anchors to match. Changes to value_ go through set, which clamps, stores, updates the anchors
 * and then notifies.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::clampValue(float v) const {
    // The bounds may be reversed: with min_ 10 and max_ 0 the clamp uses 0 to 10, while
    // normalizedValue runs from 10 down, so 8 gives 0.2.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = math::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    // NaN and infinities are dropped, leaving value and anchors as they were.
    if (!std::isfinite(v)) return;
    v = clampValue(v);
    bool changed = v != value_;
    value_ = v;
    updateVisuals();
    // Raised last, so a listener reads the new value.
    if (changed && notify) onValueChanged.raise(v);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::setMinValue(float v) {
    min_ = v;
    set(value_, true);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

float Slider::normalizedValue() const { return min_ == max_ ? 0.f : math::inverseLerp(min_, max_, value_); }

void Slider::setNormalizedValue(float t) { setValue(math::lerp(min_, max_, t)); }

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) f->setAnchors({0.f, f->anchorMin().y}, {t, f->anchorMax().y});
    if (RectTransform* h = handleRect.get()) h->setAnchors({t, h->anchorMin().y}, {t, h->anchorMax().y});
}

void Slider::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

void Slider::setFromPointer(Vec2 screen) {
    // The handle moves within its parent's rectangle (the slide area); else the fill's, else ours.
    const RectTransform* area = nullptr;
    for (RectTransform* r : {handleRect.get(), fillRect.get()})
        if (r && r->transform().parent())
            if ((area = r->transform().parent()->object().getComponent<RectTransform>())) break;
    if (!area) area = object().getComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!area->screenPointToLocalPoint(screen, local)) return;
    Rect r = area->rect();
    if (r.width <= 0.f) return;
    // r.x is the left edge in local units: x -50, width 100 and a pointer at 25 give 0.75.
    setNormalizedValue((local.x - r.x) / r.width);
}

void Slider::onPointerDown(PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

}  // namespace engine
