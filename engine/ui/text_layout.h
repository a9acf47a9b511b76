#pragma once
// Rich text: the tag subset (<color=#RRGGBB[AA]> or <color=name>, <b>, <i>, <size=N>,
// <alpha=#AA>, each with its closing tag), and the layout of a label's characters in its box:
// alignment, wrapping, overflow, per-character geometry and vertex colours. Tags take no
// characters; every other code point (spaces and line breaks included) is one character.
// A tag that is not in the subset stays in the text as it is written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/font_engine.h"

namespace engine {

struct FontAsset;
class FontLibrary;

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };
enum class TextOverflow { Overflow, Truncate, Ellipsis };

struct StyledChar {
    char32_t character = 0;
    int index = 0;  // byte offset in the source text
    float size = 0.f;
    bool hasColor = false;
    Color color;        // from a colour tag; alpha 1 unless the tag gave one
    float alpha = 1.f;  // from an alpha tag
    FontStyle style = FontStyle::Normal;
};

// Decodes UTF-8 (a bad byte becomes U+FFFD) and applies the tags when `richText` is set.
std::vector<StyledChar> parseRichText(std::string_view text, bool richText, float fontSize, FontStyle baseStyle);
// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a name (black, blue, green, orange, purple, red,
// white, yellow), quotes allowed.
bool parseTagColor(std::string_view value, Color& out);

struct CharacterInfo {
    char32_t character = 0;
    int index = 0;           // byte offset of the character in the label's text
    bool isVisible = false;  // drawn: not blank, not cut off by the overflow mode
    // Label-local corners: bottom-left, top-left, top-right, bottom-right.
    Vec2 vertices[4];
    Color colors[4];
    int lineNumber = 0;
    float pointSize = 0.f;
    FontStyle style = FontStyle::Normal;
    Vec2 origin;           // pen on the baseline
    float xAdvance = 0.f;  // pen after the character

    // Where the picture comes from: the face and glyph (an ellipsis or a missing-glyph mark may
    // stand in for the character) and the ink box the corners were made from.
    int face = -1;
    char32_t glyph = 0;
    Rect glyphBox;
};

struct LineInfo {
    int firstCharacter = 0;
    int lastCharacter = -1;
    float baseline = 0.f;
    float ascender = 0.f;
    float descender = 0.f;  // negative, below the baseline
    float width = 0.f;
};

struct TextInfo {
    std::vector<CharacterInfo> characters;
    std::vector<LineInfo> lines;
    Rect bounds;               // ink bounds of the visible characters (empty at the pen when none)
    Vec2 endPosition;          // pen after the last shown character, on its baseline (for a caret)
    float lineAscender = 0.f;  // of the last line, for a caret's height
    float lineDescender = 0.f;
    int characterCount() const { return static_cast<int>(characters.size()); }
    int lineCount() const { return static_cast<int>(lines.size()); }
};

struct TextSettings {
    const FontAsset* font = nullptr;
    float fontSize = 36.f;
    FontStyle style = FontStyle::Normal;
    Color color = Color::white();
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wordWrapping = true;
    TextOverflow overflow = TextOverflow::Overflow;
    bool richText = true;
};

// Lays `text` out in `box` (label-local units).
void layoutText(FontLibrary& fonts, std::string_view text, const TextSettings& settings, Rect box, TextInfo& out);

}  // namespace engine
