#include "engine/backend/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/ui/ui_service.h"

namespace engine {

namespace {

constexpr int kMetricsSize = 256;  // metrics are read at this size and divided by it

class SdlFontEngine : public FontEngine {
public:
    ~SdlFontEngine() override {
        for (auto& [key, font] : files_)
            if (font.font) TTF_CloseFont(font.font);
        TTF_Quit();
    }
    const char* name() const override { return "SDL_ttf"; }

    // A face is only checked for here; its file is opened when a glyph is first asked of it, so
    // the faces of scripts nobody reads (a Korean face in a German game) cost nothing.
    int loadFace(const FaceSource& src) override {
        SDL_RWops* rw = SDL_RWFromFile(src.file.c_str(), "rb");
        if (!rw) {
            logError("Font face '", src.name, "' (", src.file, ") cannot be opened: ", SDL_GetError());
            return -1;
        }
        SDL_RWclose(rw);
        Face face;
        face.source = src;
        faces_.push_back(std::move(face));
        return static_cast<int>(faces_.size()) - 1;
    }

    int faceCount() const override { return static_cast<int>(faces_.size()); }
    bool faceOpened(int face) const override { return valid(face) && faces_[face].state == Face::Open; }

    bool hasGlyph(int face, char32_t cp) override {
        if (!open(face)) return false;
        Face& f = faces_[face];
        auto it = f.provides.find(cp);
        if (it != f.provides.end()) return it->second;
        TTF_Font* font = fontFor(face, FontStyle::Normal, kMetricsSize);
        bool has = font && TTF_GlyphIsProvided32(font, cp) != 0;
        f.provides[cp] = has;
        return has;
    }

    FaceMetrics faceMetrics(int face) override { return open(face) ? faces_[face].metrics : FaceMetrics{}; }

    GlyphMetrics glyphMetrics(int face, char32_t cp, FontStyle style) override {
        if (!open(face)) return {};
        Face& f = faces_[face];
        std::uint64_t key = (static_cast<std::uint64_t>(style) << 32) | cp;
        auto it = f.glyphs.find(key);
        if (it != f.glyphs.end()) return it->second;
        GlyphMetrics m;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_Font* font = fontFor(face, style, kMetricsSize);
            font && TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) {
            const float k = 1.f / kMetricsSize;
            m = {adv * k, minx * k, maxx * k, miny * k, maxy * k};
        }
        f.glyphs[key] = m;
        return m;
    }

    bool rasterize(int face, char32_t cp, FontStyle style, int px, GlyphBitmap& out) override {
        if (!open(face) || px <= 0) return false;
        TTF_Font* font = fontFor(face, style, px);
        if (!font) return false;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) return false;
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
        if (!s) return false;
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) {
            SDL_FreeSurface(s);
            return false;
        }
        SDL_LockSurface(argb);
        // The surface starts at the pen (or at the ink, when it reaches left of the pen) and
        // its baseline is `ascent` rows down; crop it to the ink.
        int l = argb->w, r = -1, t = argb->h, b = -1;
        auto alphaAt = [&](int x, int y) {
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            return static_cast<std::uint8_t>(row[x] >> 24);
        };
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                if (alphaAt(x, y)) {
                    l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
                }
        bool ink = r >= l && b >= t;
        if (ink) {
            out.width = r - l + 1;
            out.height = b - t + 1;
            out.left = std::min(0, minx) + l;
            out.top = TTF_FontAscent(font) - t;
            out.alpha.resize(static_cast<std::size_t>(out.width) * out.height);
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x)
                    out.alpha[static_cast<std::size_t>(y) * out.width + x] = alphaAt(l + x, t + y);
        }
        SDL_UnlockSurface(argb);
        if (argb != s) SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
        return ink;
    }

