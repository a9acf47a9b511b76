/*
 * Builds sprite colour tweens by giving property() a getter and a setter.
 */
#include "engine/tween/render_properties.h"

namespace engine::tween {

// Writes the whole Color, alpha included, so it competes with a fade() on the same sprite.
Tween color(SpriteRenderer& sprite, Color to, float duration) {
    return property(
        sprite, to, duration, [](SpriteRenderer& s) { return s.color; },
        [](SpriteRenderer& s, Color c) { s.color = c; });
}

Tween fade(SpriteRenderer& sprite, float alpha, float duration) {
    return property(
        sprite, alpha, duration, [](SpriteRenderer& s) { return s.color.a; },
        [](SpriteRenderer& s, float a) { s.color.a = a; });
}

}  // namespace engine::tween
