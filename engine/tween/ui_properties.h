#pragma once
// Tweens of interface elements, each bound to its component (it dies with it and
// tweens().kill(component) or kill(object) stops it).
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace engine::tween {

Tween anchorPos(RectTransform& rect, Vec2 to, float duration);
Tween anchorPosX(RectTransform& rect, float x, float duration);
Tween anchorPosY(RectTransform& rect, float y, float duration);

// Images, raw images and labels.
Tween color(Graphic& g, Color to, float duration);
Tween fade(Graphic& g, float alpha, float duration);
Tween color(WorldLabel& label, Color to, float duration);
Tween fade(WorldLabel& label, float alpha, float duration);
Tween fade(CanvasGroup& group, float alpha, float duration);
Tween fillAmount(Image& image, float to, float duration);

}  // namespace engine::tween
