/*
 * Turns images into textured quads or a triangle fan and appends them to the pass's batch.
 * Image::draw settles the rectangle and colour first, then asks the sprite's texture for a raster
 * at a suitable scale, and only then picks the simple, sliced or filled geometry. Shapes are
 * worked out in local units with picture coordinates from 0 to 1; vert() and uvAt() convert them
 * to screen and texture positions as each vertex is made. RawImage follows the same path with a
 * single quad and its own texture rectangle.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
Vertex vert(const UiDrawContext& ctx, Vec2 local, Color c, Vec2 uv) { return {ctx.screen(local), c, uv}; }

// A point on the square [-1, 1]^2 boundary in direction `angle` (radians).
Vec2 squareEdge(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // Dividing by the larger component pushes the unit-circle point out to the square: at 45
    // degrees both are about 0.707, which gives (1, 1). The larger one is never below that, so the
    // division is sound.
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}
}  // namespace

Vec2 Image::uvAt(Vec2 t) const { return sprite ? sprite->uvAt(t) : t; }

void Image::setNativeSize() {
    if (!sprite) return;
    Rect r = sprite->rect();
    // A multiplier of 2 halves the size; zero or less counts as 1.
    float k = pixelsPerUnitMultiplier > 0.f ? 1.f / pixelsPerUnitMultiplier : 1.f;
    rectTransform().setSizeDelta({r.width * k, r.height * k});
}

Rect Image::drawnRect() const {
    Rect r = rectTransform().rect();
    // Sliced images keep the whole rectangle even with preserveAspect set, since their middle is
    // meant to stretch.
    if (!preserveAspect || !sprite || type == Type::Sliced) return r;
    Rect sr = sprite->rect();
    if (sr.width <= 0.f || sr.height <= 0.f || r.width <= 0.f || r.height <= 0.f) return r;
    float spriteAspect = sr.width / sr.height;
    Vec2 pivot = rectTransform().pivot();
    // Shrinks the long side about the pivot, as the rectangle's own anchor point.
    if (r.width / r.height > spriteAspect) {
        // A square sprite in a 200 x 100 rectangle gets w = 100; with pivot 0.5 the left edge
        // moves in by 50, with pivot 0 it stays put.
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

Rect Image::shownPart(Rect r) const {
    Rect all{0.f, 0.f, 1.f, 1.f};
    if (!cover || !sprite || type != Type::Simple) return all;
    Rect sr = sprite->rect();
    if (sr.width <= 0.f || sr.height <= 0.f || r.width == 0.f || r.height == 0.f) return all;
    // Only the proportions matter here, so a rectangle with a negative side is measured by its
    // absolute size.
    const float rectAspect = std::fabs(r.width / r.height);
    const float spriteAspect = sr.width / sr.height;
    if (rectAspect > spriteAspect) {
        // A 2:1 rectangle showing a square picture gets h = 0.5; coverAlign.y of 0.5 then starts
        // the band at 0.25, so heights 0.25 to 0.75 are seen.
        const float h = spriteAspect / rectAspect;
        all.y = (1.f - h) * math::clamp01(coverAlign.y);
        all.height = h;
    } else {
        const float w = rectAspect / spriteAspect;
        all.x = (1.f - w) * math::clamp01(coverAlign.x);
        all.width = w;
    }
    return all;
}

void Image::draw(UiDrawContext& ctx) {
    Rect r = drawnRect();
    // Only a zero side stops the drawing; negative sides carry on, which is why the sizes below go
    // through fabs.
    if (r.width == 0.f || r.height == 0.f) return;
    Color c = vertexColor(ctx);
    // Leaving before the texture request means an invisible image asks for no raster.
    if (c.a <= 0.f) return;
    TextureId tex = 0;
    if (sprite && sprite->texture()) {
        // The scale is screen pixels per sprite pixel along the width: 400 units at pixelScale 1,
        // showing half of a 200-pixel sprite, need 400 / 100 = 4.
        Rect sr = sprite->rect();
        // A covering picture is drawn at the size of its whole, not of the part on show.
        float scale = ctx.pixelScale * std::fabs(r.width) / std::max(1.f, sr.width * shownPart(r).width);
        const SpriteBorder b = sprite->border();
        if (type == Type::Sliced && (b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0)) {
            // The corners are drawn at the border scale and the rest is stretched: a raster for
            // the whole stretch (a wide dialogue box) would be many times what anyone sees. The
            // middle stays as sharp as it is drawn along its less stretched side.
            const float across = std::min(scale, ctx.pixelScale * std::fabs(r.height) / std::max(1.f, sr.height));
            const float multiplier = pixelsPerUnitMultiplier > 0.f ? pixelsPerUnitMultiplier : 1.f;
            // The second term is the border scale drawSliced uses, taken to screen pixels. A 100 x
            // 50 sprite at 100 pixels per unit in a 600 x 50 box stretches 6 times across and once
            // down, so the raster is made at 1, not 6.
            scale = std::max(across, ctx.pixelScale * 100.f / sprite->pixelsPerUnit() / multiplier);
        }
        tex = sprite->texture()->deviceTexture(*ctx.device, scale);
    }
    switch (type) {
        case Type::Simple:
            drawSimple(ctx, tex, r, c);
            break;
        case Type::Sliced:
            drawSliced(ctx, tex, r, c);
            break;
        case Type::Filled:
            drawFilled(ctx, tex, r, c);
            break;
    }
}

void Image::drawSimple(UiDrawContext& ctx, TextureId tex, Rect r, Color c) {
    const Rect t = shownPart(r);
    // Corners run bottom-left, bottom-right, top-right, top-left, the same order as the other
    // quads here.
    Vertex q[4] = {vert(ctx, {r.xMin(), r.yMin()}, c, uvAt({t.xMin(), t.yMin()})),
                   vert(ctx, {r.xMax(), r.yMin()}, c, uvAt({t.xMax(), t.yMin()})),
                   vert(ctx, {r.xMax(), r.yMax()}, c, uvAt({t.xMax(), t.yMax()})),
                   vert(ctx, {r.xMin(), r.yMax()}, c, uvAt({t.xMin(), t.yMax()}))};
    ctx.batch->addQuad(tex, q);
}

void Image::drawSliced(UiDrawContext& ctx, TextureId tex, Rect r, Color c) {
    SpriteBorder b = sprite ? sprite->border() : SpriteBorder{};
    // Without a border there is nothing to slice, so one quad does the work.
    if (!sprite || (b.left <= 0 && b.right <= 0 && b.top <= 0 && b.bottom <= 0)) {
        drawSimple(ctx, tex, r, c);
        return;
    }
    Rect sr = sprite->rect();
    // Local units per border pixel: at 200 pixels per unit and multiplier 1, k is 0.5 and a
    // 16-pixel border is 8 units wide.
    float k = (100.f / sprite->pixelsPerUnit()) / (pixelsPerUnitMultiplier > 0.f ? pixelsPerUnitMultiplier : 1.f);
    float l = b.left * k, rt = b.right * k, bt = b.bottom * k, tp = b.top * k;
    // Borders wider than the rectangle shrink together, as the corners would overlap.
    if (l + rt > std::fabs(r.width) && l + rt > 0.f) {
        // Borders of 30 and 30 in a width of 40 give f = 2/3, so each becomes 20 and the middle
        // column has no room left.
        float f = std::fabs(r.width) / (l + rt);
        l *= f;
        rt *= f;
    }
    if (bt + tp > std::fabs(r.height) && bt + tp > 0.f) {
        float f = std::fabs(r.height) / (bt + tp);
        bt *= f;
        tp *= f;
    }
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bt, r.yMax() - tp, r.yMax()};
    // Texture cuts come from the unshrunk border pixels, so a shrunken corner still shows its
    // whole picture, only smaller.
    const float us[4] = {0.f, b.left / sr.width, 1.f - b.right / sr.width, 1.f};
    const float vs[4] = {0.f, b.bottom / sr.height, 1.f - b.top / sr.height, 1.f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // A side without a border makes two cut lines coincide; that strip is left out.
            if (xs[i + 1] - xs[i] == 0.f || ys[j + 1] - ys[j] == 0.f) continue;
            Vertex q[4] = {vert(ctx, {xs[i], ys[j]}, c, uvAt({us[i], vs[j]})),
                           vert(ctx, {xs[i + 1], ys[j]}, c, uvAt({us[i + 1], vs[j]})),
                           vert(ctx, {xs[i + 1], ys[j + 1]}, c, uvAt({us[i + 1], vs[j + 1]})),
                           vert(ctx, {xs[i], ys[j + 1]}, c, uvAt({us[i], vs[j + 1]}))};
            ctx.batch->addQuad(tex, q);
        }
}

void Image::drawFilled(UiDrawContext& ctx, TextureId tex, Rect r, Color c) {
    float f = math::clamp01(fillAmount);
    if (f <= 0.f) return;
    // One 0..1 point sets both position and texture coordinate, so a partial fill uncovers the
    // picture rather than squeezing it.
    auto at = [&](Vec2 t) { return vert(ctx, {r.x + t.x * r.width, r.y + t.y * r.height}, c, uvAt(t)); };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vec2 t0{0, 0}, t1{1, 1};
        bool horizontal = fillMethod == FillMethod::Horizontal;
        bool fromFar = fillOrigin == 1;  // Right or Top
        float& lo = horizontal ? t0.x : t0.y;
        float& hi = horizontal ? t1.x : t1.y;
        // With f = 0.3 the far origin shows 0.7 to 1 and the near one 0 to 0.3; any fillOrigin
        // other than 1 counts as near.
        if (fromFar)
            lo = 1.f - f;
        else
            hi = f;
        Vertex q[4] = {at({t0.x, t0.y}), at({t1.x, t0.y}), at({t1.x, t1.y}), at({t0.x, t1.y})};
        ctx.batch->addQuad(tex, q);
        return;
    }
    // Radial: a fan from the centre over the swept part of the square, corners included.
    static const float kStart[4] = {-kPi / 2, 0.f, kPi / 2, kPi};  // bottom, right, top, left
    float start = kStart[math::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y up, so a clockwise sweep runs negative.
    float dir = fillClockwise ? -1.f : 1.f;
    float sweep = f * 2.f * kPi;
    std::vector<Vec2> pts;
    pts.push_back(squareEdge(start));
    // Corners lie at odd multiples of 45 degrees; take those the sweep passes, in its order.
    float rel[4];
    for (int k = 0; k < 4; ++k) {
        // Each corner becomes its distance from the start along the sweep. fmod keeps the sign, so
        // negative results gain a full turn: clockwise from the bottom, the corners come out at
        // 225, 135, 45 and 315 degrees, hence the sort.
        float a = (kPi / 4 + k * kPi / 2 - start) * dir;
        a = std::fmod(a, 2.f * kPi);
        if (a <= 1e-5f) a += 2.f * kPi;
        rel[k] = a;
    }
    std::sort(rel, rel + 4);
    // A half fill sweeps 180 degrees and takes the corners at 45 and 135. Without them the fan
    // would cut straight across the square's corners.
    for (float a : rel)
        if (a < sweep) pts.push_back(squareEdge(start + dir * a));
    pts.push_back(squareEdge(start + dir * sweep));
    auto toT = [](Vec2 p) { return Vec2{(p.x + 1.f) * 0.5f, (p.y + 1.f) * 0.5f}; };
    std::vector<Vertex> vs;
    vs.push_back(at({0.5f, 0.5f}));
    for (Vec2 p : pts) vs.push_back(at(toT(p)));
    std::vector<int> idx;
    // Each triangle joins the centre, vertex 0, to two neighbouring edge points. The half fill has
    // four edge points and so three triangles.
    for (int i = 1; i + 1 < static_cast<int>(vs.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    ctx.batch->add(tex, vs.data(), static_cast<int>(vs.size()), idx.data(), static_cast<int>(idx.size()));
}

void RawImage::draw(UiDrawContext& ctx) {
    Rect r = rectTransform().rect();
    if (r.width == 0.f || r.height == 0.f) return;
    Color c = vertexColor(ctx);
    if (c.a <= 0.f) return;
    TextureId tex = 0;
    if (texture) {
        // A uvRect width of 2 shows the texture twice, so a 64-pixel texture across 128 screen
        // pixels needs scale 1. A mirrored, negative width counts by its size.
        float scale = ctx.pixelScale * std::fabs(r.width) / std::max(1.f, texture->width() * std::fabs(uvRect.width));
        tex = texture->deviceTexture(*ctx.device, scale);
    }
    // Device rows run from the top, so v flips.
    auto uv = [&](float tx, float ty) {
        return Vec2{uvRect.x + tx * uvRect.width, 1.f - (uvRect.y + ty * uvRect.height)};
    };
    Vertex q[4] = {vert(ctx, {r.xMin(), r.yMin()}, c, uv(0, 0)), vert(ctx, {r.xMax(), r.yMin()}, c, uv(1, 0)),
                   vert(ctx, {r.xMax(), r.yMax()}, c, uv(1, 1)), vert(ctx, {r.xMin(), r.yMax()}, c, uv(0, 1))};
    ctx.batch->addQuad(tex, q);
}

}  // namespace engine
