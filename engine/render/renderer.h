#pragma once
// Base of everything drawn in the world: a sorting layer and an order within it. The world pass
// draws renderers by layer (in the list set by RenderService::setSortingLayers), then by order,
// then in creation order.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/render/draw_batch.h"

namespace engine {

class RenderService;

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Draws in world coordinates mapped through `view`; called once a frame in sorted order.
    virtual void draw(DrawBatch& batch, const WorldView& view) = 0;

protected:
    Renderer();
    // Subclasses that override these call them too.
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderService;
    std::uint64_t creation_;
    int slot_ = -1;  // place in the service's list while enabled
    // Resolved layer, kept while the name and the layer list stay the same.
    std::string resolvedName_;
    int resolvedLayer_ = 0;
    unsigned resolvedVersion_ = 0;
};

}  // namespace engine
