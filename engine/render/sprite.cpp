/*
 * Builds sprites from a checked texture rectangle and works out their bounds and device texture
 * coordinates; create() refuses a null texture, so uvAt() reads texture_ without testing it.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
    if (!texture) {
        logWarning("Sprite::create without a texture");
        return nullptr;
    }
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    Rect r;
    r.x = std::clamp(rect.x, 0.f, tw);
    r.y = std::clamp(rect.y, 0.f, th);
    // The far edge is clamped no lower than r.x, so the width is never negative: -10 to 40 becomes
    // 0 to 40, and a rectangle wholly outside ends with no area.
    r.width = std::clamp(rect.xMax(), r.x, tw) - r.x;
    r.height = std::clamp(rect.yMax(), r.y, th) - r.y;
    if (!(r == rect)) {
        logWarning("Sprite::create: rectangle (", rect.x, ", ", rect.y, ", ", rect.width, ", ", rect.height,
                   ") is outside the ", texture->width(), "x", texture->height(), " texture; clamped");
    }
    // The negated test also catches NaN, which fails every > comparison; size() divides by this
    // value.
    if (!(pixelsPerUnit > 0.f) || !std::isfinite(pixelsPerUnit)) {
        logWarning("Sprite::create: pixels per unit ", pixelsPerUnit, " is not positive; 100 used");
        pixelsPerUnit = 100.f;
    }
    auto s = std::shared_ptr<Sprite>(new Sprite());
    s->texture_ = std::move(texture);
    s->rect_ = r;
    s->pivot_ = pivot;
    s->ppu_ = pixelsPerUnit;
    s->border_ = border;
    return s;
}

Rect Sprite::localBounds() const {
    Vec2 sz = size();
    return {-pivot_.x * sz.x, -pivot_.y * sz.y, sz.x, sz.y};
}

// For a texture 100 high and a rectangle over its lower 50 rows, t.y 0 gives v 1 and t.y 1 gives v
// 0.5.
Vec2 Sprite::uvAt(Vec2 t) const {
    const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    float px = rect_.x + t.x * rect_.width;
    float py = rect_.y + t.y * rect_.height;
    // The device's rows run from the top.
    return {px / tw, 1.f - py / th};
}

}  // namespace engine
