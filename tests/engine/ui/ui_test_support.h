/*
 * Lets a test set up a small interface with one call per element and then check the exact
 * triangles sent to the device. The image builder goes through the rectangle builder, which can
 * hang its object under a canvas or any other object. The recorder keeps adding to its list across
 * draws, so a test that compares two draws clears the list between them.
 */
#pragma once
// Shared pieces of the interface tests: a canvas builder and a device that keeps what it drew.
#include <vector>

#include "engine/core/app.h"
#include "engine/render/null_render_device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

struct DrawnTriangle {
    engine::TextureId texture;
    engine::Vertex v[3];
};

class RecordingDevice : public engine::NullRenderDevice {
public:
    using NullRenderDevice::NullRenderDevice;
    void drawTriangles(engine::TextureId texture, const engine::Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override {
        NullRenderDevice::drawTriangles(texture, vertices, vertexCount, indices, indexCount);
        // Copies the vertices, so the record outlives the caller's buffers. Indices left over
        // after the last full group of three are ignored.
        for (int i = 0; i + 2 < indexCount; i += 3)
            triangles.push_back({texture, {vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]}});
    }
    // Sums half the cross product of two edges per triangle; the absolute value makes the winding
    // irrelevant. Corners (0,0), (4,0) and (0,3) give 6. Overlapping triangles are each counted in
    // full.
    double area() const {
        double a = 0;
        for (const auto& t : triangles) {
            const auto& p = t.v;
            a += std::abs((p[1].position.x - p[0].position.x) * (p[2].position.y - p[0].position.y) -
                          (p[2].position.x - p[0].position.x) * (p[1].position.y - p[0].position.y)) *
                 0.5;
        }
        return a;
    }
    std::vector<DrawnTriangle> triangles;
};

inline engine::Canvas& makeCanvas(engine::App& app, const char* name = "Canvas", int order = 0) {
    engine::Object& o = app.createObject(name);
    auto& c = o.addComponent<engine::Canvas>();
    c.sortingOrder = order;
    return c;
}

// A rectangle under `parent` with the given layout.
inline engine::RectTransform& makeRect(engine::App& app, engine::Object& parent, const char* name,
                                       engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                                       engine::Vec2 pos, engine::Vec2 size) {
    engine::Object& o = app.createObject(name, &parent);
    auto& r = o.addComponent<engine::RectTransform>();
    r.setAnchors(anchorMin, anchorMax);
    r.setPivot(pivot);
    r.setSizeDelta(size);
    r.setAnchoredPosition(pos);
    return r;
}

inline engine::Image& makeImage(engine::App& app, engine::Object& parent, const char* name, engine::Vec2 pos,
                                engine::Vec2 size) {
    auto& r = makeRect(app, parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    return r.object().addComponent<engine::Image>();
}

}  // namespace uitest
