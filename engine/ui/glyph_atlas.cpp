#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

std::size_t GlyphAtlas::KeyHash::operator()(const GlyphKey& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.glyph);
    h = h * 1000003u ^ static_cast<std::uint64_t>(k.face + 1);
    h = h * 1000003u ^ static_cast<std::uint64_t>(k.style);
    h = h * 1000003u ^ k.pixelSize;
    h = h * 1000003u ^ k.kind;
    h = h * 1000003u ^ k.growQ;
    h = h * 1000003u ^ k.softQ;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

GlyphBitmap GlyphAtlas::grow(const GlyphBitmap& in, float radius) {
    if (radius <= 0.f || in.width <= 0 || in.height <= 0) return in;
    const int r = static_cast<int>(std::ceil(radius + 0.5f));
    GlyphBitmap out;
    out.width = in.width + 2 * r;
    out.height = in.height + 2 * r;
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
                o = std::max<std::uint8_t>(o, static_cast<std::uint8_t>(a * w + 0.5f));
            }
        }
    return out;
}

GlyphBitmap GlyphAtlas::blur(const GlyphBitmap& in, float radius) {
    const int r = static_cast<int>(std::lround(radius));
    if (r <= 0 || in.width <= 0 || in.height <= 0) return in;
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

bool GlyphAtlas::place(const GlyphBitmap& bmp, AtlasGlyph& out) {
    const int w = bmp.width + 2, h = bmp.height + 2;  // a clear pixel around each glyph for filtering
    if (w > pageSize_ || h > pageSize_) return false;
    auto fits = [&](Page& p) {
        if (p.cursorX + w > pageSize_) {
            p.shelfY += p.shelfH;
            p.shelfH = 0;
            p.cursorX = 0;
        }
        return p.shelfY + std::max(p.shelfH, h) <= pageSize_;
    };
    Page* page = nullptr;
    for (Page& p : pages_)
        if (fits(p)) {
            page = &p;
            break;
        }
    if (!page) {
        if (static_cast<int>(pages_.size()) >= maxPages_) {
            full_ = true;
            return false;
        }
        pages_.emplace_back();
        pages_.back().rgba.assign(static_cast<std::size_t>(pageSize_) * pageSize_ * 4, 0);
        page = &pages_.back();
        // The RGB of every texel is white; only coverage (alpha) varies.
        for (std::size_t i = 0; i < page->rgba.size(); i += 4)
            page->rgba[i] = page->rgba[i + 1] = page->rgba[i + 2] = 255;
    }
    const int x0 = page->cursorX + 1, y0 = page->shelfY + 1;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            page->rgba[(static_cast<std::size_t>(y0 + y) * pageSize_ + x0 + x) * 4 + 3] =
                bmp.alpha[static_cast<std::size_t>(y) * bmp.width + x];
    page->cursorX += w;
    page->shelfH = std::max(page->shelfH, h);
    page->dirty = true;
    out.page = static_cast<int>(page - pages_.data());
    out.u0 = static_cast<float>(x0) / pageSize_;
    out.v0 = static_cast<float>(y0) / pageSize_;
    out.u1 = static_cast<float>(x0 + bmp.width) / pageSize_;
    out.v1 = static_cast<float>(y0 + bmp.height) / pageSize_;
    out.left = bmp.left;
    out.top = bmp.top;
    out.width = bmp.width;
    out.height = bmp.height;
    return true;
}

const AtlasGlyph& GlyphAtlas::get(FontEngine& engine, const GlyphKey& key) {
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    GlyphBitmap bmp;
    if (key.face >= 0 && key.pixelSize > 0 && engine.rasterize(key.face, key.glyph, key.style, key.pixelSize, bmp) &&
        bmp.width > 0 && bmp.height > 0) {
        if (key.growQ) bmp = grow(bmp, key.growQ / 4.f);
        if (key.softQ) bmp = blur(bmp, key.softQ / 4.f);
        place(bmp, g);
    }
    return glyphs_.emplace(key, g).first->second;
}

TextureId GlyphAtlas::pageTexture(int page, RenderDevice& device) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return 0;
    Page& p = pages_[page];
    bool live = p.id != 0 && p.device == &device && !p.owner.expired();
    if (!live) {
        p.id = device.createTexture(pageSize_, pageSize_, p.rgba.data(), TextureFilter::Bilinear, TextureWrap::Clamp);
        p.device = &device;
        p.owner = device.lifetimeToken();
        p.dirty = false;
        ++uploads_;
    } else if (p.dirty) {
        device.updateTexture(p.id, p.rgba.data());
        p.dirty = false;
        ++uploads_;
    }
    return p.id;
}

void GlyphAtlas::clear() {
    for (Page& p : pages_) {
        for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 0;
        p.shelfY = p.shelfH = p.cursorX = 0;
        p.dirty = true;
    }
    glyphs_.clear();
    full_ = false;
}

}  // namespace engine
