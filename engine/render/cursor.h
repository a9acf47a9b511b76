#pragma once
// The game's view of the mouse cursor, on the running App.
#include <memory>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

class Cursor {
public:
    static void setVisible(bool visible);
    static bool visible();
    // Shows the sprite's picture as the cursor; the hot spot is in pixels from its top-left.
    // A null sprite goes back to the system's arrow. False (with a warning) when it cannot be made.
    static bool set(const SpritePtr& sprite, Vec2 hotspot);
    // The whole texture as the cursor.
    static bool set(const std::shared_ptr<Texture2D>& texture, Vec2 hotspot);
};

}  // namespace engine
