#pragma once
// Tweens of sprite renderers, bound to the renderer.
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace engine::tween {

Tween color(SpriteRenderer& sprite, Color to, float duration);
Tween fade(SpriteRenderer& sprite, float alpha, float duration);

}  // namespace engine::tween
