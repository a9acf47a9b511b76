/*
 * Keeps a graphic's own colour apart from its fading tint and multiplies the two, with the
 * canvas-group alpha, whenever vertices are coloured. The fade has no per-frame step: tint() works
 * it out from unscaled time.
 */
#include "engine/ui/graphic.h"

#include "engine/core/app.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Graphic::Graphic() { family_ = kGraphicFamily; }

void Graphic::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    onColorChanged();
}

void Graphic::crossFadeColor(Color target, float duration) {
    // Read before the fade fields change, so a new fade starts from the tint now showing.
    Color now = tint();
    double t = app().time().unscaledTime;
    tintFrom_ = now;
    tintTo_ = target;
    tintStart_ = t;
    tintDuration_ = duration;
}

Color Graphic::tint() const {
    if (tintDuration_ <= 0.f) return tintTo_;
    float k = static_cast<float>((app().time().unscaledTime - tintStart_) / tintDuration_);
    return math::lerp(tintFrom_, tintTo_, k);
}

void Graphic::onCreate() { rectTransformOf(object()); }

RectTransform& Graphic::rectTransform() const { return rectTransformOf(object()); }

Color Graphic::vertexColor(const UiDrawContext& ctx) const {
    Color c = color_ * tint();
    c.a *= ctx.alpha;
    return c;
}

}  // namespace engine
