/*
 * Draws glyphs on demand and packs them into pages of coverage, which are sent to the render
 * device as textures. A key that is not yet known is rasterized, optionally widened and then
 * blurred, and placed on a shelf of the first page with room; later requests get the stored
 * record. Pages start low and grow in height, and each tracks the range of rows changed since its
 * last upload, so pageTexture sends only those. A texture replaced by a taller one waits in a list
 * until releaseRetired, which has to run once the frame's quads are drawn.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

std::size_t GlyphAtlas::KeyHash::operator()(const GlyphKey& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.glyph);
    // Adding one maps face -1 to 0. Multiplying between the fields makes their order count, so
    // equal values in different fields do not cancel out.
    h = h * 1000003u ^ static_cast<std::uint64_t>(k.face + 1);
    h = h * 1000003u ^ static_cast<std::uint64_t>(k.style);
    h = h * 1000003u ^ k.pixelSize;
    h = h * 1000003u ^ k.kind;
    h = h * 1000003u ^ k.growQ;
    h = h * 1000003u ^ k.softQ;
    // Folds the high bits into the low ones, which tables often use alone to pick a bucket.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

GlyphBitmap GlyphAtlas::grow(const GlyphBitmap& in, float radius) {
    if (radius <= 0.f || in.width <= 0 || in.height <= 0) return in;
    // The margin has to hold the fading rim too: radius 1 gives r = 2. A direct neighbour then has
    // weight 0.5 and a diagonal one about 0.09.
    const int r = static_cast<int>(std::ceil(radius + 0.5f));
    GlyphBitmap out;
    out.width = in.width + 2 * r;
    out.height = in.height + 2 * r;
    // The picture grows by r on each side, so its corner moves left and up by r and the ink stays
    // in place relative to the pen.
    out.left = in.left - r;
    out.top = in.top + r;
    out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    // Disc weights: full inside the radius, fading over the last half pixel.
    std::vector<std::pair<std::pair<int, int>, float>> disc;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            float w = math::clamp01(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
            if (w > 0.f) disc.push_back({{dx, dy}, w});
        }
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            std::uint8_t a = in.alpha[static_cast<std::size_t>(y) * in.width + x];
            if (!a) continue;
            for (const auto& [d, w] : disc) {
                std::uint8_t& o = out.alpha[static_cast<std::size_t>(y + r + d.second) * out.width + (x + r + d.first)];
                // Takes the strongest contribution instead of the sum, so overlapping discs do not
                // thicken or overflow.
                o = std::max<std::uint8_t>(o, static_cast<std::uint8_t>(a * w + 0.5f));
            }
        }
    return out;
}

GlyphBitmap GlyphAtlas::blur(const GlyphBitmap& in, float radius) {
    const int r = static_cast<int>(std::lround(radius));
    if (r <= 0 || in.width <= 0 || in.height <= 0) return in;
    // Each of the two passes spreads the ink by r, so the margin is twice that: radius 2 gives a
    // margin of 4 and a window of 5 pixels.
    const int pad = 2 * r;
    GlyphBitmap out;
    out.width = in.width + 2 * pad;
    out.height = in.height + 2 * pad;
    out.left = in.left - pad;
    out.top = in.top + pad;
    std::vector<float> a(static_cast<std::size_t>(out.width) * out.height, 0.f), tmp(a.size());
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            a[static_cast<std::size_t>(y + pad) * out.width + x + pad] =
                in.alpha[static_cast<std::size_t>(y) * in.width + x];
    const float norm = 1.f / (2 * r + 1);
    // A box average along rows and then columns, done twice, comes close to a smooth bell curve.
    // Pixels beyond the edge count as zero but the divisor stays the full window, so the ink fades
    // out at the border.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                float s = 0.f;
                for (int k = -r; k <= r; ++k) {
                    int xx = x + k;
                    if (xx >= 0 && xx < out.width) s += a[static_cast<std::size_t>(y) * out.width + xx];
                }
                tmp[static_cast<std::size_t>(y) * out.width + x] = s * norm;
            }
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                float s = 0.f;
                for (int k = -r; k <= r; ++k) {
                    int yy = y + k;
                    if (yy >= 0 && yy < out.height) s += tmp[static_cast<std::size_t>(yy) * out.width + x];
                }
                a[static_cast<std::size_t>(y) * out.width + x] = s * norm;
            }
    }
    out.alpha.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) out.alpha[i] = static_cast<std::uint8_t>(std::min(255.f, a[i] + 0.5f));
    return out;
}

int GlyphAtlas::pageHeight(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) ? pages_[page].height : 0;
}

void GlyphAtlas::setUv(AtlasGlyph& g) const {
    // Across, the divisor is the fixed page width; down, it is the current height. A glyph at row
    // 64 of a page 256 high has v0 = 0.25, and 0.125 once the page is 512 high, so this must run
    // again after each growth.
    const float h = static_cast<float>(pages_[g.page].height);
    g.u0 = static_cast<float>(g.x) / pageSize_;
    g.u1 = static_cast<float>(g.x + g.width) / pageSize_;
    g.v0 = static_cast<float>(g.y) / h;
    g.v1 = static_cast<float>(g.y + g.height) / h;
}

void GlyphAtlas::growPage(int page, int rows) {
    Page& p = pages_[page];
    // Doubles until the rows fit: a page 256 high that needs 300 rows becomes 512, capped at
    // pageSize_. The caller has already checked that the rows fit under that cap.
    int height = p.height;
    while (height < rows) height *= 2;
    height = std::min(height, pageSize_);
    // The width never changes, so new rows are added at the end and the existing pixels keep their
    // offsets.
    p.alpha.resize(static_cast<std::size_t>(pageSize_) * height, 0);
    p.height = height;
    p.dirtyFrom = 0;
    p.dirtyTo = height;  // a new texture, sent whole
    // The glyphs keep their pixels; their coordinates are fractions of the new height.
    for (auto& [key, g] : glyphs_)
        if (g.page == page) setUv(g);
}

bool GlyphAtlas::place(const GlyphBitmap& bmp, AtlasGlyph& out) {
    const int w = bmp.width + 2, h = bmp.height + 2;  // a clear pixel around each glyph for filtering
    // Too large for any page, even an empty one. This does not set full_, since emptying the atlas
    // would not help.
    if (w > pageSize_ || h > pageSize_) return false;
    // Moves to a new shelf when this one is out of width; true when the glyph then fits in the
    // page's full height (growing it if need be).
    auto fits = [&](Page& p) {
        if (p.cursorX + w > pageSize_) {
            p.shelfY += p.shelfH;
            p.shelfH = 0;
            p.cursorX = 0;
        }
        // The current shelf is the lowest one, so a taller glyph may still deepen it.
        return p.shelfY + std::max(p.shelfH, h) <= pageSize_;
    };
    int index = -1;
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
        if (fits(pages_[i])) {
            index = i;
            break;
        }
    if (index < 0) {
        // No page has room and no more may be added. full_ stays set until clear.
        if (static_cast<int>(pages_.size()) >= maxPages_) {
            full_ = true;
            return false;
        }
        pages_.emplace_back();
        pages_.back().height = firstHeight_;
        pages_.back().alpha.assign(static_cast<std::size_t>(pageSize_) * firstHeight_, 0);
        pages_.back().dirtyTo = firstHeight_;
        index = static_cast<int>(pages_.size()) - 1;
    }
    Page* page = &pages_[index];
    if (page->shelfY + std::max(page->shelfH, h) > page->height)
        growPage(index, page->shelfY + std::max(page->shelfH, h));
    const int x0 = page->cursorX + 1, y0 = page->shelfY + 1;
    // Copies only the glyph's own pixels. The clear border relies on the page being zero there
    // already.
    for (int y = 0; y < bmp.height; ++y)
        std::copy_n(bmp.alpha.begin() + static_cast<long>(y) * bmp.width, bmp.width,
                    page->alpha.begin() + static_cast<long>(y0 + y) * pageSize_ + x0);
    page->cursorX += w;
    page->shelfH = std::max(page->shelfH, h);
    // An empty range takes the new rows; otherwise it widens to cover both, with the rows between.
    // Rows 0 to 20 followed by rows 40 to 52 give 0 to 52.
    if (page->dirtyFrom >= page->dirtyTo) {
        page->dirtyFrom = y0;
        page->dirtyTo = y0 + bmp.height;
    } else {
        page->dirtyFrom = std::min(page->dirtyFrom, y0);
        page->dirtyTo = std::max(page->dirtyTo, y0 + bmp.height);
    }
    out.page = index;
    out.x = x0;
    out.y = y0;
    out.left = bmp.left;
    out.top = bmp.top;
    out.width = bmp.width;
    out.height = bmp.height;
    // Must follow growPage: this glyph is not yet in the map, so the update there does not reach
    // it.
    setUv(out);
    return true;
}

const AtlasGlyph& GlyphAtlas::get(FontEngine& engine, const GlyphKey& key) {
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    GlyphBitmap bmp;
    if (key.face >= 0 && key.pixelSize > 0 && engine.rasterize(key.face, key.glyph, key.style, key.pixelSize, bmp) &&
        bmp.width > 0 && bmp.height > 0) {
        // Radii are stored in quarter pixels, so 6 means 1.5. Widening comes first so that the
        // blur softens the final outline.
        if (key.growQ) bmp = grow(bmp, key.growQ / 4.f);
        if (key.softQ) bmp = blur(bmp, key.softQ / 4.f);
        place(bmp, g);
    }
    // Stored even when nothing was drawn or placed, so a failing glyph is not rasterized again on
    // each request. It is tried anew only after clear.
    return glyphs_.emplace(key, g).first->second;
}

TextureId GlyphAtlas::pageTexture(int page, RenderDevice& device) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return 0;
    Page& p = pages_[page];
    // The texture is reused only on the same device, while that device still exists, and at the
    // page's present height.
    bool live = p.id != 0 && p.device == &device && !p.owner.expired() && p.idHeight == p.height;
    if (!live) {
        // Quads batched this frame may still point at the smaller texture, with coordinates
        // that fit it: it goes at the end of the frame.
        if (p.id != 0 && p.device && !p.owner.expired()) retired_.push_back({p.device, p.owner, p.id});
        p.id = device.createTexture(pageSize_, p.height, nullptr, TextureFilter::Bilinear, TextureWrap::Clamp);
        p.idHeight = p.height;
        p.device = &device;
        p.owner = device.lifetimeToken();
        // The new texture has no content yet, so the whole page is marked for sending. If creation
        // fails the range stays marked, and the next call tries again.
        p.dirtyFrom = 0;
        p.dirtyTo = p.height;
    }
    if (p.id != 0 && p.dirtyFrom < p.dirtyTo) {
        // The RGB of every texel is white; only coverage (alpha) varies.
        const std::size_t first = static_cast<std::size_t>(p.dirtyFrom) * pageSize_;
        const std::size_t count = static_cast<std::size_t>(p.dirtyTo - p.dirtyFrom) * pageSize_;
        std::vector<std::uint8_t> rgba(count * 4, 255);
        for (std::size_t i = 0; i < count; ++i) rgba[i * 4 + 3] = p.alpha[first + i];
        device.updateTextureRows(p.id, p.dirtyFrom, p.dirtyTo - p.dirtyFrom, rgba.data());
        p.dirtyFrom = p.dirtyTo = 0;
        ++uploads_;
    }
    return p.id;
}

void GlyphAtlas::releaseRetired() {
    // The token is checked before the device pointer is used; textures of a device that is gone
    // are just forgotten.
    for (const Retired& r : retired_)
        if (!r.owner.expired()) r.device->destroyTexture(r.id);
    retired_.clear();
}

void GlyphAtlas::clear() {
    for (Page& p : pages_) {
        // Old pixels must go, as they would show in the clear borders of the glyphs placed next.
        std::fill(p.alpha.begin(), p.alpha.end(), 0);
        p.shelfY = p.shelfH = p.cursorX = 0;
        p.dirtyFrom = 0;
        // Page heights and textures are kept for reuse, but records handed out earlier no longer
        // match the pixels and have to be fetched again through get.
        p.dirtyTo = p.height;
    }
    glyphs_.clear();
    full_ = false;
}

}  // namespace engine
