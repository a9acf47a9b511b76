/*
 * Checks the splitting of triangles whose texture coordinates run past one tile, for drawing a
 * repeated texture piece by piece. One quad spanning three tiles is cut, and the result is checked
 * for total area, for coordinates and for triangles that cross a tile edge.
 */
#include "engine/render/repeat_tiling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vertex;

// Sums half the absolute cross product of each triangle's edges, so winding doesn't matter. A lost
// or doubled piece changes the sum.
float area(const std::vector<Vertex>& v, const std::vector<int>& idx) {
    float a = 0.f;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        engine::Vec2 p = v[idx[t]].position, q = v[idx[t + 1]].position, r = v[idx[t + 2]].position;
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

TEST(RepeatTiling, CutsAtTileEdgesAndFoldsCoordinatesBack) {
    // A 300 x 100 quad showing the texture three times across, from u = -1 to 2.
    const Vertex quad[4] = {{{0, 0}, {1, 1, 1, 1}, {-1, 1}},
                            {{300, 0}, {1, 1, 1, 1}, {2, 1}},
                            {{300, 100}, {1, 1, 1, 1}, {2, 0}},
                            {{0, 100}, {1, 1, 1, 1}, {-1, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(engine::needsRepeatTiling(quad, 4));
    std::vector<Vertex> v;
    std::vector<int> i;
    engine::tileForRepeat(quad, 4, idx, 6, v, i);
    EXPECT_NEAR(area(v, i), 300.f * 100.f, 1e-2f);
    for (const Vertex& p : v) {
        EXPECT_FALSE(engine::needsRepeatTiling(&p, 1));
        // Every 100 px is one whole tile: u folds back to x mod 100.
        float expectU = std::fmod(p.position.x, 100.f) / 100.f;
        // At x = 100 the remainder is 0, but a vertex of the tile on the left has u = 1 there;
        // both are right.
        if (p.uv.x == 1.f && expectU == 0.f) expectU = 1.f;  // the right edge of a tile
        EXPECT_NEAR(p.uv.x, expectU, 1e-4f) << "x " << p.position.x;
        EXPECT_NEAR(p.uv.y, 1.f - p.position.y / 100.f, 1e-4f);
    }
    // Each triangle lies within one tile.
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        float xs[3] = {v[i[t]].position.x, v[i[t + 1]].position.x, v[i[t + 2]].position.x};
        float lo = std::min({xs[0], xs[1], xs[2]}), hi = std::max({xs[0], xs[1], xs[2]});
        // The small shifts pull both ends inward: a triangle from 100 to 200 gives floor(1.0001)
        // and floor(1.9999), both tile 1.
        EXPECT_EQ(std::floor(lo / 100.f + 1e-4f), std::floor(hi / 100.f - 1e-4f));
    }
}

TEST(RepeatTiling, CoordinatesInsideOneTileNeedNoCut) {
    // Coordinates of exactly 0 and 1 still count as inside the tile.
    const Vertex tri[3] = {{{0, 0}, {}, {0, 0}}, {{1, 0}, {}, {1, 0}}, {{0, 1}, {}, {0, 1}}};
    EXPECT_FALSE(engine::needsRepeatTiling(tri, 3));
}

}  // namespace
