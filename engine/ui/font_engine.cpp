/*
 * Stands in for a real font engine with fixed arithmetic: each character gets the same advance,
 * and each one that is not blank gets the same ink box, which is drawn as a solid rectangle. No
 * font file is opened.
 */
#include "engine/ui/font_engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x3000 || c == 0xA0; }

class FixedWidthFontEngine : public FontEngine {
public:
    const char* name() const override { return "fixed-width"; }
    // Hands out 0, 1, 2 in call order and does not compare sources, so loading one source twice
    // gives two faces.
    int loadFace(const FaceSource&) override { return faces_++; }
    int faceCount() const override { return faces_; }
    bool hasGlyph(int face, char32_t) override { return face >= 0 && face < faces_; }
    FaceMetrics faceMetrics(int) override { return {}; }
    GlyphMetrics glyphMetrics(int, char32_t c, FontStyle) override {
        GlyphMetrics m;
        m.advance = 0.6f;
        if (!isBlank(c)) {
            m.minX = 0.05f;
            m.maxX = 0.55f;
            m.minY = 0.f;
            m.maxY = 0.7f;
        }
        return m;
    }
    bool rasterize(int, char32_t c, FontStyle style, int px, GlyphBitmap& out) override {
        GlyphMetrics m = glyphMetrics(0, c, style);
        // Rounds outwards so the picture covers the whole ink box: at 10 pixels left is 0, top 7,
        // width 6 and height 7. A blank has an empty box and still yields one clear pixel.
        out.left = static_cast<int>(std::floor(m.minX * px));
        out.top = static_cast<int>(std::ceil(m.maxY * px));
        out.width = std::max(1, static_cast<int>(std::ceil(m.maxX * px)) - out.left);
        out.height = std::max(1, out.top - static_cast<int>(std::floor(m.minY * px)));
        out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, isBlank(c) ? 0 : 255);
        return true;
    }

private:
    int faces_ = 0;
};

}  // namespace

std::unique_ptr<FontEngine> makeFixedWidthFontEngine() { return std::make_unique<FixedWidthFontEngine>(); }

}  // namespace engine
