#include "engine/render/draw_batch.h"

#include <gtest/gtest.h>

#include "recording_device.h"

namespace {

using namespace engine;

// A quad over [x0, x1] x [0, 10] whose red channel names it.
void quad(DrawBatch& b, TextureId tex, float x0, float x1, int id) {
    Color c{id / 100.f, 0, 0, 1};
    const Vertex q[4] = {{{x0, 0}, c, {0, 1}}, {{x1, 0}, c, {1, 1}}, {{x1, 10}, c, {1, 0}}, {{x0, 10}, c, {0, 0}}};
    b.addQuad(tex, q);
}

// Per call: its texture and the ids of its quads, in drawing order.
std::vector<std::pair<TextureId, std::vector<int>>> calls(const test::RecordingDevice& d) {
    std::vector<std::pair<TextureId, std::vector<int>>> out;
    for (auto& c : d.calls) {
        std::vector<int> ids;
        for (std::size_t i = 0; i < c.vertices.size(); i += 4)
            ids.push_back(static_cast<int>(std::lround(c.vertices[i].color.r * 100.f)));
        out.push_back({c.texture, ids});
    }
    return out;
}

using Calls = std::vector<std::pair<TextureId, std::vector<int>>>;

TEST(DrawBatch, SeparateQuadsJoinTheCallOfTheirTexture) {
    test::RecordingDevice dev;
    DrawBatch b;
    b.begin(dev);
    quad(b, 1, 0, 10, 1);
    quad(b, 2, 20, 30, 2);
    quad(b, 1, 40, 50, 3);
    quad(b, 2, 60, 70, 4);
    b.end();
    EXPECT_EQ(calls(dev), (Calls{{1, {1, 3}}, {2, {2, 4}}}));
    EXPECT_EQ(b.drawCalls(), 2);
}

TEST(DrawBatch, OverlapKeepsTheOrder) {
    test::RecordingDevice dev;
    DrawBatch b;
    b.begin(dev);
    quad(b, 1, 0, 10, 1);
    quad(b, 2, 5, 15, 2);
    quad(b, 1, 12, 20, 3);  // over quad 2: must come after it
    quad(b, 1, 30, 40, 4);  // joins 3's call, which is already after 2
    quad(b, 2, 15, 25, 5);  // over quad 3 only
    b.end();
    EXPECT_EQ(calls(dev), (Calls{{1, {1}}, {2, {2}}, {1, {3, 4}}, {2, {5}}}));
}

TEST(DrawBatch, FlushIsABarrierAndBuffersAreReused) {
    test::RecordingDevice dev;
    DrawBatch b;
    for (int frame = 0; frame < 2; ++frame) {
        dev.calls.clear();
        b.begin(dev);
        quad(b, 1, 0, 10, 1);
        b.flush();
        quad(b, 2, 20, 30, 2);
        quad(b, 1, 40, 50, 3);
        b.end();
        EXPECT_EQ(calls(dev), (Calls{{1, {1}}, {2, {2}}, {1, {3}}})) << "frame " << frame;
        EXPECT_EQ(b.drawCalls(), 3);
    }
}

}  // namespace
