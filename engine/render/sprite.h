#pragma once
// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale. Sprites are
// shared, so only their name can change once they are made.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// Border widths in texture pixels for nine-slice drawing.
struct SpriteBorder {
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;
    bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
public:
    // `rect` is in texture pixels from the bottom-left corner and is clamped to the texture;
    // `pivot` is 0..1 over the rectangle ((0.5, 0.5) is its centre).
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.f, SpriteBorder border = {});

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return ppu_; }
    const SpriteBorder& border() const { return border_; }

    // Size in world units (rect size / pixels per unit).
    Vec2 size() const { return rect_.size() / ppu_; }
    // The drawn rectangle in the sprite's own space, world units, the pivot at the origin.
    Rect localBounds() const;
    // Device texture coordinates of a point t (0..1, t.y = 0 at the bottom) over the rectangle.
    Vec2 uvAt(Vec2 t) const;

private:
    Sprite() = default;
    std::string name_;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float ppu_ = 100.f;
    SpriteBorder border_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
