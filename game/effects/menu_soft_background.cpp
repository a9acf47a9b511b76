/*
 * Paints the background on the CPU into a square pixel buffer, uploads it to a texture and hands a
 * sprite of it to the image. It runs on every enable, reusing texture and sprite while the clamped
 * side length stays the same.
 */
#include "game/effects/menu_soft_background.h"

#include <algorithm>
#include <cmath>
#include <vector>

void MenuSoftBackground::Generate() {
    if (!target.get()) target = getComponent<engine::Image>();
    engine::Image* image = target.get();
    if (!image) return;

    // A side of 1 would divide by zero below and paint NaN.
    const int r = std::clamp(resolution, kMinResolution, kMaxResolution);
    bool madeTexture = false;
    if (!tex_ || tex_->width() != r) {
        tex_ = engine::Texture2D::create(r, r, engine::TextureFilter::Bilinear, engine::TextureWrap::Clamp);
        madeTexture = true;
    }
    std::vector<engine::Color> pixels(static_cast<std::size_t>(r) * r);
    const float last = static_cast<float>(r - 1);
    const float strength = centerStrength;
    for (int y = 0; y < r; ++y) {
        const float v = y / last;
        const engine::Color row{
            topColor.r + (bottomColor.r - topColor.r) * v, topColor.g + (bottomColor.g - topColor.g) * v,
            topColor.b + (bottomColor.b - topColor.b) * v, topColor.a + (bottomColor.a - topColor.a) * v};
        for (int x = 0; x < r; ++x) {
            const float u = x / last;
            // Distance from the centre in texture fractions: 0 in the middle, 0.5 at an edge's
            // midpoint, about 0.707 in a corner.
            const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
            // With strength 0.35 the glow's share is 0.35 in the centre, 0.3 * 0.35 = 0.105 at an
            // edge's midpoint and nearly 0 in the corners.
            const float g = std::clamp(std::clamp(1.f - 1.4f * d, 0.f, 1.f) * strength, 0.f, 1.f);
            pixels[static_cast<std::size_t>(y) * r + x] = {
                row.r + (centerGlow.r - row.r) * g, row.g + (centerGlow.g - row.g) * g,
                row.b + (centerGlow.b - row.b) * g, row.a + (centerGlow.a - row.a) * g};
        }
    }
    tex_->setPixels(pixels);
    tex_->apply();
    // A sprite belongs to the texture it was created from, so a new texture needs a new one.
    if (!spr_ || madeTexture)
        spr_ =
            engine::Sprite::create(tex_, {0.f, 0.f, static_cast<float>(r), static_cast<float>(r)}, {0.5f, 0.5f}, 100.f);
    image->sprite = spr_;
    image->type = engine::Image::Type::Sliced;
}
