/*
 * Turns a sprite and its object's transform into one textured, tinted quad. The same four corners
 * serve the world box that bounds() reports, the cull test in draw() and the quad itself, so the
 * three agree on flips and rotation. Drawing culls before it asks for a texture, so a picture out
 * of view is neither rasterised nor noted as drawn.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The sprite's corners in world space, counter-clockwise from the bottom-left of the picture.
void corners(const SpriteRenderer& r, const Sprite& s, Vec2 out[4]) {
    Rect b = s.localBounds();
    float x0 = b.xMin(), x1 = b.xMax(), y0 = b.yMin(), y1 = b.yMax();
    // Local bounds are measured from the pivot, so negating both edges mirrors about it. The
    // corner order stays that of the picture, which keeps the texture coordinates matched.
    if (r.flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (r.flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    Transform::Affine m = r.transform().localToWorld();
    out[0] = m.apply({x0, y0, 0}).xy();
    out[1] = m.apply({x1, y0, 0}).xy();
    out[2] = m.apply({x1, y1, 0}).xy();
    out[3] = m.apply({x0, y1, 0}).xy();
}

Rect boxAround(const Vec2 p[4]) {
    float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Rect SpriteRenderer::bounds() const {
    if (!sprite) {
        Vec3 p = transform().position();
        return {p.x, p.y, 0, 0};
    }
    Vec2 c[4];
    corners(*this, *sprite, c);
    return boxAround(c);
}

void SpriteRenderer::draw(DrawBatch& batch, const WorldView& view) {
    if (!sprite || !sprite->texture() || color.a <= 0.f) return;
    Vec2 c[4];
    corners(*this, *sprite, c);
    if (!boxAround(c).overlaps(view.worldRect())) return;
    // Screen pixels per texture pixel, along the longer stretched axis.
    Transform::Affine m = transform().localToWorld();
    float stretch = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    // A view of 50 pixels per unit, a stretch of 2 and a sprite of 100 pixels per unit give 1.
    float pixelScale = view.pixelsPerUnit * stretch / sprite->pixelsPerUnit();
    TextureId tex = sprite->texture()->deviceTexture(batch.device(), pixelScale);
    if (tex == 0) return;
    static const Vec2 t[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vertex q[4];
    for (int i = 0; i < 4; ++i) q[i] = {view.toScreen(c[i]), color, sprite->uvAt(t[i])};
    batch.addQuad(tex, q);
}

}  // namespace engine
