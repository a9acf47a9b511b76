/*
 * Groups triangles by texture into pending runs and sends one device call per run at flush. add()
 * measures the screen box of the incoming geometry, looks back for a run it may join, and
 * otherwise opens a new one. Run slots are reused together with their buffers, so used_, not the
 * size of runs_, tells how many are pending.
 */
#include "engine/render/draw_batch.h"

#include <algorithm>

namespace engine {

namespace {

// Reads v[0] before looping, so n must be at least 1; add() returns early on empty input to keep
// that true.
Rect boundsOf(const Vertex* v, int n) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect unite(const Rect& a, const Rect& b) {
    float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

// Strict: boxes that only touch along an edge share no pixel.
bool overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

}  // namespace

void DrawBatch::begin(RenderDevice& device) {
    device_ = &device;
    calls_ = 0;
    // Runs still pending from an unflushed pass are dropped here, not drawn.
    for (int i = 0; i < used_; ++i) {
        runs_[i].vertices.clear();
        runs_[i].indices.clear();
    }
    used_ = 0;
}

void DrawBatch::flush() {
    for (int r = 0; r < used_; ++r) {
        Run& run = runs_[r];
        if (device_ && !run.indices.empty()) {
            device_->drawTriangles(run.texture, run.vertices.data(), static_cast<int>(run.vertices.size()),
                                   run.indices.data(), static_cast<int>(run.indices.size()));
            ++calls_;
        }
        run.vertices.clear();
        run.indices.clear();
    }
    used_ = 0;
}

void DrawBatch::add(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    const Rect box = boundsOf(vertices, vertexCount);
    // Walk back over the pending runs: join the nearest one of this texture unless a run in
    // between covers part of the same pixels.
    int target = -1;
    // Texture is tested before overlap because joining a run appends after its contents, which
    // keeps the order even where they overlap. With runs A, B pending, a new A quad joins the
    // first run only if it misses B's box.
    for (int r = used_ - 1, steps = 0; r >= 0 && steps <= kLookBack; --r, ++steps) {
        if (runs_[r].texture == texture) {
            target = r;
            break;
        }
        if (overlap(runs_[r].bounds, box)) break;
    }
    if (target < 0) {
        if (used_ == static_cast<int>(runs_.size())) runs_.emplace_back();
        target = used_++;
        runs_[target].texture = texture;
        runs_[target].bounds = box;
    } else {
        runs_[target].bounds = unite(runs_[target].bounds, box);
    }
    Run& run = runs_[target];
    // Incoming indices count from the caller's first vertex. If the run already holds 4 vertices,
    // a quad's 0, 1, 2, 0, 2, 3 becomes 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(run.vertices.size());
    run.vertices.insert(run.vertices.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) run.indices.push_back(base + indices[i]);
}

void DrawBatch::addQuad(TextureId texture, const Vertex quad[4]) {
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    add(texture, quad, 4, idx, 6);
}

}  // namespace engine
