#pragma once
// Characters of UTF-8 text: walking it one code point at a time, and the character classes the
// interface needs (white space and punctuation by Unicode general category, not <cctype>, so
// 。、「」！？ and ¿¡ count like their Latin cousins).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::unicode {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at byte `i`, moving `i` past it. A malformed or cut-off sequence gives
// kReplacement and moves one byte on, so a walk always ends. At or past the end: 0, `i` kept.
char32_t decode(std::string_view s, std::size_t& i);
// Appends `c` as UTF-8 (a surrogate or a value past U+10FFFF as kReplacement).
void append(std::string& out, char32_t c);
// Code points in `s`, a malformed byte counting as one.
std::size_t length(std::string_view s);

// General categories Zs, Zl, Zp, plus the layout controls tab to carriage return and U+0085.
bool isWhiteSpace(char32_t c);
// General categories Pc, Pd, Ps, Pe, Pi, Pf, Po.
bool isPunctuation(char32_t c);

}  // namespace engine::unicode