private:
    struct Face {
        enum State { Unopened, Open, Broken } state = Unopened;
        FaceSource source;
        FaceMetrics metrics;
        std::unordered_map<char32_t, bool> provides;
        std::unordered_map<std::uint64_t, GlyphMetrics> glyphs;
    };
    struct OpenFont {
        TTF_Font* font = nullptr;
        int size = 0;
        int style = TTF_STYLE_NORMAL;
    };

    bool valid(int face) const { return face >= 0 && face < static_cast<int>(faces_.size()); }

    // Opens the face's file on first use; one that will not open is reported once and then has
    // no glyphs, so the fallback faces draw them.
    bool open(int face) {
        if (!valid(face)) return false;
        Face& f = faces_[face];
        if (f.state != Face::Unopened) return f.state == Face::Open;
        const FaceSource& src = f.source;
        TTF_Font* font = TTF_OpenFontIndex(src.file.c_str(), kMetricsSize, src.index);
        if (!font) {
            logError("Font face '", src.name, "' (", src.file, ") cannot be opened: ", TTF_GetError(),
                     "; its glyphs come from the other faces");
            f.state = Face::Broken;
            return false;
        }
        f.metrics.ascent = static_cast<float>(TTF_FontAscent(font)) / kMetricsSize;
        f.metrics.descent = static_cast<float>(-TTF_FontDescent(font)) / kMetricsSize;
        f.metrics.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) / kMetricsSize;
        // Another face's style may have opened the same file already.
        auto [it, added] = files_.try_emplace({src.file, src.index}, OpenFont{font, kMetricsSize, TTF_STYLE_NORMAL});
        if (!added) TTF_CloseFont(font);
        f.state = Face::Open;
        return true;
    }

    // One open font per file: resized and restyled as needed (glyph pictures are cached above
    // this, so switching is rare). A style without its own file is made by SDL_ttf.
    TTF_Font* fontFor(int face, FontStyle style, int px) {
        const FaceSource& src = faces_[face].source;
        std::string file = src.file;
        int synthetic = TTF_STYLE_NORMAL;
        bool bold = hasStyle(style, FontStyle::Bold), italic = hasStyle(style, FontStyle::Italic);
        if (bold && italic && !src.boldItalicFile.empty())
            file = src.boldItalicFile;
        else if (bold && !src.boldFile.empty())
            file = src.boldFile, synthetic = italic ? TTF_STYLE_ITALIC : 0;
        else if (italic && !src.italicFile.empty())
            file = src.italicFile, synthetic = bold ? TTF_STYLE_BOLD : 0;
        else
            synthetic = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
        int index = file == src.file ? src.index : 0;
        auto key = std::make_pair(file, index);
        auto it = files_.find(key);
        if (it == files_.end()) {
            TTF_Font* f = TTF_OpenFontIndex(file.c_str(), px, index);
            // A style file that will not open is remembered empty, so the warning comes once.
            if (!f) logWarning("Font style file ", file, " cannot be opened (", TTF_GetError(), "); using ", src.file);
            it = files_.emplace(key, OpenFont{f, px, TTF_STYLE_NORMAL}).first;
        }
        OpenFont& of = it->second;
        if (!of.font) {
            // A style file that failed: draw the regular one with SDL_ttf's own styling.
            auto regular = files_.find({src.file, src.index});
            if (regular == files_.end() || !regular->second.font) return nullptr;
            synthetic = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
            return configure(regular->second, px, synthetic);
        }
        return configure(of, px, synthetic);
    }

    static TTF_Font* configure(OpenFont& of, int px, int style) {
        if (of.size != px) {
            if (TTF_SetFontSize(of.font, px) != 0) return nullptr;
            of.size = px;
        }
        if (of.style != style) {
            TTF_SetFontStyle(of.font, style);
            of.style = style;
        }
        return of.font;
    }

    std::vector<Face> faces_;
    std::map<std::pair<std::string, int>, OpenFont> files_;
};

}  // namespace

std::unique_ptr<FontEngine> makeFontEngine() {
    // TTF_Init counts its callers; the engine's destructor gives its count back.
    if (TTF_Init() != 0) {
        logWarning("SDL_ttf did not start (", TTF_GetError(), "); text uses fixed-width boxes");
        return makeFixedWidthFontEngine();
    }
    return std::make_unique<SdlFontEngine>();
}

void installTextEngine(App& app) { app.service<UiService>().setFontEngine(makeFontEngine()); }

}  // namespace engine
