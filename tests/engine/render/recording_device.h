#pragma once
// A NullRenderDevice that keeps every draw call, for checking order and batching.
#include <vector>

#include "engine/render/null_render_device.h"

namespace test {

struct DrawCall {
    engine::TextureId texture;
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
};

class RecordingDevice : public engine::NullRenderDevice {
public:
    using NullRenderDevice::NullRenderDevice;
    void drawTriangles(engine::TextureId texture, const engine::Vertex* v, int nv, const int* idx, int ni) override {
        NullRenderDevice::drawTriangles(texture, v, nv, idx, ni);
        calls.push_back({texture, {v, v + nv}, {idx, idx + ni}});
    }
    std::vector<DrawCall> calls;
};

}  // namespace test
