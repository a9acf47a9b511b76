/*
 * Computes one uniform scale from the sprite's size and the parent camera's view, again after each
 * frame's updates, so a change of window shape is followed.
 */
#include "game/hub/sky_cover.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

float SkyCover::CoverScale(float spriteWidth, float spriteHeight, float viewWidth, float viewHeight) {
    if (spriteWidth <= 0.f || spriteHeight <= 0.f) return 1.f;
    // The larger ratio wins: a 16 x 9 sprite in a 20 x 9 view gets 1.25, filling the width and
    // cropping the height.
    return std::max(viewWidth / spriteWidth, viewHeight / spriteHeight);
}

void SkyCover::cover() {
    const auto* sky = object().getComponent<engine::SpriteRenderer>();
    engine::Transform* parent = transform().parent();
    const auto* camera = parent ? parent->object().getComponent<engine::Camera>() : nullptr;
    if (!sky || !sky->sprite || !camera) return;
    const engine::Rect r = sky->sprite->rect();
    const float ppu = sky->sprite->pixelsPerUnit() > 0.f ? sky->sprite->pixelsPerUnit() : 100.f;
    // orthographicSize is half the view's height.
    const float viewHeight = 2.f * camera->orthographicSize;
    const float s = CoverScale(r.width / ppu, r.height / ppu, viewHeight * camera->aspect(), viewHeight);
    transform().setLocalScale({s, s, 1.f});
}
