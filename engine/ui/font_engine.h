#pragma once
// Text metrics and glyph pictures, behind an interface so that layout runs the same with the
// SDL_ttf engine (engine/backend/sdl/sdl_text.h) and without it (a fixed-width stand-in).
// Metrics are per pixel of font size: multiply by the size to get units.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FontStyle : std::uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
inline FontStyle operator|(FontStyle a, FontStyle b) {
    return static_cast<FontStyle>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool hasStyle(FontStyle s, FontStyle bit) { return (static_cast<int>(s) & static_cast<int>(bit)) != 0; }

// One typeface: a file (and face index in a collection) with optional style variants; a style
// without a file is made by the engine (emboldened or slanted).
struct FaceSource {
    std::string name;
    std::string file;
    int index = 0;
    std::string boldFile, italicFile, boldItalicFile;
};

struct FaceMetrics {
    float ascent = 0.8f;      // above the baseline
    float descent = 0.2f;     // below the baseline, positive
    float lineHeight = 1.2f;  // baseline to baseline
};

struct GlyphMetrics {
    float advance = 0.f;
    // Ink box relative to the pen on the baseline, y up; empty (min == max) for blanks.
    float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
};

// Coverage of one glyph at a pixel size; `left` and `top` place its top-left pixel relative to
// the pen on the baseline (top is up from the baseline).
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<std::uint8_t> alpha;  // width*height, row 0 at the top
};

class FontEngine {
public:
    virtual ~FontEngine() = default;
    virtual const char* name() const = 0;
    // Index of the face, or -1 (logged) when its file cannot be found or opened.
    virtual int loadFace(const FaceSource& source) = 0;
    virtual int faceCount() const = 0;
    // Whether the face's file has been read; an engine may leave that to the face's first use.
    virtual bool faceOpened(int /*face*/) const { return true; }
    virtual bool hasGlyph(int face, char32_t codepoint) = 0;
    virtual FaceMetrics faceMetrics(int face) = 0;
    virtual GlyphMetrics glyphMetrics(int face, char32_t codepoint, FontStyle style) = 0;
    virtual bool rasterize(int face, char32_t codepoint, FontStyle style, int pixelSize, GlyphBitmap& out) = 0;
};

// Every glyph is a box 0.6 wide; every face "loads" and has every glyph. For runs without fonts.
std::unique_ptr<FontEngine> makeFixedWidthFontEngine();

}  // namespace engine
