/*
 * Builds tweens for interface components by giving property() the component, the end value, the
 * duration and a getter and setter pair. The lambdas capture nothing and work on the component
 * passed to them, and the overloads of color and fade are picked by component type.
 */
#include "engine/tween/ui_properties.h"

namespace engine::tween {

Tween anchorPos(RectTransform& rect, Vec2 to, float duration) {
    return property(
        rect, to, duration, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vec2 v) { r.setAnchoredPosition(v); });
}

Tween anchorPosX(RectTransform& rect, float x, float duration) {
    return property(
        rect, x, duration, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float v) {
            // The other axis is read afresh at each write, so an X and a Y tween can run together
            // on one rectangle. A running anchorPos writes both axes and would compete with
            // either.
            r.setAnchoredPosition({v, r.anchoredPosition().y});
        });
}

Tween anchorPosY(RectTransform& rect, float y, float duration) {
    return property(
        rect, y, duration, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float v) {
            r.setAnchoredPosition({r.anchoredPosition().x, v});
        });
}

Tween color(Graphic& g, Color to, float duration) {
    return property(
        g, to, duration, [](Graphic& x) { return x.color(); }, [](Graphic& x, Color c) { x.setColor(c); });
}

Tween fade(Graphic& g, float alpha, float duration) {
    return property(
        g, alpha, duration, [](Graphic& x) { return x.alpha(); }, [](Graphic& x, float a) { x.setAlpha(a); });
}

Tween color(WorldLabel& label, Color to, float duration) {
    return property(
        label, to, duration, [](WorldLabel& x) { return x.color(); }, [](WorldLabel& x, Color c) { x.setColor(c); });
}

Tween fade(WorldLabel& label, float alpha, float duration) {
    return property(
        label, alpha, duration, [](WorldLabel& x) { return x.alpha(); }, [](WorldLabel& x, float a) { x.setAlpha(a); });
}

// Writes the group's plain alpha field, which CanvasGroup::alphaOf multiplies in when asked, so
// one tween fades the whole subtree.
Tween fade(CanvasGroup& group, float alpha, float duration) {
    return property(
        group, alpha, duration, [](CanvasGroup& x) { return x.alpha; }, [](CanvasGroup& x, float a) { x.alpha = a; });
}

// The value goes into the field as given; no range is enforced here.
Tween fillAmount(Image& image, float to, float duration) {
    return property(
        image, to, duration, [](Image& x) { return x.fillAmount; }, [](Image& x, float f) { x.fillAmount = f; });
}

}  // namespace engine::tween
