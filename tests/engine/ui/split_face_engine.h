#pragma once
// The fixed-width stand-in engine with its first face lacking the ideographs, so a mixed text
// falls back to a later face for them (and its label grows a part for that face).
#include <memory>

#include "engine/ui/font_engine.h"

namespace uitest {

class SplitFaceEngine : public engine::FontEngine {
public:
    SplitFaceEngine() : inner_(engine::makeFixedWidthFontEngine()) {}
    const char* name() const override { return "split-face"; }
    int loadFace(const engine::FaceSource& s) override { return inner_->loadFace(s); }
    int faceCount() const override { return inner_->faceCount(); }
    bool hasGlyph(int face, char32_t c) override { return inner_->hasGlyph(face, c) && (face != 0 || c < 0x2E80); }
    engine::FaceMetrics faceMetrics(int face) override { return inner_->faceMetrics(face); }
    engine::GlyphMetrics glyphMetrics(int face, char32_t c, engine::FontStyle s) override {
        return inner_->glyphMetrics(face, c, s);
    }
    bool rasterize(int face, char32_t c, engine::FontStyle s, int px, engine::GlyphBitmap& out) override {
        return inner_->rasterize(face, c, s, px, out);
    }

private:
    std::unique_ptr<engine::FontEngine> inner_;
};

}  // namespace uitest
