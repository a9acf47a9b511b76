/*
 * Turns a label's text into positioned, coloured characters. parseRichText decodes the bytes and
 * applies the tags, giving one StyledChar for each code point left; layoutText then measures
 * these, cuts them into line ranges, sets baselines, drops lines below the box, and places or
 * hides each character. The arrays chars, adv, gm and out.characters share one index throughout,
 * so a character that is hidden or replaced by an ellipsis keeps its entry. Advances must be known
 * before lines are cut, and baselines before vertical overflow can be judged. Glyph metrics are
 * multiplied by the text size, and y grows upwards.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/ui/font_library.h"

namespace engine {

namespace {

// ---- UTF-8 ----

char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    // Needs i < s.size(), and moves i past what it consumed.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // A stray continuation byte or a sequence cut off by the end consumes one byte, so decoding
    // resumes at the next.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits: E2 80 A6 has len 3 and mask 0x0F, so cp goes 2, 0x80,
    // 0x2026.
    char32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is given up; the byte that broke the sequence may start a
            // character of its own.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseHex(std::string_view h, std::vector<int>& out, int digitsPer) {
    out.clear();
    for (std::size_t i = 0; i + digitsPer <= h.size(); i += digitsPer) {
        int v = 0;
        for (int k = 0; k < digitsPer; ++k) {
            int d = hexDigit(h[i + k]);
            if (d < 0) return false;
            v = v * 16 + d;
        }
        // A single digit is doubled: 'a' is 10, and 10 * 17 = 170 = 0xAA.
        out.push_back(digitsPer == 1 ? v * 17 : v);
    }
    return true;
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool parseNumber(std::string_view v, float& out) {
    v = unquote(v);
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole text must be the number: "12px" stops at 'p' and fails.
    return ec == std::errc() && p == v.data() + v.size() && std::isfinite(out);
}

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x3000 || c == 0xA0 || c == 0x200B;
}
// Narrower than isBlank: these may hang past the box edge and allow a break after them, while a
// no-break space (0xA0) is blank yet gives no break.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Scripts written without spaces may break between any two characters.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

bool parseTagColor(std::string_view v, Color& out) {
    v = unquote(v);
    if (v.empty()) return false;
    if (v[0] == '#') {
        std::string_view h = v.substr(1);
        std::vector<int> c;
        bool ok = (h.size() == 3 || h.size() == 4)   ? parseHex(h, c, 1)
                  : (h.size() == 6 || h.size() == 8) ? parseHex(h, c, 2)
                                                     : false;
        if (!ok) return false;
        out = Color::rgb8(c[0], c[1], c[2], c.size() > 3 ? c[3] : 255);
        return true;
    }
    static const struct {
        const char* name;
        Color color;
    } kNames[] = {{"black", Color::rgb8(0, 0, 0)},       {"blue", Color::rgb8(0, 0, 255)},
                  {"green", Color::rgb8(0, 255, 0)},     {"orange", Color::rgb8(255, 128, 0)},
                  {"purple", Color::rgb8(160, 32, 240)}, {"red", Color::rgb8(255, 0, 0)},
                  {"white", Color::rgb8(255, 255, 255)}, {"yellow", Color::rgb8(255, 255, 0)}};
    for (const auto& n : kNames)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<StyledChar> parseRichText(std::string_view text, bool richText, float fontSize, FontStyle baseStyle) {
    std::vector<StyledChar> out;
    out.reserve(text.size());
    // Open colour and size tags stack, so a closing tag returns to the enclosing value; bold and
    // italic only count depth, and alpha is a single value that its closing tag resets to 1.
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
    float alpha = 1.f;
    // Returns true when the tag was understood and should vanish from the text; false leaves it as
    // written, with no style changed.
    auto tag = [&](std::string_view t) {
        auto value = [&](std::string_view key, std::string_view& v) {
            if (t.size() > key.size() && t.substr(0, key.size()) == key && t[key.size()] == '=') {
                v = t.substr(key.size() + 1);
                return true;
            }
            return false;
        };
        std::string_view v;
        if (t == "b") return ++bold, true;
        if (t == "/b") return bold = std::max(0, bold - 1), true;
        if (t == "i") return ++italic, true;
        if (t == "/i") return italic = std::max(0, italic - 1), true;
        if (t == "/color") {
            if (!colors.empty()) colors.pop_back();
            return true;
        }
        if (t == "/size") {
            if (!sizes.empty()) sizes.pop_back();
            return true;
        }
        if (t == "/alpha") return alpha = 1.f, true;
        if (value("color", v)) {
            Color c;
            if (!parseTagColor(v, c)) return false;
            colors.push_back(c);
            return true;
        }
        if (value("size", v)) {
            float s;
            if (!parseNumber(v, s) || s < 0.f) return false;
            sizes.push_back(s);
            return true;
        }
        if (value("alpha", v)) {
            v = unquote(v);
            std::vector<int> a;
            if (v.size() != 3 || v[0] != '#' || !parseHex(v.substr(1), a, 2)) return false;
            alpha = a[0] / 255.f;
            return true;
        }
        return false;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            std::size_t close = text.find('>', i + 1);
            // When a tag is rejected only its '<' becomes a character and scanning goes on right
            // behind it, so a real tag later in the rejected stretch still applies.
            if (close != std::string_view::npos && tag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        StyledChar sc;
        // Taken before decodeUtf8 moves i, so it is the offset of the character's first byte.
        sc.index = static_cast<int>(i);
        sc.character = decodeUtf8(text, i);
        sc.size = sizes.empty() ? fontSize : sizes.back();
        if (!colors.empty()) {
            sc.hasColor = true;
            sc.color = colors.back();
        }
        sc.alpha = alpha;
        FontStyle st = baseStyle;
        if (bold) st = st | FontStyle::Bold;
        if (italic) st = st | FontStyle::Italic;
        sc.style = st;
        out.push_back(sc);
    }
    return out;
}

void layoutText(FontLibrary& fonts, std::string_view text, const TextSettings& s, Rect box, TextInfo& out) {
    out.characters.clear();
    out.lines.clear();
    FontEngine& engine = fonts.engine();
    const FontAsset* font = s.font ? s.font : fonts.defaultFont();
    // Line heights come from one face, the font's first or else the one found for 'A', so a glyph
    // from another face does not shift the lines.
    int primary = font && !font->faces.empty() ? font->faces.front() : fonts.faceFor(font, U'A');
    FaceMetrics fm = primary >= 0 ? engine.faceMetrics(primary) : FaceMetrics{};

    std::vector<StyledChar> chars = parseRichText(text, s.richText, s.fontSize, s.style);
    const int n = static_cast<int>(chars.size());
    out.characters.resize(n);
    std::vector<float> adv(n, 0.f);
    std::vector<GlyphMetrics> gm(n);
    for (int i = 0; i < n; ++i) {
        const StyledChar& sc = chars[i];
        CharacterInfo& ci = out.characters[i];
        ci.character = sc.character;
        ci.index = sc.index;
        ci.pointSize = sc.size;
        ci.style = sc.style;
        Color c = sc.hasColor ? sc.color : s.color.withAlpha(1.f);
        // The label's alpha still applies to tagged text: a label at 0.5 with an alpha tag of #80
        // gives 128 / 255 * 0.5, about 0.25.
        c.a *= sc.alpha * s.color.a;
        for (Color& k : ci.colors) k = c;
        // Line breaks keep face -1 and advance 0, so they take an entry but no room.
        if (sc.character == U'\n' || sc.character == U'\r') continue;
        char32_t g = sc.character == U'\t' ? U' ' : sc.character;
        int face = fonts.faceFor(font, g);
        // A blank without a face stays as it is; other characters show a question mark rather than
        // vanish.
        if (face < 0 && !isBlank(g)) {
            g = U'?';
            face = fonts.faceFor(font, g);
        }
        ci.face = face;
        ci.glyph = g;
        if (face >= 0) gm[i] = engine.glyphMetrics(face, g, sc.style);
        adv[i] = gm[i].advance * sc.size * (sc.character == U'\t' ? 4.f : 1.f);
    }

    // Line ranges: break after spaces, around characters of scripts without spaces, at line
    // breaks, and inside a word that is wider than the box on its own.
    const bool wrap = s.wordWrapping && box.width > 0.f;
    struct Range {
        int begin, end;
    };
    std::vector<Range> ranges;
    {
        // lastBreak is the latest index at which a new line could begin, and x is the width since
        // start.
        int start = 0, lastBreak = -1;
        float x = 0.f;
        // Adds character i to the current line, noting breaks before and after CJK characters and
        // after spaces.
        auto account = [&](int i) {
            if (isCjk(chars[i].character) && i > start) lastBreak = i;
            x += adv[i];
            if (isSpace(chars[i].character) || isCjk(chars[i].character)) lastBreak = i + 1;
        };
        for (int i = 0; i < n; ++i) {
            char32_t c = chars[i].character;
            if (c == U'\n') {
                // The newline belongs to the line it ends, so the ranges cover the text without
                // gaps.
                ranges.push_back({start, i + 1});
                start = i + 1;
                x = 0.f;
                lastBreak = -1;
                continue;
            }
            bool cjkBreakHere = isCjk(c) && i > start;
            // Spaces do not start a wrap; they hang past the edge. The test i > start keeps at
            // least one character on a line, so a box narrower than one glyph still makes
            // progress.
            if (wrap && !isSpace(c) && i > start && x + adv[i] > box.width + 1e-3f) {
                // With advances of 10 and a width of 35, "ab cd" overflows at c (30 + 10) and
                // breaks at 3, after the space; "abcd" has no break to use and is cut at 3, before
                // d.
                int brk = lastBreak > start ? lastBreak : i;
                if (cjkBreakHere && brk < i) brk = i;
                ranges.push_back({start, brk});
                start = brk;
                x = 0.f;
                lastBreak = -1;
                // The characters from the break up to i move to the new line, so their widths and
                // breaks are counted again from zero.
                for (int j = start; j < i; ++j) account(j);
            }
            account(i);
        }
        // Added even when empty, so there is at least one line and lines.back() below is valid;
        // text ending in a newline gets an empty last line.
        ranges.push_back({start, n});
    }

    // Vertical metrics per line from the primary face at the sizes used on it.
    std::vector<LineInfo> lines(ranges.size());
    for (std::size_t l = 0; l < ranges.size(); ++l) {
        float size = 0.f;
        for (int i = ranges[l].begin; i < ranges[l].end; ++i) size = std::max(size, chars[i].size);
        if (size <= 0.f) size = ranges[l].begin < n ? chars[ranges[l].begin].size : s.fontSize;
        lines[l].firstCharacter = ranges[l].begin;
        lines[l].lastCharacter = ranges[l].end - 1;
        lines[l].ascender = fm.ascent * size;
        lines[l].descender = -fm.descent * size;
        lines[l].baseline = fm.lineHeight * size;  // the step from the line above, for now
    }
    float blockHeight = 0.f;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // With ascent 0.8, descent 0.2, line height 1.2 and size 10, two lines get baselines -8
        // and -20 and a block height of 22.
        float step = l == 0 ? lines[0].ascender : lines[l].baseline;
        blockHeight += step;
        lines[l].baseline = -blockHeight;  // measured down from the block's top
    }
    blockHeight += -lines.back().descender;
    float top = s.vertical == VerticalAlignment::Top      ? box.yMax()
                : s.vertical == VerticalAlignment::Bottom ? box.yMin() + blockHeight
                                                          : box.center().y + blockHeight * 0.5f;
    for (LineInfo& li : lines) li.baseline += top;

    // Vertical overflow: whole lines below the box go (the first line always stays).
    std::size_t shown = lines.size();
    if (s.overflow != TextOverflow::Overflow)
        for (std::size_t l = 1; l < lines.size(); ++l)
            if (lines[l].baseline + lines[l].descender < box.yMin() - 1e-3f) {
                shown = l;
                break;
            }

    auto hide = [&](int i, int line, Vec2 pen) {
        CharacterInfo& ci = out.characters[i];
        ci.isVisible = false;
        ci.lineNumber = line;
        ci.origin = pen;
        ci.xAdvance = pen.x;
        for (Vec2& v : ci.vertices) v = pen;
        ci.glyphBox = {pen.x, pen.y, 0.f, 0.f};
    };
    // Trailing spaces are left out, so they neither count as overflow nor shift right-aligned or
    // centred text.
    auto lineWidth = [&](int b, int e) {
        float w = 0.f, trailing = 0.f;
        for (int i = b; i < e; ++i) {
            if (chars[i].character == U'\n') continue;
            w += adv[i];
            trailing = isSpace(chars[i].character) ? trailing + adv[i] : 0.f;
        }
        return w - trailing;
    };

    char32_t ellipsis = U'\u2026';
    int ellipsisFace = fonts.faceFor(font, ellipsis);
    if (ellipsisFace < 0) ellipsis = U'.', ellipsisFace = fonts.faceFor(font, U'.');

    int ellipsisSlot = -1;
    bool any = false;
    float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    out.endPosition = {};
    for (std::size_t l = 0; l < lines.size(); ++l) {
        LineInfo& li = lines[l];
        int b = ranges[l].begin, e = ranges[l].end;
        if (l >= shown) {
            // The ellipsis may have taken the first character of the first dropped line; hiding
            // that entry here would undo it.
            for (int i = b; i < e; ++i)
                if (i != ellipsisSlot) hide(i, static_cast<int>(shown - 1), out.endPosition);
            continue;
        }
        // Horizontal overflow and the ellipsis: find where the line must stop.
        int cut = e;    // first character not drawn as itself
        int slot = -1;  // the character that becomes the ellipsis
        bool moreAfter = l + 1 == shown && shown < lines.size();
        float limit = box.width;
        if (s.overflow != TextOverflow::Overflow && limit > 0.f) {
            float ellAdv = 0.f;
            if (s.overflow == TextOverflow::Ellipsis && ellipsisFace >= 0)
                ellAdv = engine.glyphMetrics(ellipsisFace, ellipsis, s.style).advance * s.fontSize;
            bool tooWide = lineWidth(b, e) > limit + 1e-3f;
            if (tooWide || moreAfter) {
                float x = 0.f;
                // Room is kept for the ellipsis: a limit of 100 with an advance of 12 leaves 88
                // for text.
                float room = s.overflow == TextOverflow::Ellipsis ? limit - ellAdv : limit;
                int k = b;
                for (; k < e; ++k) {
                    if (chars[k].character == U'\n') break;
                    if (x + adv[k] > room + 1e-3f) break;
                    x += adv[k];
                }
                // A line that fits keeps its characters; in Ellipsis mode the mark is then added
                // because lines below it were dropped.
                if (tooWide || s.overflow == TextOverflow::Ellipsis) cut = tooWide ? k : e;
                if (s.overflow == TextOverflow::Ellipsis) {
                    // Trailing spaces before the ellipsis look like a gap; drop them.
                    while (cut > b && isSpace(chars[cut - 1].character)) --cut;
                    // The ellipsis borrows an existing entry. When the cut falls at the line's
                    // end, that is the next line's first character; at the end of the text there
                    // is none to borrow.
                    slot = cut < n ? cut : -1;
                }
            }
        }
        float w = lineWidth(b, std::min(cut, e));
        if (slot >= 0 && ellipsisFace >= 0)
            w += engine.glyphMetrics(ellipsisFace, ellipsis, s.style).advance * s.fontSize;
        float x = s.horizontal == HorizontalAlignment::Left    ? box.xMin()
                  : s.horizontal == HorizontalAlignment::Right ? box.xMax() - w
                                                               : box.center().x - w * 0.5f;
        li.width = w;
        // Sets character i at the pen x and moves the pen on. The slot uses its new glyph's
        // advance, as adv still holds the replaced character's.
        auto place = [&](int i, float size) {
            CharacterInfo& ci = out.characters[i];
            ci.lineNumber = static_cast<int>(l);
            ci.origin = {x, li.baseline};
            const GlyphMetrics& g = ci.face >= 0 ? gm[i] : GlyphMetrics{};
            float a = ci.character == U'\n' ? 0.f : (slot == i ? g.advance * size : adv[i]);
            ci.isVisible = ci.face >= 0 && g.maxX > g.minX && g.maxY > g.minY && !isBlank(ci.glyph);
            float x0 = x + g.minX * size, x1 = x + g.maxX * size;
            float y0 = li.baseline + g.minY * size, y1 = li.baseline + g.maxY * size;
            ci.glyphBox = {x0, y0, x1 - x0, y1 - y0};
            ci.vertices[0] = {x0, y0};
            ci.vertices[1] = {x0, y1};
            ci.vertices[2] = {x1, y1};
            ci.vertices[3] = {x1, y0};
            x += a;
            ci.xAdvance = x;
            if (ci.isVisible) {
                // The first visible box seeds the bounds; starting from the zeros would stretch
                // them to the origin.
                if (!any) bx0 = x0, by0 = y0, bx1 = x1, by1 = y1, any = true;
                bx0 = std::min(bx0, x0), by0 = std::min(by0, y0), bx1 = std::max(bx1, x1), by1 = std::max(by1, y1);
            }
        };
        for (int i = b; i < std::min(cut, e); ++i) place(i, chars[i].size);
        if (slot >= 0) {
            CharacterInfo& ci = out.characters[slot];
            ci.glyph = ellipsis;
            ci.face = ellipsisFace;
            // Replaced before place runs, which reads the glyph's box and advance from gm.
            gm[slot] = ellipsisFace >= 0 ? engine.glyphMetrics(ellipsisFace, ellipsis, s.style) : GlyphMetrics{};
            place(slot, s.fontSize);
            ellipsisSlot = slot;
        }
        out.endPosition = {x, li.baseline};
        for (int i = std::max(cut, slot >= 0 ? slot + 1 : cut); i < e; ++i)
            if (i != slot) hide(i, static_cast<int>(l), out.endPosition);
        out.lineAscender = li.ascender;
        out.lineDescender = li.descender;
        // The slot is not counted; when nothing fits this is firstCharacter - 1, an empty span.
        li.lastCharacter = std::max(li.firstCharacter - 1, std::min(cut, e) - 1);
    }
    lines.resize(shown);
    out.lines = std::move(lines);
    out.bounds = any ? Rect{bx0, by0, bx1 - bx0, by1 - by0} : Rect{out.endPosition.x, out.endPosition.y, 0.f, 0.f};
}

}  // namespace engine
