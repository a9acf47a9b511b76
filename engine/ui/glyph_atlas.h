#pragma once
// Glyph pictures packed into atlas textures: each glyph is drawn once per face, style and pixel
// size (and once per outline or shadow shape), then reused by every label. A page is as wide as
// the page size and starts a few shelves tall, doubling its height as glyphs arrive, so a screen's
// text keeps a small page rather than a full square one. Pages keep coverage only; the device
// gets white RGBA rows, just the rows that changed, when a frame first needs them.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/render_device.h"
#include "engine/ui/font_engine.h"

namespace engine {

struct GlyphKey {
    enum Kind : std::uint8_t { Face = 0, Grown = 1, Soft = 2 };
    int face = -1;
    char32_t glyph = 0;
    FontStyle style = FontStyle::Normal;
    std::uint16_t pixelSize = 0;
    Kind kind = Face;
    std::uint16_t growQ = 0;  // quarter pixels the shape is grown by (outline, shadow dilation)
    std::uint16_t softQ = 0;  // quarter pixels of blur (shadow softness)
    bool operator==(const GlyphKey&) const = default;
};

struct AtlasGlyph {
    int page = -1;                                 // -1: nothing to draw
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;          // v0 is the top row
    int left = 0, top = 0, width = 0, height = 0;  // placement at the pixel size, as GlyphBitmap
    int x = 0, y = 0;                              // top-left pixel in the page
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024, int maxPages = 8, int firstPageHeight = 128)
        : pageSize_(pageSize), maxPages_(maxPages), firstHeight_(std::clamp(firstPageHeight, 1, pageSize)) {}

    // Rasterises on first use. The result stays valid until clear().
    const AtlasGlyph& get(FontEngine& engine, const GlyphKey& key);
    // The page's device texture, uploaded when it changed.
    TextureId pageTexture(int page, RenderDevice& device);
    // Drops everything (for example when the pages are full); callers ask again.
    void clear();
    // Frees the textures of pages that grew, once nothing drawn this frame can point at them.
    void releaseRetired();
    // True when the pages are full enough that a clear between frames is due.
    bool nearlyFull() const { return full_; }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Rows the page has grown to (its texture's height); 0 for no such page.
    int pageHeight(int page) const;
    std::size_t glyphCount() const { return glyphs_.size(); }
    int uploads() const { return uploads_; }

    // Bitmap processing, exposed for tests: grow the shape by `radius` pixels (anti-aliased
    // disc) and box-blur it by `radius` pixels (two passes).
    static GlyphBitmap grow(const GlyphBitmap& in, float radius);
    static GlyphBitmap blur(const GlyphBitmap& in, float radius);

private:
    struct KeyHash {
        std::size_t operator()(const GlyphKey& k) const;
    };
    struct Page {
        std::vector<std::uint8_t> alpha;  // pageSize_ x height coverage, row 0 at the top
        int height = 0;
        TextureId id = 0;
        int idHeight = 0;  // the height the device texture was made with
        RenderDevice* device = nullptr;
        std::weak_ptr<const void> owner;
        int dirtyFrom = 0, dirtyTo = 0;  // rows to send, [from, to)
        int shelfY = 0, shelfH = 0, cursorX = 0;
    };
    bool place(const GlyphBitmap& bmp, AtlasGlyph& out);
    struct Retired {
        RenderDevice* device = nullptr;
        std::weak_ptr<const void> owner;
        TextureId id = 0;
    };
    void growPage(int page, int rows);
    void setUv(AtlasGlyph& g) const;

    int pageSize_;
    int maxPages_;
    int firstHeight_;
    std::vector<Page> pages_;
    std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> glyphs_;
    std::vector<Retired> retired_;
    bool full_ = false;
    int uploads_ = 0;
};

}  // namespace engine
