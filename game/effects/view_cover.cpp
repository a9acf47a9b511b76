/*
 * Recomputes the object's scale from sprite size and camera view at start and in every late
 * update, so a change of window shape or zoom is followed.
 */
#include "game/effects/view_cover.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

float ViewCover::CoverScale(float spriteWidth, float spriteHeight, float viewWidth, float viewHeight) {
    if (spriteWidth <= 0.f || spriteHeight <= 0.f) return 1.f;
    // The larger ratio fills both directions: a 16 by 9 sprite in a 12 by 9 view gets max(0.75, 1)
    // = 1 and overhangs sideways.
    return std::max(viewWidth / spriteWidth, viewHeight / spriteHeight);
}

void ViewCover::cover() {
    const auto* sprite = object().getComponent<engine::SpriteRenderer>();
    engine::Transform* parent = transform().parent();
    const engine::Camera* camera = parent ? parent->object().getComponent<engine::Camera>() : nullptr;
    if (!camera) camera = engine::Camera::main();
    if (!sprite || !sprite->sprite || !camera) return;
    const engine::Rect r = sprite->sprite->rect();
    const float ppu = sprite->sprite->pixelsPerUnit() > 0.f ? sprite->sprite->pixelsPerUnit() : 100.f;
    // orthographicSize is half the view's height.
    const float viewHeight = 2.f * camera->orthographicSize;
    const float s = CoverScale(r.width / ppu, r.height / ppu, viewHeight * camera->aspect(), viewHeight);
    transform().setLocalScale({s, s, 1.f});
}
