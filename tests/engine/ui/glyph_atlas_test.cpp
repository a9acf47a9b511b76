// The glyph atlas: a page starts a few shelves tall and doubles as glyphs arrive, the glyphs keep
// their pixels and point at the right rows after a growth, and only rows that changed are sent.
#include "engine/ui/glyph_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/null_render_device.h"

using namespace engine;

namespace {

class RowDevice : public NullRenderDevice {
public:
    struct Rows {
        TextureId id;
        int first, count;
        std::vector<std::uint8_t> rgba;
    };
    void updateTextureRows(TextureId id, int first, int count, const std::uint8_t* rgba) override {
        NullRenderDevice::updateTextureRows(id, first, count, rgba);
        int w = 0, h = 0;
        textureSize(id, w, h);
        sent.push_back({id, first, count, std::vector<std::uint8_t>(rgba, rgba + std::size_t(w) * count * 4)});
    }
    int heightOf(TextureId id) const {
        int w = 0, h = 0;
        return textureSize(id, w, h) ? h : 0;
    }
    std::vector<Rows> sent;
};

// Fixed-width glyphs at 20 pixels are 10x14 pictures: 12x16 with their clear edge, 21 to a
// 256-wide shelf.
GlyphKey key(int i) { return {0, static_cast<char32_t>(U'A' + i), FontStyle::Normal, 20}; }
constexpr int kPerShelf = 256 / 12;

}  // namespace

TEST(GlyphAtlas, APageGrowsAsGlyphsArriveAndItsGlyphsFollow) {
    auto fonts = makeFixedWidthFontEngine();
    fonts->loadFace({});
    GlyphAtlas atlas(256, 2, 16);
    RowDevice dev;
    const AtlasGlyph first = atlas.get(*fonts, key(0));
    ASSERT_EQ(first.page, 0);
    EXPECT_EQ(atlas.pageHeight(0), 16);
    const TextureId small = atlas.pageTexture(0, dev);
    EXPECT_EQ(dev.heightOf(small), 16);
    EXPECT_FLOAT_EQ(first.v1, 15.f / 16.f);

    struct Case {
        int glyphs, height;  // glyphs in the atlas, page height then
    };
    for (const Case c : {Case{kPerShelf, 16}, Case{kPerShelf + 1, 32}, Case{2 * kPerShelf + 1, 64},
                         Case{4 * kPerShelf, 64}, Case{4 * kPerShelf + 1, 128}}) {
        for (int i = static_cast<int>(atlas.glyphCount()); i < c.glyphs; ++i) atlas.get(*fonts, key(i));
        EXPECT_EQ(atlas.pageHeight(0), c.height) << c.glyphs << " glyphs";
    }
    EXPECT_EQ(atlas.pageCount(), 1);
    // The first glyph has kept its pixels; its coordinates are fractions of the new height.
    const AtlasGlyph& again = atlas.get(*fonts, key(0));
    EXPECT_EQ(again.y, first.y);
    EXPECT_FLOAT_EQ(again.v0, 1.f / 128.f);
    EXPECT_FLOAT_EQ(again.v1, 15.f / 128.f);
    EXPECT_FLOAT_EQ(again.u1, first.u1);

    // The page's texture is made again at the new height, sent whole; the old one stays until
    // the frame is over, as quads already batched may point at it.
    dev.sent.clear();
    const TextureId grown = atlas.pageTexture(0, dev);
    EXPECT_NE(grown, small);
    EXPECT_EQ(dev.heightOf(grown), 128);
    ASSERT_EQ(dev.sent.size(), 1u);
    EXPECT_EQ(dev.sent[0].first, 0);
    EXPECT_EQ(dev.sent[0].count, 128);
    EXPECT_EQ(dev.liveTextures(), 2);
    atlas.releaseRetired();
    EXPECT_EQ(dev.liveTextures(), 1);
    EXPECT_EQ(dev.heightOf(grown), 128);
}

TEST(GlyphAtlas, OnlyTheRowsThatChangedAreSent) {
    auto fonts = makeFixedWidthFontEngine();
    fonts->loadFace({});
    GlyphAtlas atlas(256, 2, 64);
    RowDevice dev;
    for (int i = 0; i < kPerShelf; ++i) atlas.get(*fonts, key(i));
    atlas.pageTexture(0, dev);
    dev.sent.clear();
    EXPECT_EQ(atlas.pageTexture(0, dev), atlas.pageTexture(0, dev));
    EXPECT_TRUE(dev.sent.empty()) << "nothing new, nothing sent";

    const AtlasGlyph g = atlas.get(*fonts, key(kPerShelf));  // the first of the second shelf
    EXPECT_EQ(g.y, 16 + 1);
    atlas.pageTexture(0, dev);
    ASSERT_EQ(dev.sent.size(), 1u);
    EXPECT_EQ(dev.sent[0].first, g.y);
    EXPECT_EQ(dev.sent[0].count, g.height);
    // White texels, the glyph's coverage in alpha, clear around it.
    const auto& rgba = dev.sent[0].rgba;
    auto texel = [&](int x, int row) { return &rgba[(std::size_t(row) * 256 + x) * 4]; };
    EXPECT_EQ(texel(g.x, 0)[0], 255);
    EXPECT_EQ(texel(g.x, 0)[3], 255);
    EXPECT_EQ(texel(g.x + g.width - 1, g.height - 1)[3], 255);
    EXPECT_EQ(texel(g.x + g.width, 0)[3], 0);
    EXPECT_EQ(texel(g.x - 1, 0)[3], 0);
}

TEST(GlyphAtlas, AFullAtlasSaysSoAndStartsAgainWhenCleared) {
    auto fonts = makeFixedWidthFontEngine();
    fonts->loadFace({});
    GlyphAtlas atlas(64, 2, 16);  // 5 glyphs a shelf, 4 shelves a page, 2 pages
    int placed = 0;
    for (int i = 0; i < 60 && !atlas.nearlyFull(); ++i) placed += atlas.get(*fonts, key(i)).page >= 0;
    EXPECT_TRUE(atlas.nearlyFull());
    EXPECT_EQ(placed, 2 * 4 * 5);
    EXPECT_EQ(atlas.pageHeight(0), 64);
    EXPECT_EQ(atlas.pageHeight(1), 64);
    atlas.clear();
    EXPECT_FALSE(atlas.nearlyFull());
    EXPECT_EQ(atlas.glyphCount(), 0u);
    EXPECT_EQ(atlas.get(*fonts, key(0)).page, 0);
}
