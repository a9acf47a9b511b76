/*
 * Cuts triangles along whole-number texture coordinates so that a device which only clamps can
 * still show a repeating texture. For each tile in a triangle's range, a fresh copy is clipped to
 * the tile's four sides, shifted into 0..1 and written out as a fan. The output vectors are
 * cleared before the input is read, so the input must not point into them.
 */
#include "engine/render/repeat_tiling.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    return {a.position + (b.position - a.position) * t,
            {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
             a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t},
            a.uv + (b.uv - a.uv) * t};
}

// Keeps the part of the polygon where uv[axis] * sign >= limit * sign.
void clip(std::vector<Vertex>& poly, std::vector<Vertex>& scratch, int axis, float limit, float sign) {
    scratch.clear();
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& a = poly[i];
        const Vertex& b = poly[(i + 1) % n];
        float da = ((axis == 0 ? a.uv.x : a.uv.y) - limit) * sign;
        float db = ((axis == 0 ? b.uv.x : b.uv.y) - limit) * sign;
        if (da >= 0.f) scratch.push_back(a);
        // The ends lie on different sides, so da - db is not zero. With u from 0.5 to 1.5, limit 1
        // and sign -1, da is 0.5 and db is -0.5, which puts the new corner halfway.
        if ((da >= 0.f) != (db >= 0.f)) scratch.push_back(lerp(a, b, da / (da - db)));
    }
    poly.swap(scratch);
}

}  // namespace

bool needsRepeatTiling(const Vertex* v, int n) {
    for (int i = 0; i < n; ++i)
        if (v[i].uv.x < 0.f || v[i].uv.x > 1.f || v[i].uv.y < 0.f || v[i].uv.y > 1.f) return true;
    return false;
}

void tileForRepeat(const Vertex* v, int vertexCount, const int* idx, int indexCount, std::vector<Vertex>& outV,
                   std::vector<int>& outI) {
    constexpr int kMaxTiles = 64;
    outV.clear();
    outI.clear();
    std::vector<Vertex> poly, scratch;
    for (int t = 0; t + 2 < indexCount; t += 3) {
        // One bad index drops the whole triangle and leaves the others alone.
        if (idx[t] < 0 || idx[t + 1] < 0 || idx[t + 2] < 0 || idx[t] >= vertexCount || idx[t + 1] >= vertexCount ||
            idx[t + 2] >= vertexCount)
            continue;
        const Vertex tri[3] = {v[idx[t]], v[idx[t + 1]], v[idx[t + 2]]};
        float u0 = std::min({tri[0].uv.x, tri[1].uv.x, tri[2].uv.x}),
              u1 = std::max({tri[0].uv.x, tri[1].uv.x, tri[2].uv.x});
        float v0 = std::min({tri[0].uv.y, tri[1].uv.y, tri[2].uv.y}),
              v1 = std::max({tri[0].uv.y, tri[1].uv.y, tri[2].uv.y});
        // With u from 0.25 to 2 the tiles are 0 and 1: the - 1 leaves out tile 2, which is touched
        // only at its edge. The max keeps one tile when u0 and u1 are the same whole number.
        int i0 = static_cast<int>(std::floor(u0)), i1 = std::max(i0, static_cast<int>(std::ceil(u1)) - 1);
        int j0 = static_cast<int>(std::floor(v0)), j1 = std::max(j0, static_cast<int>(std::ceil(v1)) - 1);
        if (i1 - i0 >= kMaxTiles || j1 - j0 >= kMaxTiles) {
            int base = static_cast<int>(outV.size());
            outV.insert(outV.end(), tri, tri + 3);
            outI.insert(outI.end(), {base, base + 1, base + 2});
            continue;
        }
        for (int i = i0; i <= i1; ++i) {
            for (int j = j0; j <= j1; ++j) {
                poly.assign(tri, tri + 3);
                clip(poly, scratch, 0, static_cast<float>(i), 1.f);
                clip(poly, scratch, 0, static_cast<float>(i + 1), -1.f);
                clip(poly, scratch, 1, static_cast<float>(j), 1.f);
                clip(poly, scratch, 1, static_cast<float>(j + 1), -1.f);
                if (poly.size() < 3) continue;
                int base = static_cast<int>(outV.size());
                for (Vertex p : poly) {
                    // In tile 1 a u of 1.25 becomes 0.25; the clamp removes rounding that would
                    // leave it just outside 0..1.
                    p.uv = {std::clamp(p.uv.x - static_cast<float>(i), 0.f, 1.f),
                            std::clamp(p.uv.y - static_cast<float>(j), 0.f, 1.f)};
                    outV.push_back(p);
                }
                // Clipping keeps the shape convex and its corners in order, so a fan from the
                // first corner fills it: five corners make three triangles.
                for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k)
                    outI.insert(outI.end(), {base, base + k, base + k + 1});
            }
        }
    }
}

}  // namespace engine
