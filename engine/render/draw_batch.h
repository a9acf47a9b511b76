#pragma once
// Collects consecutive triangles that share a texture into one device call.
#include <vector>

#include "engine/render/render_device.h"

namespace engine {

// How the world maps onto the target this frame: the main camera's view.
struct WorldView {
    Vec2 center;                // world point at the middle of the target
    float pixelsPerUnit = 1.f;  // screen pixels per world unit
    int width = 0, height = 0;  // target size in pixels

    Vec2 toScreen(Vec2 world) const {
        return {(world.x - center.x) * pixelsPerUnit + width * 0.5f,
                (world.y - center.y) * pixelsPerUnit + height * 0.5f};
    }
    // The visible part of the world.
    Rect worldRect() const {
        float w = width / pixelsPerUnit, h = height / pixelsPerUnit;
        return {center.x - w * 0.5f, center.y - h * 0.5f, w, h};
    }
};

// Gathers triangles into as few device calls as the drawing order allows. Triangles that share a
// texture join one call; a later quad may also join an earlier call of its texture when nothing
// drawn in between overlaps it on screen, since moving it there changes no pixel. flush() is a
// barrier: nothing added after it is drawn before what came before it.
class DrawBatch {
public:
    // Starts a pass on `device`; buffers are kept between passes, so steady frames allocate nothing.
    void begin(RenderDevice& device);
    // Sends what is pending. Call it before drawing on the device directly or changing its clip.
    void flush();
    void end() { flush(); }

    void add(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void addQuad(TextureId texture, const Vertex quad[4]);

    RenderDevice& device() { return *device_; }
    // Device calls made since begin().
    int drawCalls() const { return calls_; }

private:
    struct Run {
        TextureId texture = 0;
        Rect bounds;  // screen box of everything in the run
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    // How many later runs a quad may be moved back past; bounds the cost per quad.
    static constexpr int kLookBack = 16;

    RenderDevice* device_ = nullptr;
    std::vector<Run> runs_;  // runs_[0, used_) are pending; the rest keep their capacity
    int used_ = 0;
    int calls_ = 0;
};

}  // namespace engine
