#pragma once
#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws a sprite at its object's transform, tinted by `color`; flips mirror it about its pivot.
class SpriteRenderer : public Renderer {
public:
    SpritePtr sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // The world-space box around the sprite as drawn; empty at the object's position without one.
    Rect bounds() const;

    void draw(DrawBatch& batch, const WorldView& view) override;
};

}  // namespace engine
