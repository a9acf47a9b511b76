#pragma once
// A square picture painted at run time: a blend between two colours from one edge to the other
// with a soft round glow in the middle, shown on an interface image (the menu's background).
#include <memory>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

class MenuSoftBackground : public engine::Component {
public:
    static constexpr int kMinResolution = 64;
    static constexpr int kMaxResolution = 512;

    engine::Ref<engine::Image> target;                            // the image on this object when unset
    engine::Color topColor = engine::Color::rgb8(40, 78, 63);     // texture row 0 (drawn at the bottom)
    engine::Color bottomColor = engine::Color::rgb8(22, 46, 40);  // the last row
    engine::Color centerGlow = engine::Color::rgb8(70, 120, 90);
    float centerStrength = 0.35f;  // 0..1
    int resolution = 256;          // side in pixels, held to 64..512

    // Repaints every pixel; a new texture and picture only when the size changed.
    void Generate();

    const std::shared_ptr<engine::Texture2D>& texture() const { return tex_; }
    const engine::SpritePtr& picture() const { return spr_; }

    void onEnable() override { Generate(); }

private:
    std::shared_ptr<engine::Texture2D> tex_;
    engine::SpritePtr spr_;
};
